#include "soundexportnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <sys/stat.h>
#endif

namespace KitModel {

namespace {

constexpr int BASE_NAME_MAX = 200;

bool unsafe(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    switch (c.unicode()) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

} // namespace

QString exportBaseName(const QString& soundName)
{
    QString base = soundName.left(BASE_NAME_MAX);
    for (QChar& c : base) {
        if (unsafe(c))
            c = QLatin1Char('_');
    }
    base = base.trimmed();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("SOUND");
    return base;
}

QString freeExportFileName(const QString& base, const std::function<bool(const QString&)>& exists)
{
    const QString plain = base + QLatin1String(".wav");
    if (!exists(plain))
        return plain;
    for (int n = 1; n <= EXPORT_NAME_NUMBERS; ++n) {
        const QString name = base + QLatin1Char('~') + QString::number(n) + QLatin1String(".wav");
        if (!exists(name))
            return name;
    }
    return QString();
}

QString freeExportFileName(const QString& folder, const QString& base)
{
    const QDir dir(folder);
    return freeExportFileName(base, [&](const QString& name) { return QFileInfo::exists(dir.filePath(name)); });
}

QString convertedExportFileName(const QString& base)
{
    return base + QLatin1String(".wav");
}

QString exportNameKey(const QString& fileName)
{
    return fileName.normalized(QString::NormalizationForm_C).toCaseFolded();
}

ExportNames::ExportNames(Test exists, Test spared)
    : m_exists(std::move(exists)), m_spared(std::move(spared))
{
}

bool ExportNames::given(const QString& fileName) const
{
    return m_given.contains(exportNameKey(fileName));
}

QString ExportNames::take(const QString& fileName)
{
    if (!fileName.isEmpty())
        m_given.insert(exportNameKey(fileName));
    return fileName;
}

QString ExportNames::kitSoundName(const QString& base)
{
    return take(freeExportFileName(base, [this](const QString& name) {
        return given(name) || m_exists(name) || m_spared(name);
    }));
}

QString ExportNames::convertedName(const QString& base)
{
    const QString plain = convertedExportFileName(base);
    if (!given(plain) && !m_spared(plain))
        return take(plain);
    return kitSoundName(base);
}

namespace {

enum class EntryKind { None, Regular, Link, Other };

// What the entry `path` itself is (a link is not followed).
EntryKind entryKind(const QString& path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.isSymLink() || info.isShortcut() || info.isJunction())
        return EntryKind::Link;
    if (!info.exists())
        return EntryKind::None;
    return info.isFile() ? EntryKind::Regular : EntryKind::Other;
#else
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? EntryKind::None : EntryKind::Other;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    return S_ISREG(st.st_mode) ? EntryKind::Regular : EntryKind::Other;
#endif
}

} // namespace

ExportFolder::ExportFolder(const QString& folder, const QStringList& spared) : m_folder(folder)
{
    for (const QString& file : spared) {
        if (file.isEmpty())
            continue;
        const FileIdentity id = FileIdentity::of(file);
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (id.isSystemIdentity())
            m_ids.insert(id);
        else if (!canonical.isEmpty())
            m_pathsWithoutId.insert(canonical);
        if (!canonical.isEmpty())
            m_paths.insert(canonical);
    }
    // Every entry, links that lead nowhere included (QDir::System).
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        m_entries[exportNameKey(name)].append(name);
}

QStringList ExportFolder::entriesFor(const QString& fileName) const
{
    QStringList names = m_entries.value(exportNameKey(fileName));
    if (!names.contains(fileName))
        names.append(fileName);  // there, but not listed (made since), or not there
    return names;
}

bool ExportFolder::exists(const QString& fileName) const
{
    const QDir dir(m_folder);
    for (const QString& name : entriesFor(fileName)) {
        if (entryKind(dir.filePath(name)) != EntryKind::None)
            return true;
    }
    return false;
}

bool ExportFolder::spared(const QString& fileName) const
{
    const QDir dir(m_folder);
    for (const QString& name : entriesFor(fileName)) {
        const QString path = dir.filePath(name);
        switch (entryKind(path)) {
        case EntryKind::None:
            continue;
        case EntryKind::Link:
        case EntryKind::Other:
            return true;
        case EntryKind::Regular:
            break;
        }
        const FileIdentity id = FileIdentity::ofEntry(path);
        if (id.isSystemIdentity() && m_ids.contains(id))
            return true;
        if (m_pathsWithoutId.isEmpty() && id.isSystemIdentity())
            continue;
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        if (m_pathsWithoutId.contains(canonical) || (!id.isSystemIdentity() && m_paths.contains(canonical)))
            return true;
    }
    return false;
}

bool mayWriteExportEntry(const QString& path, QString* reason)
{
    switch (entryKind(path)) {
    case EntryKind::None:
    case EntryKind::Regular:
        return true;
    case EntryKind::Link:
    case EntryKind::Other:
        break;
    }
    if (reason)
        *reason = QCoreApplication::translate("MainWindow1", "It is not a regular file.");
    return false;
}

bool staysInFolder(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    const QDir dir(folder);
    const QFileInfo target(dir.filePath(fileName));
    return QDir::cleanPath(target.absolutePath()) == QDir::cleanPath(dir.absolutePath());
}

} // namespace KitModel
