/*
 * Ties sound addresses to the registry of opened kit files. prepareRecord builds each record's
 * address map from the sound table read when the file was opened. resolve and soundSource turn an
 * address into a record index and a table position, and then into that entry's offset, length and
 * start cluster. verifyOnDisk reopens the file before its data is copied. The remaining functions
 * work on every kit and sound list by kit-file path: they list the files in use, detach layers and
 * drop list entries or records of one file, always matching paths with SoundAddress::samePath.
 */
#include "kitfileregistry.h"

#include "kitsoundslots.h"
#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace KitFileRegistry {

namespace {

// The wave number written into a detached layer, next to its emptied file and name.
constexpr quint16 NO_SOUND = 0xFFFF;

// True only for a non-empty text that parses as an address whose kit-file part is the same path as
// kitFile. A plain sample path is not an address and gives false, so sounds still waiting for
// conversion are never detached or removed here.
bool namesSoundOf(const QString& file, const QString& kitFile)
{
    SoundAddress::Parts parts;
    return !file.isEmpty() && SoundAddress::parse(file, &parts) && SoundAddress::samePath(parts.kitFile, kitFile);
}

} // namespace

bool prepareRecord(READ_RVKD_FILE& record)
{
    SoundAddressMap::Kind kind;
    if (record.flag == 0)
        kind = SoundAddressMap::Kind::Bin;
    else if (record.flag == 2)
        kind = SoundAddressMap::Kind::KitIni;
    else {
        // The old map is cleared, so a record of an unknown kind resolves no address at all.
        record.addresses.clear();
        return false;
    }
    // build fails when address numbers would collide; the caller then refuses the file.
    return record.addresses.build(kind, record.info.soundChunk.soundIndex, record.info.soundChunk.soundCount);
}

QString addressOf(const READ_RVKD_FILE& record, int position)
{
    // A position outside the table gives a negative number and so an empty address rather than a
    // made-up one.
    const int number = record.addresses.numberAt(position);
    return number < 0 ? QString() : SoundAddress::make(record.file, number);
}

int indexOf(const QVector<READ_RVKD_FILE>& files, const QString& kitFile)
{
    // A linear scan where the first match wins: with two records of one path, the earlier record
    // is used.
    for (int i = 0; i < files.size(); ++i) {
        if (SoundAddress::samePath(files.at(i).file, kitFile))
            return i;
    }
    return -1;
}

Location resolve(const QVector<READ_RVKD_FILE>& files, const QString& address)
{
    Location where;
    SoundAddress::Parts parts;
    if (!SoundAddress::parse(address, &parts))
        return where;
    where.record = indexOf(files, parts.kitFile);
    // The position is looked up only for an open file; otherwise it stays -1.
    if (where.record >= 0)
        where.position = files.at(where.record).addresses.positionOf(parts.number);
    return where;
}

SourceCheck soundSource(const QVector<READ_RVKD_FILE>& files, const QString& address, SoundSource* out)
{
    const Location where = resolve(files, address);
    if (where.record < 0)
        return SourceCheck::NotOpen;
    const READ_RVKD_FILE& record = files.at(where.record);
    // At most WAVE_MAX_COUNT1 entries count even when the stored count is larger; a position
    // beyond that, or a table that was never read (null soundIndex), is NoSuchSound.
    const int count = qMin<int>(record.info.soundChunk.soundCount, KitModel::WAVE_MAX_COUNT1);
    if (where.position < 0 || where.position >= count || !record.info.soundChunk.soundIndex)
        return SourceCheck::NoSuchSound;
    if (out) {
        const P_SOUND_INDEX& e = record.info.soundChunk.soundIndex[where.position];
        out->record = where.record;
        out->position = where.position;
        out->kitFile = record.file;
        out->offset = e.wave_start;
        out->length = e.wave_length;
        out->startCluster = e.start_cluster;
        // Only a BIN (flag 0) has metronome sounds, and its address map tells which positions hold
        // them.
        out->metronome = record.flag == 0 && record.addresses.isMetronome(where.position);
    }
    return SourceCheck::Ok;
}

