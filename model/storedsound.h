#pragma once
// The stored sound format: 16-bit signed little-endian PCM, 48,000 Hz, two
// channels, behind a canonical 44-byte RIFF/WAVE header. Every sound that
// goes into a kit file, onto the module or out as an exported file has it.
//
//   offset  size  content
//        0     4  "RIFF"
//        4     4  data length + 36
//        8     8  "WAVEfmt "
//       16     4  16
//       20     2  format 1 (PCM)
//       22     2  channels 2
//       24     4  sample rate 48000
//       28     4  bytes per second 192000
//       32     2  block alignment 4
//       34     2  bits 16
//       36     4  "data"
//       40     4  data length
//       44        the samples, left then right

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace StoredSound {

constexpr int HeaderSize = 44;
// Raw sample data and output are copied through one buffer of this size.
constexpr int CopyBlockSize = 409600;
// The longest raw data whose lengths fit the header's 32-bit fields
// (data length + 36 must not wrap): 4 GiB - 37 bytes.
constexpr quint64 MaxDataLength = Q_UINT64_C(0xFFFFFFFF) - 36;

struct WaveParams {
    quint16 audioFormat = 1;
    quint32 sampleRate = 48000;
    quint16 channels = 2;
    quint8 bits = 16;
};

// Little-endian stores and the 4-character tags of the header.
void write16bit(char* arr, quint16 data);
void write32bit(char* arr, quint32 data);
// Each character as one Latin-1 byte, no terminator.
void writeFlag(char* arr, const QString& flag);

// Fills head[0..43] with the header for len data bytes.
void getWaveHead(char* head, const WaveParams& para, quint32 len);

enum class WriteResult {
    Ok,
    TooLarge,     // the raw data does not fit the header's lengths
    ReadFailed,   // the raw data ended before its size or could not be read
    WriteFailed,  // the output refused bytes
};

// Writes the header for rawSize bytes and then the rawSize bytes of raw (read
// from its current position) to out, in blocks of up to CopyBlockSize bytes, each
// written whole. Refuses rawSize above MaxDataLength before writing anything.
WriteResult writeStoredSound(QIODevice& raw, qint64 rawSize, QIODevice& out);

} // namespace StoredSound
