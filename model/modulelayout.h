#pragma once
// The module's own storage as the editor sees it when the module is connected
// in USB device mode: the module folder RM415 on the disk root with KIT, SYS,
// WAV_DATA and WAV_PRM, the numbering of the sound files, the kit file names,
// and the checks that tell a module disk from any other disk.
//
// Names on the module's disk are matched without regard to case, but only
// the module's own names: the mount path in front of them (a drive root such
// as E:/, /Volumes/NAME or /media/<user>/<disk>) is taken exactly as given.
// Nothing here shows a message; a failed check returns a ModuleCheck that the
// caller turns into the message (device/modulemessages.h).

#include "kitconstants.h"

#include <QDir>
#include <QFileInfoList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ModuleLayout {

// --- names ---------------------------------------------------------------------
// Spellings the editor uses when it builds a path; the disk may hold any case.

constexpr char MODULE_ROOT_DIR[] = "RM415";
constexpr char KIT_DIR_NAME[] = "KIT";
constexpr char SYS_DIR_NAME[] = "SYS";
constexpr char WAV_DATA_DIR_NAME[] = "WAV_DATA";
constexpr char WAV_PRM_DIR_NAME[] = "WAV_PRM";
constexpr char CLICK_DIR_NAME[] = "CLICK";
constexpr char GLOBAL_INI_NAME[] = "global.ini";
constexpr char LIST1_INI_NAME[] = "list1.ini";
constexpr char LIST2_INI_NAME[] = "list2.ini";
constexpr char ADD_BIN_NAME[] = "add.bin";
constexpr char DEL_BIN_NAME[] = "del.bin";
constexpr char WAV_SUFFIX[] = ".wav";
constexpr char PRM_SUFFIX[] = ".prm";

constexpr int KIT_MAX_COUNT = KitModel::KIT_MAX_COUNT;    // k001.ini .. k100.ini
constexpr int WAVE_MAX_COUNT = KitModel::WAVE_MAX_COUNT;  // sounds 1 .. 9999
constexpr int SOUND_FOLDER_COUNT = 100;                   // folders 001 .. 100

// --- numbering -------------------------------------------------------------------
// Sound n (1 to 9999) lies in folder n / 100 + 1 as file n % 100, a remainder
// of 0 written as 100, both with three digits: sound 1 is 001/001, 99 is
// 001/099, 100 is 002/100, 101 is 002/001, 9999 is 100/099.

// "001" .. "100" for 1 .. 100; empty outside.
QString threeDigits(int value);

struct SoundLocation {
    QString folder;  // "001" .. "100"
    QString file;    // "001" .. "100", without suffix
};

// False (and *location untouched) for a number outside 1 .. 9999.
bool soundLocation(int soundNumber, SoundLocation* location);
// "002/100.wav" and "002/100.prm" relative to WAV_DATA and WAV_PRM; empty for
// a number outside 1 .. 9999.
QString soundWavRelativePath(int soundNumber);
QString soundPrmRelativePath(int soundNumber);

// The number of a numbered folder name "001" .. "100"; -1 for anything else
// (other lengths, signs, blanks, numbers outside 1 .. 100).
int folderNumber(const QString& name);
// The sound number of folder and file base name, the inverse of
// soundLocation: ("002", "100") is 100, ("002", "001") is 101; -1 when either
// is not three digits 001 .. 100 or the pair names no sound ("001", "100").
int soundNumber(const QString& folderName, const QString& fileBaseName);

// --- kit files ---------------------------------------------------------------------

// "k001.ini" .. "k100.ini"; empty for a number outside 1 .. 100.
QString kitFileName(int kitNumber);
// The kit number of a kit file name: "k", three digits, ".ini", the letters
// in any case, 1 .. 100. -1 for anything else (k000.ini, k101.ini,
// readme.ini, k1.ini, k001.ini.bak), so such a file never names a kit slot.
int kitNumberFromFileName(const QString& fileName);

// --- listing -----------------------------------------------------------------------

// Entries of a folder as the module's folders are read: "." and "..",
// hidden entries (dot names) and the system folders a computer leaves on a
// removable disk ("System Volume Information", "$RECYCLE.BIN") are skipped;
// the order is the file system's own (no sorting). kinds is QDir::Dirs,
// QDir::Files or both.
QFileInfoList moduleEntries(const QString& folder, QDir::Filters kinds = QDir::Dirs | QDir::Files);

