#pragma once
// The kit write of USB device mode: kit k's file on the module (KIT/kNNN.ini)
// is rewritten in place as one packed kit record; the file is never created
// or extended, and every byte after the record stays as it is.
//
// The record goes in through a memory mapping first. Some file systems
// (FAT through FUSE, for one) report a mapped write and its flush as done
// without the bytes ever reaching the file, so every write is verified by
// reading the record back with an ordinary read; when it did not land, it is
// written with an ordinary positioned write, synced, and verified again.

#include "model/kitmodel.h"
#include "model/modulesync.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace ModuleKitWrite {

// How one write went.
struct Outcome {
    enum Status {
        Written,        // through the mapping, read back
        WrittenPlain,   // the mapped bytes did not land; the positioned write did
        OutOfRange,     // no kit of that number
        Missing,        // the kit file is not there (or no regular file)
        Short,          // the kit file is shorter than one kit record
        NotLanded,      // neither way put the record into the file
    };
    Status status = NotLanded;
    QString path;    // the kit file
    QString reason;  // the system's reason (or the program's own), for the user
    bool ok() const { return status == Written || status == WrittenPlain; }
};

// The ways a record reaches a kit file and is read back; the program's own
// by default. Tests put in a double (setFileAccess) to drop a write.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    // Through a memory mapping of the whole file, flushed and unmapped.
    virtual bool writeMapped(const QString& path, const QByteArray& record, QString* reason);
    // With an ordinary write at byte 0, then synced to the disk.
    virtual bool writePositioned(const QString& path, const QByteArray& record, QString* reason);
    // The first `size` bytes through an ordinary read; false when they
    // cannot be read.
    virtual bool readBack(const QString& path, int size, QByteArray* out, QString* reason);
};

// nullptr brings the program's own back.
void setFileAccess(FileAccess* access);

// Writes `kit` as kit kitNumber (1 .. 100) into kitPath/kNNN.ini. False when
// the number is out of range, the file is missing or shorter than one
// record, or the record did not land (the diagnosis in *outcome).
bool writeKit(const QString& kitPath, int kitNumber, const KitModel::soundKit& kit, Outcome* outcome = nullptr);

// The write of a kit being left: first its sound numbers are refreshed from
// the sound list (ModuleSync::refreshKitSoundNumbers, the used rows go to
// *waveList when given), then the kit is written.
bool refreshAndWriteKit(const QString& kitPath, int kitNumber, KitModel::soundKit& kit,
                        const QVector<ModuleSync::SoundRow>& rows,
                        QVector<KitModel::SOUND_LIST_INFO>* waveList = nullptr, Outcome* outcome = nullptr);

} // namespace ModuleKitWrite
