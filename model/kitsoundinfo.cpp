/*
 * Checks that a sound in an opened kit file still matches what was read, then reads the wave
 * format inside the sound's own bytes. The address goes through KitFileRegistry::resolve to a
 * record and a table position. The file on disk is then compared by size, by total sound count and
 * by the name at that position, using one shared codec reader. Only after those checks does
 * readWaveFormat parse the window that the table entry gives. Each failed step returns at once
 * with its own status.
 */
#include "kitsoundinfo.h"

#include "kitfileregistry.h"
#include "regularfile.h"

#include <QFile>

#include <memory>

namespace KitModel {

namespace {

// The codec's readers of a kit file's sound chunk; they keep no state.
percussionpadfile& chunkReader()
{
    // Built once on first use and kept for the rest of the program, so every call reuses the same
    // reader.
    static const std::unique_ptr<percussionpadfile> reader = std::make_unique<percussionpadfile>();
    return *reader;
}

} // namespace

KitSoundInfo describeKitSound(const QVector<READ_RVKD_FILE>& files, const QString& address)
{
    KitSoundInfo info;
    if (!SoundAddress::isAddress(address))
        return info;
    const KitFileRegistry::Location where = KitFileRegistry::resolve(files, address);
    if (where.record < 0) {
        info.status = KitSoundInfo::FileNotOpen;
        return info;
    }
    const READ_RVKD_FILE& record = files.at(where.record);
    info.kitFile = record.file;

    QFile file(record.file);
    if (!file.exists() || quint64(file.size()) != record.fileTotalLength) {
        info.status = KitSoundInfo::FileChanged;
        return info;
    }
    if (!RegularFile::openForReading(file)) {
        info.status = KitSoundInfo::OpenFailed;
        return info;
    }

    const FILE_SOUND_CHUNK& chunk = record.info.soundChunk;
    // Any nonzero flag reads the file as codec type 1, and zero reads it as type 0.
    const int type = record.flag == 0 ? 0 : 1;
    const int position = where.position;
    // The table bounds come first, so the codec reads and the lookup of soundIndex[position]
    // happen only for a position inside the table. The name check compares the entry's 20-byte
    // wave_name with the name the codec reads from the file now.
    if (position < 0 || !chunk.soundIndex || position >= int(chunk.soundCount) || position >= WAVE_MAX_COUNT1
        || chunkReader().judgeWaveTotalNumber(&file, type) != record.waveCount
        || chunkReader().judgeWaveName(&file, position, type)
               != percussionpadfile::charArray2String(
                   reinterpret_cast<const quint8*>(chunk.soundIndex[position].wave_name), 20)) {
        info.status = KitSoundInfo::SoundMissing;
        return info;
    }

    const P_SOUND_INDEX& entry = chunk.soundIndex[position];
    info.format = readWaveFormat(&file, entry.wave_start, entry.wave_length);
    switch (info.format.status) {
    case WaveFormat::Ok:
        info.status = KitSoundInfo::Ok;
        break;
    case WaveFormat::NoFormat:
        info.status = KitSoundInfo::NoFormat;
        break;
    // Every other format status, not only a missing RIFF tag, is reported as NotRiff.
    default:
        info.status = KitSoundInfo::NotRiff;
        break;
    }
    return info;
}

} // namespace KitModel
