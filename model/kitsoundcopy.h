#pragma once
// Copying one sound out of a kit file: the bytes [offset, offset + length)
// that the kit file's sound table gives, checked against the file's size
// before anything is read.

#include "kitmodel.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

class QIODevice;

namespace KitModel {

// Where the bytes of a sound address lie: the opened kit file and the
// window its sound table gives.
struct KitSoundWindow {
    enum Status {
        Found,
        NotAnAddress, // the text is no sound address
        FileNotOpen,  // the kit file is not among the opened kit files
        NotInTable,   // the file's table has no sound of that number
    };
    Status status = NotAnAddress;
    QString kitFile;      // path of the kit file ('/' separators)
    quint64 offset = 0;   // wave_start of the sound's entry
    quint64 length = 0;   // wave_length of the sound's entry
    quint64 kitSize = 0;  // the kit file's size when it was read
};

// Looks an address up in the opened kit files through each file's own
// address map (KitFileRegistry::resolve), the one rule by which a sound
// number in an address, metronome sounds included, becomes a table entry.
KitSoundWindow findKitSound(const QVector<READ_RVKD_FILE>& files, const QString& address);

enum class KitSoundCopyStatus {
    Ok,
    SourceOpenFailed, // the kit file cannot be opened
    SourceChanged,    // the kit file's size is not the size it had when it was read
    OutOfRange,       // the sound does not lie inside the kit file
    ReadFailed,       // the kit file ended early or could not be read
    TargetOpenFailed, // the target cannot be created
    WriteFailed,      // a write, the flush or the final rename failed
};

// Block size of the copy.
constexpr qint64 KIT_SOUND_COPY_BLOCK = 65536;

// Copies `length` bytes from `offset` of a random-access source into the
// target, in blocks. Refuses a window that does not lie inside the source
// (bounds as subtraction) before it reads; a short read or a short write is
// an error.
KitSoundCopyStatus copyKitSound(QIODevice* source, quint64 offset, quint64 length, QIODevice* target);

// The same from a kit file into a file. The target is replaced only when
// the copy is complete (written aside, then renamed); on failure no target
// is left behind and an existing one is untouched. A target that is a
// symbolic link or no regular file is refused (TargetOpenFailed), so the
// copy is always a new regular file under the target's own name. With
// expectedKitSize above 0 the kit file must still have that size. For
// TargetOpenFailed and WriteFailed, *error receives the reason (the
// system's, where it gives one).
KitSoundCopyStatus copyKitSoundToFile(const QString& kitFile, quint64 offset, quint64 length, const QString& target,
                                      quint64 expectedKitSize = 0, QString* error = nullptr);

} // namespace KitModel
