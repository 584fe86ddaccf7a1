#pragma once
// What the header of an uncompressed sound file says of its length, as
// the bytes the stored format (48,000 Hz, two channels, 16 bits; see
// model/storedsound.h) takes for that long: for a RIFF WAVE (also RF64 and
// BW64), a Sony Wave64 and an AIFF or AIFF-C file. The chunks are walked
// from the start wherever they lie, the walk bounded by a count of chunks
// and by the file's length, each size taken only as far as the file goes.
//
//   QFile in(path);
//   in.open(QIODevice::ReadOnly);
//   const qint64 bytes = SoundDuration::storedBytes(in);  // below 0: unknown

#include <QtGlobal>

class QIODevice;

namespace SoundDuration {

// Chunks looked at, at most, before a file is taken as not saying.
constexpr int MaxChunks = 1024;

// The stored format's bytes for the sound in `file` (a random-access device
// read from its start; its position is left anywhere); below 0 when it is
// none of these formats, its samples are compressed or its header does not
// say. A WAV whose data chunk the walk does not reach (or that claims more
// than the file holds, or nothing: one still being written) is taken by its
// whole length at its byte rate.
qint64 storedBytes(QIODevice& file);

} // namespace SoundDuration
