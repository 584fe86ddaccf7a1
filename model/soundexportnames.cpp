/*
 * Turns sound names into file names for an export, and picks names that neither clash with earlier
 * names of the same export nor overwrite what must be kept. exportBaseName cleans a name.
 * freeExportFileName tries base.wav, then base~1.wav to base~99.wav, against a test. ExportNames
 * builds that test from its own set of given keys and the exists and spared tests it was built
 * with. ExportFolder supplies those tests for a folder on disk: it lists the folder once, then
 * examines matching entries only when asked about a name.
 */
#include "soundexportnames.h"

#include "platform/files/fileentry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KitModel {

namespace {

// The name is cut before anything is replaced or trimmed, so a base never exceeds 200 characters
// before ".wav" is added.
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
    // Example: " ..a/b. " becomes " ..a_b. ", then "..a_b." once trimmed, "a_b." without leading
    // dots, and "a_b" without trailing dots.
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
    // Trimmed again because removing dots can expose blanks, as ". x" becomes " x" and then "x".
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
    // Numbers are tried in order, so the smallest free suffix wins; when all 100 names are taken,
    // the empty string tells the caller that no name is left.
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
    // The folder is not listed: each candidate costs one lookup of its own path.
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
    // An empty result (no name left) is passed back but not recorded, so it never blocks a later
    // sound.
    if (!fileName.isEmpty())
        m_given.insert(exportNameKey(fileName));
    return fileName;
}

QString ExportNames::kitSoundName(const QString& base)
{
    // A name is taken when an earlier sound got it, something is under it in the folder, or it
    // must be spared.
    return take(freeExportFileName(base, [this](const QString& name) {
        return given(name) || m_exists(name) || m_spared(name);
    }));
}

QString ExportNames::convertedName(const QString& base)
{
    const QString plain = convertedExportFileName(base);
    // An existing regular file under base.wav may be replaced, so only a given or spared name
    // sends a converted sound on to the numbered names.
    if (!given(plain) && !m_spared(plain))
        return take(plain);
    return kitSoundName(base);
}

namespace {

// The export name key of the last name in `path`, or empty when that name
// cannot be an exported one (every exported name ends in ".wav").
QString ownNameKey(const QString& path)
{
    // With no slash, lastIndexOf gives -1 and the whole path is the name.
    const QString slashed = QDir::fromNativeSeparators(path);
    const QString name = slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
    // Only the ASCII letters fold to "wav": a cheap test first.
    if (!name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return QString();
    return exportNameKey(name);
}

} // namespace

ExportFolder::ExportFolder(const QString& folder, const QStringList& spared, const QStringList& sparedByName)
    : m_folder(folder), m_byName(sparedByName)
{
    // Only names here; no file of them is looked at before a name of the
    // export meets an entry of the folder.
    for (int i = 0; i < m_byName.size(); ++i) {
        const QString key = ownNameKey(m_byName.at(i));
        if (!key.isEmpty())
            m_byNameKeys[key].append(i);
    }
    for (const QString& file : spared) {
        if (file.isEmpty())
            continue;
        // Spared files with a system identity are matched by it, and the rest by canonical path.
        // m_paths keeps every canonical path, for entries that have no identity themselves.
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
    // Several entries can share one key, such as Kick.wav and KICK.wav on a case-sensitive disk,
    // so all of them are kept.
    for (const QString& name : names)
        m_entries[exportNameKey(name)].append(name);
}

QStringList ExportFolder::entriesFor(const QString& fileName) const
{
    QStringList names = m_entries.value(exportNameKey(fileName));
    // The asked name is always checked too, which covers a file made after the listing.
    if (!names.contains(fileName))
        names.append(fileName);  // there, but not listed (made since), or not there
    return names;
}

bool ExportFolder::exists(const QString& fileName) const
{
    const QDir dir(m_folder);
    for (const QString& name : entriesFor(fileName)) {
        if (FileEntry::kindOf(dir.filePath(name)) != FileEntry::Kind::None)
            return true;
    }
    return false;
}

bool ExportFolder::spared(const QString& fileName) const
{
    const QDir dir(m_folder);
    for (const QString& name : entriesFor(fileName)) {
        const QString path = dir.filePath(name);
        // Links and non-regular entries are always spared; only regular files go on to the
        // identity and path tests.
        switch (FileEntry::kindOf(path)) {
        case FileEntry::Kind::None:
            continue;
        case FileEntry::Kind::Link:
        case FileEntry::Kind::Other:
            return true;
        case FileEntry::Kind::Regular:
            break;
        }
        const FileIdentity id = FileIdentity::ofEntry(path);
        if (id.isSystemIdentity() && m_ids.contains(id))
            return true;
        if (isSparedByName(name, path))
            return true;
        // When every spared file had an identity and this entry has one, the identity test above
        // was final.
        if (m_pathsWithoutId.isEmpty() && id.isSystemIdentity())
            continue;
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        // A path match counts for spared files without an identity, or when this entry's own
        // identity could not be read.
        if (m_pathsWithoutId.contains(canonical) || (!id.isSystemIdentity() && m_paths.contains(canonical)))
            return true;
    }
    return false;
}

bool ExportFolder::isSparedByName(const QString& entryName, const QString& path) const
{
    if (m_byName.isEmpty())
        return false;
    // The entry is a regular file: the file it leads to is itself. A path
    // stand-in (no identity from the system) is its canonical path, as it
    // is for the files compared with it.
    const FileIdentity entry = FileIdentity::of(path);
    if (!entry.isValid())
        return false;
    // Only the byName files whose own name has this key are compared, each identity read once and
    // cached across calls.
    for (int i : m_byNameKeys.value(exportNameKey(entryName))) {
        auto known = m_byNameIds.find(i);
        if (known == m_byNameIds.end())
            known = m_byNameIds.insert(i, FileIdentity::of(m_byName.at(i)));
        if (known.value() == entry)
            return true;
    }
    // A file with a single name can match only through its own name.
    if (!FileEntry::hasOtherNames(path))
        return false;
    // A hard link: one of them may be the file under any name.
    if (!m_allByNameRead) {
        // Every byName identity is read at most once per ExportFolder, the first time a hard link
        // is met.
        for (const QString& file : m_byName) {
            const FileIdentity id = FileIdentity::of(file);
            if (id.isValid())
                m_allByName.insert(id);
        }
        m_allByNameRead = true;
    }
    return m_allByName.contains(entry);
}

bool staysInFolder(const QString& folder, const QString& fileName)
{
    // Empty names, dot names and any separator are refused before the disk is touched.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    const QDir dir(folder);
    const QFileInfo target(dir.filePath(fileName));
    // The joined path's parent must be the folder itself once both absolute paths are cleaned.
    return QDir::cleanPath(target.absolutePath()) == QDir::cleanPath(dir.absolutePath());
}

} // namespace KitModel