SourceCheck verifyOnDisk(const READ_RVKD_FILE& record, int position)
{
    // The cheap checks come first (presence, then size against fileTotalLength), then opening,
    // then the stored count, and the entry name last.
    const QFileInfo info(record.file);
    if (!info.exists() || !info.isFile())
        return SourceCheck::Missing;
    if (quint64(info.size()) != record.fileTotalLength)
        return SourceCheck::Modified;
    QFile file(record.file);
    if (!RegularFile::openForReading(file))
        return SourceCheck::CannotOpen;
    // The quick readers of the codec take the layout from the file kind: the
    // BIN's index (0) or the kit INI's (2).
    const int layout = record.flag == 0 ? 0 : 2;
    const auto reader = std::make_unique<percussionpadfile>();
    // The count is read afresh from the file and must equal waveCount as recorded at opening.
    if (reader->judgeWaveTotalNumber(&file, layout) != record.waveCount)
        return SourceCheck::CountDiffers;
    const int count = qMin<int>(record.info.soundChunk.soundCount, KitModel::WAVE_MAX_COUNT1);
    if (position < 0 || position >= count || !record.info.soundChunk.soundIndex)
        return SourceCheck::NoSuchSound;
    const P_SOUND_INDEX& e = record.info.soundChunk.soundIndex[position];
    // Both sides decoded alike, so that only the bytes count.
    const QString stored = percussionpadfile::charArray2String(reinterpret_cast<const quint8*>(e.wave_name),
                                                               sizeof e.wave_name);
    if (reader->judgeWaveName(&file, position, layout) != stored)
        return SourceCheck::NameDiffers;
    return SourceCheck::Ok;
}

int removeRecords(QVector<READ_RVKD_FILE>& files, const QString& kitFile)
{
    int removed = 0;
    // The walk runs backwards, so removing an element never skips the one after it.
    for (int i = files.size() - 1; i >= 0; --i) {
        if (SoundAddress::samePath(files.at(i).file, kitFile)) {
            files.remove(i);
            ++removed;
        }
    }
    return removed;
}

bool findRvkdFile(const QString& fileName, const QStringList& fileList)
{
    // An exact, case-sensitive match: paths that differ only in case count as two files.
    return fileList.contains(fileName, Qt::CaseSensitive);
}

QStringList kitFilesInUse(const QVector<soundKit>& kits)
{
    QStringList out;
    auto take = [&out](const QString& file) {
        // kitFileOf gives an empty text for a file that is no address, so plain sample paths are
        // never listed.
        const QString kitFile = SoundAddress::kitFileOf(file);
        if (!kitFile.isEmpty() && !findRvkdFile(kitFile, out))
            out << kitFile;
    };
    // Every kit's inputs first (without layer B of the foot switches), then
    // every kit's hi-hat sounds.
    for (const soundKit& kit : kits) {
        KitModel::forEachPadSlot(kit, [&take](const KitModel::ConstSoundSlot& l) {
            // Layer A of every input is taken; layer B only where hasLayerB holds for the input
            // number.
            if (l.kind == KitModel::LayerKind::PadA || KitModel::hasLayerB(l.number))
                take(*l.file);
        });
    }
    for (const soundKit& kit : kits)
        KitModel::forEachHiHatSlot(kit, [&take](const KitModel::ConstSoundSlot& l) { take(*l.file); });
    return out;
}

int detachKitFile(QVector<soundKit>& kits, const QString& kitFile)
{
    int detached = 0;
    for (soundKit& kit : kits) {
        // Each matching layer is cleared and counted once, hi-hat sounds before pad layers.
        KitModel::forEachSoundSlot(kit, KitModel::SlotOrder::HiHatFirst, [&](const KitModel::SoundSlot& layer) {
            if (namesSoundOf(*layer.file, kitFile)) {
                layer.file->clear();
                layer.name->clear();
                *layer.waveNo = NO_SOUND;
                ++detached;
            }
        });
    }
    return detached;
}

int removeSoundsOfFile(QVector<SOUND_INDEX>& sounds, const QString& kitFile)
{
    const int before = sounds.size();
    // Erase-remove keeps the remaining sounds in their order; the return is the size difference.
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(),
                                [&kitFile](const SOUND_INDEX& s) { return namesSoundOf(s.file, kitFile); }),
                 sounds.end());
    return before - sounds.size();
}

} // namespace KitFileRegistry
