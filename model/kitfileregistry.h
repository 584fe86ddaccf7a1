#pragma once
// The registry of opened kit files (the window's rvkdFile: one
// READ_RVKD_FILE per opened BIN or kit INI whose sounds stay inside it) and
// the rules that tie sound addresses to it.
//
// Paths are compared for equality (SoundAddress::samePath), never by
// "contains" or "ends with": removing the sounds of /kits/a.ini leaves those
// of /old/kits/a.ini alone.

#include "kitmodel.h"
#include "soundaddress.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace KitFileRegistry {

using KitModel::READ_RVKD_FILE;
using KitModel::SOUND_INDEX;
using KitModel::soundKit;

// Builds record.addresses from the sound table read into record.info
// (record.flag 0: BIN numbering, 2: kit INI numbering). False for another
// kind or a table whose address numbers would collide; the loader then
// refuses the file.
bool prepareRecord(READ_RVKD_FILE& record);

// The address of the sound at table position `position` of the record;
// empty when the position is outside its table.
QString addressOf(const READ_RVKD_FILE& record, int position);

// The first record of the kit file, -1 when it is not open.
int indexOf(const QVector<READ_RVKD_FILE>& files, const QString& kitFile);

struct Location {
    int record = -1;    // index into the registry; -1: the kit file is not open
    int position = -1;  // position in that record's sound table; -1: no such sound
    bool ok() const { return record >= 0 && position >= 0; }
};

// Where the sound of an address lives. A text that is no address gives
// record -1.
Location resolve(const QVector<READ_RVKD_FILE>& files, const QString& address);

// --- reading a sound out of its kit file ----------------------------------------

enum class SourceCheck {
    Ok,
    NotOpen,       // the address's kit file is not in the registry
    NoSuchSound,   // no sound of the file has the address's number
    Missing,       // the kit file is gone from the disk
    Modified,      // its size is no longer the size it had when it was opened
    CannotOpen,    // it cannot be opened for reading
    CountDiffers,  // the sound count stored in it differs from the one read at opening
    NameDiffers,   // the name of the sound's table entry differs
};

struct SoundSource {
    int record = -1;
    int position = -1;
    QString kitFile;           // the record's path: where the data is read from
    quint32 offset = 0;        // wave_start of the table entry
    quint32 length = 0;        // wave_length
    quint32 startCluster = 0;  // start_cluster
    bool metronome = false;    // the entry is a metronome sound of a BIN
};

// Where the data of the sound an address names lies, through the registry
// and the file's own address map (so a BIN whose metronome sounds are not
// first reads the right entries). Checks nothing on the disk.
SourceCheck soundSource(const QVector<READ_RVKD_FILE>& files, const QString& address, SoundSource* out);

// Whether the kit file on disk is still the file that was opened, before its
// data is copied: present, the recorded size, the recorded sound count, the
// same name in the entry at `position`.
SourceCheck verifyOnDisk(const READ_RVKD_FILE& record, int position);

// Removes every record of the kit file; returns how many were removed.
int removeRecords(QVector<READ_RVKD_FILE>& files, const QString& kitFile);

// True when the list holds fileName exactly (same case).
bool findRvkdFile(const QString& fileName, const QStringList& fileList);

// The kit files whose sounds the kits use, each once, in order of first use:
// kits in order, inputs 1 to 17 layer A then B, FS1 and FS2 layer A only;
// then a second pass over the kits' hi-hat sounds 1 to 5. '/' separators.
QStringList kitFilesInUse(const QVector<soundKit>& kits);

// Detaches every layer (hi-hat sounds 1 to 5, layers A and B of all 19
// inputs, in all kits) whose address names a sound of the kit file: file and
// name emptied, wave number 0xFFFF. Returns the number of layers detached.
int detachKitFile(QVector<soundKit>& kits, const QString& kitFile);

// Removes the sounds whose file is an address into the kit file; returns how
// many were removed.
int removeSoundsOfFile(QVector<SOUND_INDEX>& sounds, const QString& kitFile);

} // namespace KitFileRegistry
