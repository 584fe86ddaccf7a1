/*
 * Writes a sine tone as a complete WAV file. The samples are built first into a little-endian
 * buffer, then a 44-byte RIFF header is sized from that buffer, and the header and the samples are
 * written in that order.
 */
#pragma once
// A mono 16-bit 44.1 kHz WAV of a sine tone: the audio file the conversion
// benchmarks hand to ffmpeg.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstring>

inline bool writeTone(const QString& path, int frames, double hz)
{
    QByteArray data(2 * frames, '\0');
    for (int i = 0; i < frames; ++i) {
        // The amplitude of 10000 stays inside the qint16 range; for example, hz 441 at i 25 gives
        // a phase of π/2 and a sample of 10000.
        const qint16 v = qint16(std::lround(10000.0 * std::sin(2.0 * M_PI * hz * i / 44100.0)));
        // The low byte comes first, because WAV samples are little-endian.
        data[2 * i] = char(v & 0xFF);
        data[2 * i + 1] = char((v >> 8) & 0xFF);
    }
    uchar h[44] = {};
    memcpy(h, "RIFF", 4);
    // The RIFF size counts every byte after the first 8: the 36 header bytes that follow, plus the
    // data.
    qToLittleEndian<quint32>(quint32(36 + data.size()), h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(1, h + 22);
    qToLittleEndian<quint32>(44100, h + 24);
    // The byte rate is 44100 frames times 2 bytes per frame.
    qToLittleEndian<quint32>(88200, h + 28);
    qToLittleEndian<quint16>(2, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(data.size()), h + 40);
    QFile f(path);
    // False when the open or either write fails.
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(h), 44) == 44
        && f.write(data) == data.size();
}
