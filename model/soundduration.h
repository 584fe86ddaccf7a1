#pragma once
// What the header of an uncompressed sound file says of its length, as
// the bytes the stored format (48,000 Hz, two channels, 16 bits; see
// model/storedsound.h) takes for that long: for a RIFF WAVE (also RF64 and
// BW64), a Sony Wave64 and an AIFF or AIFF-C file (and, apart, what a FLAC
// stream's information claims). The chunks are walked
// from the start wherever they lie, the walk bounded by a count of chunks
// and by the file's length, each size taken only as far as the file goes.
//
//   QFile in(path);
//   in.open(QIODevice::ReadOnly);
//   const qint64 bytes = SoundDuration::storedBytes(in);  // below 0: unknown
//   const qint64 least = SoundDuration::leastStoredBytes(in);

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

namespace SoundDuration {

// Chunks looked at, at most, before a file is taken as not saying.
constexpr int MaxChunks = 1024;

// The stored format's bytes for the sound in `file` (a random-access device
// read from its start; its position is left anywhere); below 0 when it is
// none of these formats, its samples are compressed or its header does not
// say. A length counts only as far as the file holds sound data for it: a
// data chunk that claims more than the file holds after its start, or
// nothing (one still being written), by what the file holds; an AIFF's
// frames by its sound chunk's samples in the file. A WAV whose data chunk
// the walk does not reach is taken by its whole length at its byte rate, an
// AIFF whose sound chunk it does not reach by the frames its whole length
// could hold. A length past what a qint64 holds is its largest value.
qint64 storedBytes(QIODevice& file);

// The same, only where the sound data the file holds bounds the length
// (below 0 for the estimates from a file's whole length above): what the
// conversion surely makes at the least.
qint64 leastStoredBytes(QIODevice& file);

// Where a RIFF WAVE file (also RF64 and BW64) keeps its sound data, as the
// walk above finds it: its form and the size its header gives, the offset
// of the data chunk's 8-byte header and the size that header gives, and the
// data's bytes (as said, unless that is nothing or more than the file holds
// after the chunk's start: what it holds).
struct WaveData {
    QByteArray form;       // "RIFF", "RF64" or "BW64"; empty: none of these
    quint32 formSize = 0;  // the size in the form's header
    qint64 headerAt = -1;  // below 0: the walk reached no data chunk
    quint32 said = 0;
    qint64 bytes = -1;
};
WaveData waveData(QIODevice& file);

// The stored format's bytes for a FLAC stream by its stream information
// (its total samples and rate), counted only as far as the file's length
// can hold frames for (a frame holds at most 65,535 samples and takes at
// least 10 bytes); below 0 when it is no FLAC file or does not say. Never
// a sure length: its frames may hold fewer samples (damaged, cut off).
qint64 flacStoredBytes(QIODevice& file);

// What the header of a sound file claims of its samples.
enum class Samples {
    Unsaid,  // no header here says: another format, compressed samples, no length given
    TooFew,  // none, or fewer than LeastFrames
    Some,
};

// The fewest frames a header must claim, both at its own rate and in the
// stored format, for ffmpeg to write any samples of them: its resampler
// writes nothing of up to 21 frames from below 48,000 Hz, nor of a source
// above it that makes up to 22 frames of the stored format (up to 44
// frames at 96,000 Hz).
constexpr quint64 LeastFrames = 64;

// What the header of the sound in `file` claims, whatever the file holds
// after it (a file cut short claims what it lacks): the data chunk's size
// of a WAV (RF64 and BW64 by their "ds64" chunk) or a Wave64 file (where
// that is nothing, what the file holds after the chunk's start), the frame
// count of an AIFF or AIFF-C file's common chunk, the total samples in a
// FLAC stream's information. Unsaid for a WAV whose data chunk the walk
// does not reach, a FLAC stream that does not give its total, and any
// other file.
Samples samplesSaid(QIODevice& file);

} // namespace SoundDuration