// The entry of `folder` whose name equals `name` ignoring case; the exact
// spelling wins when several match. Empty when there is none.
QString findEntry(const QString& folder, const QString& name, QDir::Filters kinds = QDir::Dirs | QDir::Files);

// The spelling under which base/relative exists on the disk: `base` is taken
// exactly as given, each part of `relative` ("RM415/WAV_DATA/002/100.wav",
// "/" separated) is looked up ignoring case. Empty when some part does not
// exist, so an unresolved path never equals a path of the disk.
QString resolveCaseInsensitive(const QString& base, const QString& relative);

// --- the disk --------------------------------------------------------------------

enum class ModuleCheck {
    Ok,
    RootHoldsFile,   // the disk root holds a file: not the module's disk
    NoModuleFolder,  // no folder RM415 on the disk root
    FoldersMissing,  // fewer than the four folders KIT, SYS, WAV_DATA, WAV_PRM
    NoClick,         // no folder CLICK in SYS
    BadPrmFolder,    // a numbered WAV_PRM folder holds something else than .prm files
};

struct KitFile {
    int number = 0;  // 1 .. 100
    QString path;
};

struct SoundFolder {
    int number = 0;    // 1 .. 100
    QString dataPath;  // the WAV_DATA folder of that number, empty when missing
    QString prmPath;   // the WAV_PRM folder of that number, empty when missing
};

// Paths of one module disk, each with the spelling found on the disk.
struct ModulePaths {
    QString diskRoot;   // as given
    QString moduleDir;  // the RM415 folder
    QString kitPath;
    QString sysPath;
    QString dataPath;
    QString prmPath;
    QString sysClickPath;   // the CLICK folder of SYS
    QString globalIniFile;  // empty when SYS holds no global.ini
    QString list1IniFile;
    QString list2IniFile;
    // The kit files of KIT by kit number, ascending, one per number.
    QVector<KitFile> kitFiles;
    // Files of KIT ending in ".ini" that name no kit (readme.ini, k000.ini,
    // k101.ini) or repeat a number; never read into a kit slot.
    QStringList ignoredKitFiles;
    // The numbered folders 001 .. 100 of WAV_DATA and WAV_PRM, accepted by
    // their names and paired by number, ascending.
    QVector<SoundFolder> soundFolders;
    // The same folders as two lists, each ascending by number.
    QVector<QString> waveDataList;
    QVector<QString> wavePrmList;
    // The offending entry of a failed check (a stray file, a bad .prm).
    QString offendingPath;
};

// True when the names are exactly the module folder's four folder names,
// each once, in any case and order.
bool judgeFourName(const QStringList& names);

// What a drive's root holds, as the Select Disk window judges it:
// - ModuleOnly: nothing but the module folder (any case), which holds the
//   four folders and nothing else;
// - OtherFourEntries: nothing but a module folder of four entries that are
//   not the four folders;
// - Other: anything else (more or fewer entries, no module folder).
enum class DriveContent { ModuleOnly, OtherFourEntries, Other };
DriveContent driveContent(const QString& diskRoot);
// driveContent() == ModuleOnly: the drive that the Select Disk window picks.
bool holdsOnlyModule(const QString& diskRoot);

// The disk root holds no file and has a folder RM415 (any case); sets
// paths->diskRoot and paths->moduleDir.
ModuleCheck checkDiskRoot(const QString& diskRoot, ModulePaths* paths);
// KIT, SYS, WAV_DATA and WAV_PRM in paths->moduleDir (any case); sets the
// four paths to what was found, or to the editor's spellings below the module
// folder for a missing one.
ModuleCheck resolveFolders(ModulePaths* paths);
// The content of the four folders: the kit files, SYS with CLICK and the
// files taken by their exact names (any case), the numbered sound folders,
// and that every numbered WAV_PRM folder holds only ".prm" files. Replaces
// the lists of *paths rather than adding to them.
ModuleCheck scanContents(ModulePaths* paths);
// All three in order; stops at the first failure.
ModuleCheck scanModule(const QString& diskRoot, ModulePaths* paths);

} // namespace ModuleLayout
