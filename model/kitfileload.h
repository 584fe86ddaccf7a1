#pragma once
// Opening kit files into the document: one BIN (global settings, all kits,
// all sounds), kit INI files (one kit and its sounds each) and a global INI.
//
// Every load works on a staging document (a copy of the live one) and only
// the caller swaps it in, once everything the user chose was read: a file
// that fails leaves the live kits, sounds and registry exactly as they were.
// The sounds stay inside their kit file: each list entry, pad layer and
// hi-hat layer holds a sound address (model/soundaddress.h), and the file's
// record in the registry `rvkdFile` keeps its sound table and the map from
// address number to table position (so a BIN whose metronome sounds are not
// first still resolves to the right entries). No sample data is read; each
// ordinary sound costs a 4-byte read of its RIFF tag.
//
// The pieces follow the loaders of the window: listBinSounds (showSound1),
// listKitIniSounds (showSound2), takeBinKits (showKit1), takeKitIniKit
// (showKit2), removeSoundFile; the global settings are model/globalload.h.

#include "globalload.h"
#include "kitdocument.h"
#include "kitmodel.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class QIODevice;

namespace KitFileLoad {

using KitModel::READ_RVKD_FILE;
using KitModel::SOUND_INDEX;

// A stored kit number of 255 marks a kit INI of an outdated version.
constexpr int OUTDATED_KIT_NUMBER = 255;
// A list may hold this many sounds (the metronome sounds of a BIN aside).
constexpr int SOUND_LIMIT = KitModel::WAVE_MAX_COUNT;

// --- looking at a file before it is opened ----------------------------------------

enum class FileType {
    Unreadable,  // cannot be opened for reading
    Unknown,     // of no importable kind
    Bin,         // identity 255 or 257, then the index at byte 8
    GlobalIni,   // begins with "GLOB"
    KitIni,      // begins with "INDE"
};
FileType fileType(const QString& path);

enum class Brand { Zeltor, Foreign, Unreadable };
// The brand tag "ZELTOR" of a BIN (byte 18) or kit INI (byte 10). A file
// that cannot be opened or is too short to hold it is Unreadable; the reader
// refuses it later.
Brand brand(const QString& path, FileType type);

// The kit number stored in a kit INI (0 to 255); -1 when it cannot be read.
int storedKitNumber(QIODevice* file);
int storedKitNumber(const QString& path);
// The kit (1 to 100) of a stored kit number: 0 counts as kit 1. -1 for the
// outdated 255, a number above 100 or one that could not be read.
int kitNumberOf(int stored);

// The file's size; -1 when it does not exist.
qint64 fileSize(const QString& path);

// --- the record of loaded kit INI files ----------------------------------------------

// One file per kit number; the document keeps it as recordKitFileList and
// recordKitIndexList.
struct KitIniRecord {
    QVector<QString> files;
    QVector<int> kitNumbers;
};

enum class RecordUpdate { Ok, Outdated };

// A kit INI of kit kitNumber was chosen: walked from the last recorded file
// to the first, a file that cannot be opened is dropped (and listed in
// vanished) when it no longer exists or its recorded name is empty, and
// skipped otherwise; one that reads 255 makes the update Outdated; the first
// with the chosen file's kit number is replaced by it and the walk ends.
// When none was replaced the chosen file is appended.
RecordUpdate updateRecord(KitIniRecord& record, const QString& file, int kitNumber, QStringList* vanished);

struct RecordOrder {
    bool outdated = false;       // a recorded file reads 255
    QVector<QString> files;      // by ascending kit number read now
    QVector<int> kitNumbers;
};
// The recorded files by the kit numbers they hold now (0 counts as 1); a file
// that cannot be read goes last.
RecordOrder orderRecord(const KitIniRecord& record);

// --- the pieces of a load -------------------------------------------------------------

struct SoundProblem {
    enum Kind { None, CannotOpen, NotWave };
    Kind kind = None;
    bool failed() const { return kind != None; }
};

struct BinSounds {
    SoundProblem problem;
    QVector<int> renamed;    // wave number + 1 of each renamed sound
    int metronomeSounds = 0;
};
// The sounds of an opened BIN (record: flag 0, its path, the sound table
// read, the address map built): ordinary sounds into waveAttrList (file's
// numbers) and waveLoadKitAttrList (numbers + 1), metronome sounds (wave
// number above 9999) into clickSetList and clickList; clickFlag once five
// were met. Each entry's fileName in the record's table becomes its address.
// On a problem the sound tables and metronome lists are emptied.
BinSounds listBinSounds(READ_RVKD_FILE& record, KitDocumentData& doc);

struct KitIniSounds {
    SoundProblem problem;
    QVector<int> renamed;  // list number of each renamed sound
};
// The sounds of one kit INI appended to waveLoadKitAttrList, numbered after
// the last number there. On a problem every entry of this file is taken out
// again (by address, its path compared for equality).
KitIniSounds listKitIniSounds(READ_RVKD_FILE& record, KitDocumentData& doc);

// The kits of a BIN's kit chunk (kit_count of them, at most 100; the rest of
// the 100 slots get new kits) become the document's kits with their pad
// lists, link groups, effect memories, names and save selection (the first
// reserved byte of the base record); layers find their sounds in
// waveAttrList by wave number. Returns the numbers of the renamed kits.
QVector<int> takeBinKits(const FILE_KIT_CHUNK& chunk, KitDocumentData& doc);

// Kit slot kitIndex (0 to 99) of the arrays becomes that kit of the
// document; layers find their sounds in waveLoadKitAttrList by the address
// path + ":U" + their wave number. The kit number is added to renamedKits
// when the name was repaired. False, changing nothing, for a slot outside 0
// to 99.
bool takeKitIniKit(const FILE_KIT_CHUNK& chunk, int kitIndex, const QString& path, KitDocumentData& doc,
                   QVector<int>& renamedKits);

// Kit slot kitIndex (0 to 99) of the arrays, read from a module's kit file,
// becomes that kit of the document; layers find their sounds in
// waveAttrList by wave number (the module's parameter-file number - 1), a
// layer without sound (0xFFFF) gets empty name and file, one whose number
// names no module sound keeps the slot's earlier name and file. An empty
// stored name gives "New Kit"; otherwise the kit number is added to
// renamedKits when the name was repaired. False,
// changing nothing, for a slot outside 0 to 99.
bool takeModuleKit(const FILE_KIT_CHUNK& chunk, int kitIndex, KitDocumentData& doc, QVector<int>& renamedKits);

// Detaches every use of the sounds of kit file `path` (all kits, their pad
// lists) and removes its entries from waveLoadKitAttrList, comparing paths
// for equality. Returns the wave number of the last entry left, 0 when none.
int removeSoundFile(KitDocumentData& doc, const QString& path);

// --- whole files ------------------------------------------------------------------------

enum class LoadStatus {
    Ok,
    CannotOpen,     // "Fail to read file, import failed."
    DataError,      // path ":" "File data error!"
    TooManySounds,  // "The number of sound can not exceed 9999."
    SoundProblem,   // the sound loader's own message
};

struct BinLoad {
    LoadStatus status = LoadStatus::Ok;
    SoundProblem sound;
    QVector<int> renamedSounds;
    QVector<int> renamedKits;
    int metronomeSounds = 0;
    GlobalLoad::Texts global;
};
// Reads the BIN and, when every chunk and sound was taken, replaces in doc
// what a BIN replaces: kits and their records, the sound and metronome
// lists, the registry (the BIN's record alone), the record of kit INIs, the
// global settings. On any failure doc may be half filled: load into a
// staging copy and drop it.
BinLoad loadBin(const QString& path, KitDocumentData& doc);

struct GlobalIniLoad {
    LoadStatus status = LoadStatus::Ok;  // Ok, CannotOpen ("Open file error.") or DataError
    GlobalLoad::Texts global;
};
GlobalIniLoad loadGlobalIni(const QString& path, KitDocumentData& doc);

struct KitIniLoad {
    LoadStatus status = LoadStatus::Ok;
    SoundProblem sound;
    int kitNumber = 0;          // 1 to 100
    bool replacedFile = false;  // the same path was loaded before; its sounds were detached
};
// One kit INI into its kit slot: the file's earlier record (same path) and
// every use of its sounds go, its sounds are listed, its record added, its
// kit taken. CannotOpen and SoundProblem skip the file (doc keeps the
// detached earlier sounds, as after the first step of a re-import);
// DataError and TooManySounds end the import. Renamed sounds and kits are
// added to the lists.
KitIniLoad loadKitIni(const QString& path, KitDocumentData& doc, QVector<int>& renamedSounds,
                      QVector<int>& renamedKits);

} // namespace KitFileLoad
