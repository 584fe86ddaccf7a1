/*
 * Converts the module's sound and kit numbers to folder and file names and back, and checks a
 * disk's folder tree against the module's layout. scanModule runs checkDiskRoot, resolveFolders
 * and scanContents in that order. Each step fills more of ModulePaths and stops at its first
 * failed check, and later steps read moduleDir and the four folder paths set by earlier ones.
 * Listings go through moduleEntries, which drops the two Windows system folders. Name lookups
 * prefer an exact spelling over a case-insensitive match.
 */
#include "modulelayout.h"

#include <QFileInfo>

namespace ModuleLayout {

namespace {

bool isThreeDigits(const QString& s)
{
    if (s.size() != 3)
        return false;
    for (const QChar c : s) {
        // Only ASCII digits pass, so a later toInt sees exactly three decimal digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Folders a computer leaves on a removable disk that the module's own
// listings never count (hidden and system folders on Windows).
bool isSystemName(const QString& name)
{
    return name.compare(QLatin1String("System Volume Information"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("$RECYCLE.BIN"), Qt::CaseInsensitive) == 0;
}

QString joined(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

} // namespace

QString threeDigits(int value)
{
    if (value < 1 || value > SOUND_FOLDER_COUNT)
        return QString();
    // Zero-padded to a width of 3: 7 becomes 007.
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

bool soundLocation(int n, SoundLocation* location)
{
    if (n < 1 || n > WAVE_MAX_COUNT || !location)
        return false;
    // A remainder of 0 becomes file 100. Traced: 99 gives 001/099, 100 gives 002/100, and 101
    // gives 002/001.
    const int rest = n % 100;
    location->folder = threeDigits(n / 100 + 1);
    location->file = threeDigits(rest == 0 ? 100 : rest);
    return true;
}

QString soundWavRelativePath(int n)
{
    SoundLocation at;
    if (!soundLocation(n, &at))
        return QString();
    return at.folder + QLatin1Char('/') + at.file + QLatin1String(WAV_SUFFIX);
}

QString soundPrmRelativePath(int n)
{
    SoundLocation at;
    if (!soundLocation(n, &at))
        return QString();
    return at.folder + QLatin1Char('/') + at.file + QLatin1String(PRM_SUFFIX);
}

int folderNumber(const QString& name)
{
    if (!isThreeDigits(name))
        return -1;
    const int v = name.toInt();
    return v >= 1 && v <= SOUND_FOLDER_COUNT ? v : -1;
}

int soundNumber(const QString& folderName, const QString& fileBaseName)
{
    const int p = folderNumber(folderName);
    const int f = folderNumber(fileBaseName);  // files use the same three digits
    if (p < 0 || f < 0)
        return -1;
    // This inverts soundLocation by counting file 100 as 0. Folder 002 with file 100 gives 100,
    // while folder 001 with file 100 gives 0, which is refused.
    const int n = (p - 1) * 100 + (f == 100 ? 0 : f);
    return n >= 1 && n <= WAVE_MAX_COUNT ? n : -1;
}

QString kitFileName(int kitNumber)
{
    if (kitNumber < 1 || kitNumber > KIT_MAX_COUNT)
        return QString();
    // Kit 5 gives k005.ini.
    return QStringLiteral("k%1.ini").arg(kitNumber, 3, 10, QLatin1Char('0'));
}

int kitNumberFromFileName(const QString& fileName)
{
    // The name must be exactly eight characters: a k, three digits, then .ini. The k and the
    // suffix may be in any case.
    if (fileName.size() != 8 || fileName.at(0).toLower() != QLatin1Char('k')
        || !fileName.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        return -1;
    const QString digits = fileName.mid(1, 3);
    if (!isThreeDigits(digits))
        return -1;
    const int v = digits.toInt();
    return v >= 1 && v <= KIT_MAX_COUNT ? v : -1;
}

QFileInfoList moduleEntries(const QString& folder, QDir::Filters kinds)
{
    if (folder.isEmpty())
        return QFileInfoList();
    QDir dir(folder);
    QFileInfoList out;
    // NoDotAndDotDot is always added, so the caller's kinds only choose files, folders or both.
    const QFileInfoList all = dir.entryInfoList(kinds | QDir::NoDotAndDotDot, QDir::Unsorted);
    out.reserve(all.size());
    for (const QFileInfo& fi : all) {
        if (!isSystemName(fi.fileName()))
            out << fi;
    }
    return out;
}

QString findEntry(const QString& folder, const QString& name, QDir::Filters kinds)
{
    QString found;
    // An exact spelling returns at once; otherwise the first case-insensitive match in listing
    // order is kept. Example: asked for KIT with both kit and KIT present, this returns KIT even
    // when kit is listed first.
    for (const QFileInfo& fi : moduleEntries(folder, kinds)) {
        const QString entry = fi.fileName();
        if (entry == name)
            return fi.absoluteFilePath();
        if (found.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
            found = fi.absoluteFilePath();
    }
    return found;
}

QString resolveCaseInsensitive(const QString& base, const QString& relative)
{
    if (base.isEmpty() || !QFileInfo::exists(base))
        return QString();
    QString at = QDir(base).absolutePath();
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();  // the module's paths never step out of the module
        const QString exact = joined(at, part);
        // The exact path is tried first, so no listing is needed when the spelling already
        // matches.
        if (QFileInfo::exists(exact)) {
            at = exact;
            continue;
        }
        // Hidden entries are looked up too: an exact name may start with a dot.
        QString match;
        // Among several case variants, the first one in the unsorted listing wins.
        const QFileInfoList all = QDir(at).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo& fi : all) {
            if (fi.fileName().compare(part, Qt::CaseInsensitive) == 0) {
                match = fi.absoluteFilePath();
                break;
            }
        }
        if (match.isEmpty())
            return QString();
        at = match;
    }
    return at;
}

bool judgeFourName(const QStringList& names)
{
    static const char* const wanted[] = {KIT_DIR_NAME, SYS_DIR_NAME, WAV_DATA_DIR_NAME, WAV_PRM_DIR_NAME};
    // Each flag marks one of the four wanted names as seen.
    bool seen[4] = {false, false, false, false};
    for (const QString& name : names) {
        bool known = false;
        for (int i = 0; i < 4; ++i) {
            if (name.compare(QLatin1String(wanted[i]), Qt::CaseInsensitive) == 0) {
                if (seen[i])
                    return false;  // one name twice, another one missing
                seen[i] = known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    // Passes only when each of the four names appears exactly once, in any case and any order. An
    // empty list fails here.
    return seen[0] && seen[1] && seen[2] && seen[3];
}

DriveContent driveContent(const QString& diskRoot)
{
    const QFileInfoList top = moduleEntries(diskRoot);
    // Once system folders are left out, the root must hold nothing but the module folder.
    if (top.size() != 1 || !top.first().isDir()
        || top.first().fileName().compare(QLatin1String(MODULE_ROOT_DIR), Qt::CaseInsensitive) != 0)
        return DriveContent::Other;
    const QFileInfoList inner = moduleEntries(top.first().absoluteFilePath());
    if (inner.size() != 4)
        return DriveContent::Other;
    QStringList names;
    for (const QFileInfo& fi : inner) {
        // Four entries that are not all folders are reported differently from a wrong count.
        if (!fi.isDir())
            return DriveContent::OtherFourEntries;
        names << fi.fileName();
    }
    return judgeFourName(names) ? DriveContent::ModuleOnly : DriveContent::OtherFourEntries;
}

bool holdsOnlyModule(const QString& diskRoot)
{
    return driveContent(diskRoot) == DriveContent::ModuleOnly;
}

ModuleCheck checkDiskRoot(const QString& diskRoot, ModulePaths* paths)
{
    // diskRoot is recorded and moduleDir cleared before any check, so a failure leaves no module
    // folder from an earlier call. paths is dereferenced unchecked.
    paths->diskRoot = diskRoot;
    paths->moduleDir.clear();
    if (diskRoot.isEmpty() || !QFileInfo(diskRoot).isDir())
        return ModuleCheck::NoModuleFolder;
    const QFileInfoList entries = moduleEntries(diskRoot);
    for (const QFileInfo& fi : entries) {
        // Any file at the root fails the check, even next to a valid module folder. Other folders
        // are allowed.
        if (!fi.isDir()) {
            paths->offendingPath = fi.absoluteFilePath();
            return ModuleCheck::RootHoldsFile;
        }
    }
    paths->moduleDir = findEntry(diskRoot, QLatin1String(MODULE_ROOT_DIR), QDir::Dirs);
    return paths->moduleDir.isEmpty() ? ModuleCheck::NoModuleFolder : ModuleCheck::Ok;
}

ModuleCheck resolveFolders(ModulePaths* paths)
{
    int found = 0;
    auto resolve = [&](const char* name, QString* member) {
        const QString hit = findEntry(paths->moduleDir, QLatin1String(name), QDir::Dirs);
        // A missing folder still gets the path it would have had, so callers can name it. found
        // counts only real hits, which is what FoldersMissing rests on.
        if (hit.isEmpty()) {
            *member = paths->moduleDir.isEmpty() ? QString() : joined(paths->moduleDir, QLatin1String(name));
        } else {
            *member = hit;
            ++found;
        }
    };
    resolve(KIT_DIR_NAME, &paths->kitPath);
    resolve(SYS_DIR_NAME, &paths->sysPath);
    resolve(WAV_DATA_DIR_NAME, &paths->dataPath);
    resolve(WAV_PRM_DIR_NAME, &paths->prmPath);
    return found == 4 ? ModuleCheck::Ok : ModuleCheck::FoldersMissing;
}

namespace {

// The numbered folders of one sound folder, by number.
QVector<QString> numberedFolders(const QString& folder)
{
    // Sized SOUND_FOLDER_COUNT + 1 so that index n is folder n; index 0 stays empty.
    QVector<QString> byNumber(SOUND_FOLDER_COUNT + 1);
    for (const QFileInfo& fi : moduleEntries(folder, QDir::Dirs)) {
        const int n = folderNumber(fi.fileName());
        if (n > 0)
            byNumber[n] = fi.absoluteFilePath();
    }
    return byNumber;
}

} // namespace

ModuleCheck scanContents(ModulePaths* paths)
{
    // Everything is cleared first, so scanning again into the same ModulePaths keeps nothing from
    // an earlier scan.
    paths->kitFiles.clear();
    paths->ignoredKitFiles.clear();
    paths->soundFolders.clear();
    paths->waveDataList.clear();
    paths->wavePrmList.clear();
    paths->sysClickPath.clear();
    paths->globalIniFile.clear();
    paths->list1IniFile.clear();
    paths->list2IniFile.clear();
    paths->offendingPath.clear();

    // KIT: one file per kit number; the exact spelling wins over a case variant.
    QVector<QString> kits(KIT_MAX_COUNT + 1);
    for (const QFileInfo& fi : moduleEntries(paths->kitPath, QDir::Files)) {
        const QString name = fi.fileName();
        // Files without .ini are skipped silently, while .ini files with a wrong name are listed
        // as ignored.
        if (!name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            continue;
        const int k = kitNumberFromFileName(name);
        if (k < 0) {
            paths->ignoredKitFiles << fi.absoluteFilePath();
            continue;
        }
        // Example: with k001.ini and K001.INI both present, k001.ini takes the slot and the other
        // goes to ignoredKitFiles, whatever the listing order.
        QString& slot = kits[k];
        if (slot.isEmpty()) {
            slot = fi.absoluteFilePath();
        } else if (name == kitFileName(k)) {
            paths->ignoredKitFiles << slot;
            slot = fi.absoluteFilePath();
        } else {
            paths->ignoredKitFiles << fi.absoluteFilePath();
        }
    }
    // Walking by number puts kitFiles in kit order even though the listing is unsorted.
    for (int k = 1; k <= KIT_MAX_COUNT; ++k) {
        if (!kits[k].isEmpty())
            paths->kitFiles.append({k, kits[k]});
    }

    // SYS: the metronome folder and the files the editor reads and writes.
    paths->sysClickPath = findEntry(paths->sysPath, QLatin1String(CLICK_DIR_NAME), QDir::Dirs);
    paths->globalIniFile = findEntry(paths->sysPath, QLatin1String(GLOBAL_INI_NAME), QDir::Files);
    paths->list1IniFile = findEntry(paths->sysPath, QLatin1String(LIST1_INI_NAME), QDir::Files);
    paths->list2IniFile = findEntry(paths->sysPath, QLatin1String(LIST2_INI_NAME), QDir::Files);
    // The three ini files may be missing and stay empty strings; only the click folder is
    // required.
    if (paths->sysClickPath.isEmpty())
        return ModuleCheck::NoClick;

    // WAV_DATA and WAV_PRM: numbered folders taken by their names.
    const QVector<QString> data = numberedFolders(paths->dataPath);
    const QVector<QString> prm = numberedFolders(paths->prmPath);
    for (int n = 1; n <= SOUND_FOLDER_COUNT; ++n) {
        if (!data[n].isEmpty())
            paths->waveDataList << data[n];
        if (!prm[n].isEmpty())
            paths->wavePrmList << prm[n];
        // A number with only one of its two folders still gets a soundFolders entry, with the
        // other path left empty.
        if (!data[n].isEmpty() || !prm[n].isEmpty())
            paths->soundFolders.append({n, data[n], prm[n]});
    }

    // Every numbered WAV_PRM folder holds ".prm" files and nothing else.
    for (const QString& folder : paths->wavePrmList) {
        for (const QFileInfo& fi : moduleEntries(folder)) {
            // completeSuffix takes everything after the first dot and the comparison is
            // case-sensitive, so both a.b.prm and X.PRM fail the check.
            if (!fi.isFile() || fi.completeSuffix() != QLatin1String("prm")) {
                paths->offendingPath = fi.absoluteFilePath();
                return ModuleCheck::BadPrmFolder;
            }
        }
    }
    return ModuleCheck::Ok;
}

ModuleCheck scanModule(const QString& diskRoot, ModulePaths* paths)
{
    // Each step reads what the previous one wrote into paths, so the order cannot change.
    ModuleCheck c = checkDiskRoot(diskRoot, paths);
    if (c != ModuleCheck::Ok)
        return c;
    c = resolveFolders(paths);
    if (c != ModuleCheck::Ok)
        return c;
    return scanContents(paths);
}

} // namespace ModuleLayout
