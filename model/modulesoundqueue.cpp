/*
 * Builds the module's sound folder path from the queue's root and tests whether a path, once
 * resolved through SystemPath, lies inside that folder.
 */
#include "modulesoundqueue.h"

#include "modulelayout.h"
#include "systempath.h"

#include <QDir>

QString ModuleSoundQueue::soundFolder() const
{
    if (currentDirPath.trimmed().isEmpty())
        return QString();
    const QDir root(QDir::fromNativeSeparators(currentDirPath));
    return QDir::toNativeSeparators(QDir::cleanPath(root.filePath(
        QLatin1String(ModuleLayout::MODULE_ROOT_DIR) + QLatin1Char('/')
        + QLatin1String(ModuleLayout::WAV_DATA_DIR_NAME))));
}

bool ModuleSoundQueue::inSoundFolder(const QString& path) const
{
    const QString folder = soundFolder();
    // With no known root nothing counts as inside. The appended slash keeps a sibling folder that
    // merely shares the prefix, such as WAV_DATA2, from matching.
    if (folder.isEmpty())
        return false;
    // The file the system opens, as the converter would read it.
    return SystemPath::resolved(path.trimmed())
        .startsWith(SystemPath::resolved(folder) + QLatin1Char('/'), Qt::CaseInsensitive);
}
