#include "modulesoundqueue.h"

#include "modulelayout.h"

#include <QDir>
#include <QFileInfo>

QString ModuleSoundQueue::soundFolder() const
{
    if (currentDirPath.trimmed().isEmpty())
        return QString();
    const QDir root(QDir::fromNativeSeparators(currentDirPath));
    return QDir::toNativeSeparators(QDir::cleanPath(root.filePath(
        QLatin1String(ModuleLayout::MODULE_ROOT_DIR) + QLatin1Char('/')
        + QLatin1String(ModuleLayout::WAV_DATA_DIR_NAME))));
}

namespace {

// Where `path` is for the system: the path it resolves to (links followed,
// a ".." after a linked folder taken in the folder it leads to), or, when
// it resolves to nothing, its text cleaned.
QString systemPath(const QString& path)
{
    const QString slashed = QDir::fromNativeSeparators(path);
    const QString resolved = QFileInfo(slashed).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(slashed) : resolved;
}

} // namespace

bool ModuleSoundQueue::inSoundFolder(const QString& path) const
{
    const QString folder = soundFolder();
    if (folder.isEmpty())
        return false;
    // The file the system opens, as the converter would read it.
    return systemPath(path.trimmed()).startsWith(systemPath(folder) + QLatin1Char('/'), Qt::CaseInsensitive);
}
