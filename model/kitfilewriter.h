#pragma once
// The write sequences of the three file kinds, from an image that the
// builders have filled: layout first, then the chunks in file order.
//
// The *File functions write through SafeFileReplace, so an existing file is
// replaced only once its successor is complete and on the disk; on any
// failure (a write, the flush of the last buffered bytes, the sync or the
// close) the old file stays as it was and no partial file is left behind.
// A read-only target is left alone (OpenFailed). The device variants
// write into an open device (a QBuffer, for instance) from its current
// position.
//
// Each works under its own file kind (FileKindScope) and leaves the kind as
// it found it.

#include "percussionpadfile1.h"

#include <QString>

#include <functional>

class QIODevice;

namespace KitFileWriter {

enum class Status {
    Ok,
    Refused,          // the image cannot make a valid file (layout, tables, metronome entries)
    OpenFailed,       // the target could not be opened for writing
    WriteFailed,      // a chunk could not be written
    SoundDataFailed,  // a sound's data could not be read from its source or written
    CommitFailed,     // the last bytes could not be written out, or the finished file could not replace the target
    Stopped,          // the owner's stop answered true: the write ended half-way
};

// Asked between the chunks and between the blocks of the sample data (about
// every MiB): true ends the write with Status::Stopped (the application's
// quit). It may handle events; it must not touch the image being written.
using Stop = std::function<bool()>;

// BIN: identity, index, GLOB, SKIT (100 kits), WAV1, WAV2, SOUN with the
// sample data. Refused unless the sound table starts with the five
// metronome sounds 10000 to 10004 and the kit arrays are attached.
Status writeBin(percussionpadfile& cf, QIODevice* out, const Stop& stop = Stop());
Status writeBinFile(percussionpadfile& cf, const QString& path);

// Kit INI of the kit at position kitIndex (0 to 99): index, SKIT with that
// one kit record, SOUN with the kit's sounds.
Status writeKitIni(percussionpadfile& cf, int kitIndex, QIODevice* out, const Stop& stop = Stop());
Status writeKitIniFile(percussionpadfile& cf, int kitIndex, const QString& path);

// Global INI: the GLOB chunk alone.
Status writeGlobalIni(percussionpadfile& cf, QIODevice* out);
Status writeGlobalIniFile(percussionpadfile& cf, const QString& path);

// A short text for the debug stream.
const char* statusText(Status status);

} // namespace KitFileWriter
