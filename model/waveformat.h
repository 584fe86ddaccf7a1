#pragma once
// The format line of a sound ("16bit/48000Hz/Stereo"), read from the RIFF
// header of a WAV file or of a sound stored inside a kit file.

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace KitModel {

struct WaveFormat {
    enum Status {
        Ok,        // the "fmt " chunk was found and read
        NotRiff,   // the data does not begin with "RIFF" (an MP3, a short file)
        NoFormat,  // RIFF, but no complete "fmt " chunk
        OpenFailed // the file could not be opened
    };
    Status status = NotRiff;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
};

// Chunks looked at before the reader gives up on a RIFF file.
constexpr int WAVE_CHUNK_SCAN_MAX = 1024;

// Reads the format of the WAV data in [start, start + length) of a
// random-access device (length -1: up to the device's end; a window beyond
// the end is cut to it). The chunks after "WAVE" are walked by their sizes,
// so an "fmt " chunk after LIST or other chunks is found; when the walk
// fails (broken sizes), the 4-byte words from offset 4 to 124 are searched
// for the "fmt " tag as the module's own reader does. Nothing outside the
// window is read.
WaveFormat readWaveFormat(QIODevice* device, qint64 start = 0, qint64 length = -1);

// The same for a file on disk.
WaveFormat readWaveFormat(const QString& path);

// "16bit/48000Hz/Stereo": bits per sample, "bit/", sample rate, "Hz/" and
// "Mono" or "Stereo" (nothing for other channel counts). Empty unless the
// format was read.
QString waveFormatText(const WaveFormat& format);

} // namespace KitModel
