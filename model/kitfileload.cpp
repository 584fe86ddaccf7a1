/*
 * Loads a percussion pad's BIN, kit INI and global INI files into a KitDocumentData, and keeps the
 * record of which kit INI files back which kit numbers. A load opens the file and lets the
 * percussionpadfile codec read its chunks. It then lists the sounds, checking that each ordinary
 * sound starts with a RIFF tag, and only then takes the kits. The order matters because kit slots
 * look up their sound names and files in the lists the sound step fills: waveAttrList by wave
 * number for a BIN, waveLoadKitAttrList by address for a kit INI. A BIN replaces the document's
 * sounds and every kit slot. A kit INI fills one slot and numbers its sounds on from those already
 * loaded. Failures come back as a status in the returned struct.
 */
#include "kitfileload.h"

#include "filekindscope.h"
#include "kitdefaults.h"
#include "kiteffects.h"
#include "kitfileregistry.h"
#include "kitsoundslots.h"
#include "namecodec.h"
#include "namerules.h"
#include "regularfile.h"
#include "saverules.h"
#include "soundaddress.h"
#include "soundlistrules.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <memory>

namespace KitFileLoad {

namespace {

using KitModel::KIT_PAD_SETTING;
using KitModel::PEDAL_SETTING;
using KitModel::soundKit;

constexpr quint16 NO_SOUND = 0xFFFF;
constexpr quint32 RIFF = 0x46464952;  // "RIFF", little-endian
constexpr quint8 EFFECT_NUMBER_10 = 10;
constexpr quint8 EFFECT_NUMBER_ABSENT = 255;

using SoundListRules::recordName;

// Stores a repaired name in a list record's 16-byte field. False when the
// name could not be stored as it is and its fallback took its place.
bool storeName(SOUND_INDEX& s, const QString& name, int number)
{
    // The name is cut to the field's length first, and isStorable is asked about the cut name, so
    // a name that only loses its tail still counts as stored.
    const QString cut = name.left(KitModel::SOUND_NAME_LENGTH_MAX);
    KitModel::str2CharArray(cut, s.wave_name, KitModel::SOUND_NAME_LENGTH_MAX, NameRules::soundFallbackName(number));
    return NameCodec::isStorable(cut);
}

// A list record of a table entry; the name and the file are the caller's.
SOUND_INDEX recordOf(const P_SOUND_INDEX& e)
{
    // The name and file fields are left unset here; each caller fills them.
    SOUND_INDEX s;
    s.wave_No = e.wave_No;
    s.wave_lock = e.wave_lock;
    s.start_cluster = e.start_cluster;
    s.wave_length = e.wave_length;
    s.wave_start = e.wave_start;
    s.wave_end = e.wave_end;
    // The data lies in the kit file itself.
    s.offset = e.wave_start;
    s.size = e.wave_length;
    return s;
}

// The RIFF tag at the start of a sound's data, read through one open file.
class RiffCheck
{
public:
    explicit RiffCheck(const QString& path) : m_file(path) {}
    bool open() { return RegularFile::openForReading(m_file, QIODevice::Unbuffered); }
    bool isWave(const P_SOUND_INDEX& e)
    {
        // Data shorter than four bytes cannot hold the tag, so it counts as not a wave. Reads go
        // through the file that open() opened, so open() must succeed first.
        if (e.wave_length < 4 || !m_file.seek(e.wave_start))
            return false;
        uchar tag[4];
        if (m_file.read(reinterpret_cast<char*>(tag), 4) != 4)
            return false;
        // The tag is combined low byte first so that it compares with RIFF in the order the file
        // stores the bytes.
        const quint32 v = quint32(tag[0]) | (quint32(tag[1]) << 8) | (quint32(tag[2]) << 16) | (quint32(tag[3]) << 24);
        return v == RIFF;
    }

private:
    QFile m_file;
};

quint8 shownEffectNumber(quint8 stored)
{
    // Stored values 10 and 255 both show as 0, and every other value passes through unchanged: a
    // stored 3 shows as 3.
    return (stored == EFFECT_NUMBER_10 || stored == EFFECT_NUMBER_ABSENT) ? quint8(0) : stored;
}

// The records the kit editor keeps beside kit k, made when missing.
void ensureKitRecords(KitDocumentData& doc, int k)
{
    // A list of the wrong size, an empty one included, is replaced by GROUP_COUNT default groups,
    // so the indexed group writes in takeKitValues land in a full list.
    if (doc.kitLinkList[k].size() != LinkGroups::GROUP_COUNT)
        doc.kitLinkList[k] = QVector<LinkGroups::LINK_GROUP>(LinkGroups::GROUP_COUNT);
    const KitEffects::EffectMemory defaults = KitEffects::EffectMemory::defaults();
    // Each of the three effect memories is reset to its defaults only when its size is wrong; a
    // list of the right size keeps its values.
    for (int e = 0; e < 3; ++e) {
        QVector<KitEffects::KIT_EFFECT>& list = doc.effectList(e)[k];
        if (list.size() != KitEffects::KIT_EFFECT_TYPES)
            list = defaults.kitEffect[e];
    }
    if (doc.kitEffectList4[k].size() != KitEffects::ACTIVE_FX_TYPES)
        doc.kitEffectList4[k] = defaults.activeFx;
    // The name lists only ever grow here, so writing kitNameList[k] for any k below KIT_MAX_COUNT
    // stays in range.
    if (doc.kitNameList.size() < KitModel::KIT_MAX_COUNT)
        doc.kitNameList.resize(KitModel::KIT_MAX_COUNT);
    if (doc.kitChainNameList.size() < KitModel::KIT_MAX_COUNT)
        doc.kitChainNameList.resize(KitModel::KIT_MAX_COUNT);
}

// Base, pedal and input values of a file's kit record (names and sounds
// aside), the effect memories and the link groups of kit slot k.
void takeKitValues(const P_KIT_BASE_PARA& base, const P_PEDAL_SETTING& pedal,
                   const P_KIT_PAD_SETTING (&pads)[KitModel::PAD_NUM_MAX], int k, soundKit& kit,
                   KitDocumentData& doc)
{
    // The base record's reserved bytes, the pedal's and the inputs' stay the
    // kit's own.
    quint8 reserved[sizeof kit.reserved];
    // Assigning through the base-class reference would also overwrite the reserved bytes, so they
    // are saved first and put back afterwards.
    std::memcpy(reserved, kit.reserved, sizeof reserved);
    static_cast<P_KIT_BASE_VALUES&>(kit) = base;
    std::memcpy(kit.reserved, reserved, sizeof reserved);
    // kit_no always becomes the slot index k, whatever number the file's record carries.
    kit.kit_no = quint8(k);
    kit.effect1_no = shownEffectNumber(base.effect1_no);
    kit.effect2_no = shownEffectNumber(base.effect2_no);
    kit.effect3_no = shownEffectNumber(base.effect3_no);

    quint8 pedalReserved[sizeof pedal.reserved];
    std::memcpy(pedalReserved, kit.pedalChunk.reserved, sizeof pedalReserved);
    static_cast<P_PEDAL_SETTING&>(kit.pedalChunk) = pedal;
    std::memcpy(kit.pedalChunk.reserved, pedalReserved, sizeof pedalReserved);
    kit.pedalChunk.active_no = shownEffectNumber(pedal.active_no);

    for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j) {
        KIT_PAD_SETTING& pad = kit.kpadChunk[j];
        quint8 padReserved[sizeof pad.reserved];
        std::memcpy(padReserved, pad.reserved, sizeof padReserved);
        static_cast<P_KIT_PAD_SETTING&>(pad) = pads[j];
        std::memcpy(pad.reserved, padReserved, sizeof padReserved);
    }

    // This runs before the indexed writes below, so the link and effect lists have their full
    // sizes when they are indexed.
    ensureKitRecords(doc, k);
    QVector<LinkGroups::LINK_GROUP>& links = doc.kitLinkList[k];
    // Group 0 comes from the base record; groups 1 to 4 come from the pedal record.
    links[0] = {base.pad_link1, base.pad_link2};
    links[1] = {pedal.pad_link2_1, pedal.pad_link2_2};
    links[2] = {pedal.pad_link3_1, pedal.pad_link3_2};
    links[3] = {pedal.pad_link4_1, pedal.pad_link4_2};
    links[4] = {pedal.pad_link5_1, pedal.pad_link5_2};

    // Each effect's controls go to the memory entry of its type; a type
    // whose entry lies outside the memory changes no entry.
    const quint8 types[3] = {base.kit_effect1, base.kit_effect2, base.kit_effect3};
    const KitEffects::KIT_EFFECT controls[3] = {{base.effect1_ctrl1, base.effect1_ctrl2, base.effect1_ctrl3},
                                                {base.effect2_ctrl1, base.effect2_ctrl2, base.effect2_ctrl3},
                                                {base.effect3_ctrl1, base.effect3_ctrl2, base.effect3_ctrl3}};
    for (int e = 0; e < 3; ++e) {
        QVector<KitEffects::KIT_EFFECT>& memory = doc.effectList(e)[k];
        const int position = KitEffects::kitEffectMemoryPosition(types[e]);
        if (position >= 0 && position < memory.size())
            memory[position] = controls[e];
    }
    QVector<KitEffects::KIT_EFFECT>& active = doc.kitEffectList4[k];
    // An active_fx at or beyond the list's size writes nothing.
    if (pedal.active_fx < active.size())
        active[pedal.active_fx] = {pedal.active_effectCtrl1, pedal.active_effectCtrl2, pedal.active_effectCtrl3};
}

void takeName(soundKit& kit, const P_KIT_BASE_PARA& base, int k, KitDocumentData& doc, QVector<int>& renamed)
{
    // Kit numbers reported to the caller are one-based: slot 0 is kit 1.
    const int number = k + 1;
    const NameRules::Repair name = NameRules::repairKitName(
        KitModel::charArray2String(base.kit_name, sizeof base.kit_name), number);
    // A number is added only once, even if the same kit is named again during one load.
    if (name.renamed && !renamed.contains(number))
        renamed.append(number);
    kit.kit_name = name.name;
    // The kit, the name list and the chain name list all receive the same repaired name.
    doc.kitNameList[k] = name.name;
    doc.kitChainNameList[k] = name.name;
}

void padListOf(const soundKit& kit, QVector<KIT_PAD_SETTING>& list)
{
    // The kit's fixed pad array is copied into the panel's own vector, so later changes to the kit
    // do not reach this list.
    list = QVector<KIT_PAD_SETTING>(std::begin(kit.kpadChunk), std::end(kit.kpadChunk));
}

// Detaches the layers of the pad panel's copy of a kit's inputs.
void detachPadList(QVector<KIT_PAD_SETTING>& pads, const QString& kitFile)
{
    auto detach = [&kitFile](const KitModel::SoundSlot& l) {
        // Only a non-empty address whose kit file is kitFile is detached: file and name are
        // cleared and the wave number becomes NO_SOUND.
        if (!l.file->isEmpty() && SoundAddress::samePath(SoundAddress::kitFileOf(*l.file), kitFile)) {
            l.file->clear();
            l.name->clear();
            *l.waveNo = NO_SOUND;
        }
    };
    // Both layers of every input, PadA and PadB, are checked.
    for (int j = 0; j < pads.size(); ++j) {
        detach(KitModel::soundSlot(pads[j], KitModel::LayerKind::PadA, j));
        detach(KitModel::soundSlot(pads[j], KitModel::LayerKind::PadB, j));
    }
}

int ordinaryCount(const FILE_SOUND_CHUNK& chunk)
{
    int n = 0;
    for (int i = 0; i < chunk.soundCount; ++i) {
        // Only entries numbered up to and including WAVE_MAX_COUNT are counted; listBinSounds sets
        // the higher numbers aside as metronome sounds.
        if (chunk.soundIndex[i].wave_No <= KitModel::WAVE_MAX_COUNT)
            ++n;
    }
    return n;
}

// Wave numbers 10000 to 65534 of a BIN's table.
int metronomeNumberCount(const FILE_SOUND_CHUNK& chunk)
{
    int n = 0;
    for (int i = 0; i < chunk.soundCount; ++i) {
        const quint16 w = chunk.soundIndex[i].wave_No;
        // NO_SOUND lies above METRONOME_BASE, so it is excluded by name.
        if (w >= SoundAddress::METRONOME_BASE && w != NO_SOUND)
            ++n;
    }
    return n;
}

} // namespace

// ---- looking at a file --------------------------------------------------------------

FileType fileType(const QString& path)
{
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return FileType::Unreadable;
    const auto codec = std::make_unique<percussionpadfile>();
    // The type is judged by the codec from the file's content, not from its name.
    const quint32 type = codec->judgeFileType(&file);
    if (type == 255 || type == 257)
        return FileType::Bin;
    if (type == 0x45444E49)  // "INDE"
        return FileType::KitIni;
    if (type == 0x424F4C47)  // "GLOB"
        return FileType::GlobalIni;
    return FileType::Unknown;
}

Brand brand(const QString& path, FileType type)
{
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return Brand::Unreadable;
    // The brand tag sits at a different offset in a BIN than in an INI. A file too short to hold
    // all six bytes counts as Unreadable, not Foreign.
    const int at = type == FileType::Bin ? 18 : 10;
    const QByteArray head = file.read(at + 6);
    if (head.size() < at + 6)
        return Brand::Unreadable;
    return head.mid(at, 6) == "ZELTOR" ? Brand::Zeltor : Brand::Foreign;
}

int storedKitNumber(QIODevice* file)
{
    // The index (32 bytes), then the SKIT header (12 bytes) and the name
    // field (13 bytes) of the one kit record: the kit number is byte 57. The
    // SKIT size tells a kit INI of the current or the older base record.
    if (!file || !file->isOpen() || file->isSequential() || !file->seek(0))
        return -1;
    const QByteArray head = file->read(64);
    if (head.size() < 64)
        return -1;
    // Bytes 36 and 37 are read low byte first. Any size other than the two accepted ones yields
    // -1.
    const quint16 skitSize = quint16(quint8(head.at(36)) | (quint8(head.at(37)) << 8));
    if (skitSize != percussionpadfile::SKIT_HEADER_SIZE + percussionpadfile::KIT_RECORD_SIZE
        && skitSize != percussionpadfile::SKIT_HEADER_SIZE + percussionpadfile::OLD_KIT_RECORD_SIZE)
        return -1;
    // The raw stored number is returned. Callers compare it with OUTDATED_KIT_NUMBER before
    // kitNumberOf turns it into a kit number.
    return quint8(head.at(57));
}

int storedKitNumber(const QString& path)
{
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return -1;
    return storedKitNumber(&file);
}

int kitNumberOf(int stored)
{
    const int slot = KitModel::kitSlotFromNumber(stored);
    // Gives -1 when the stored number maps to no slot; otherwise the one-based kit number.
    return slot < 0 ? -1 : slot + 1;
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    // -1 tells a missing path apart from an empty file.
    return info.exists() ? info.size() : -1;
}

// ---- the record of kit INIs ---------------------------------------------------------------

RecordUpdate updateRecord(KitIniRecord& record, const QString& file, int kitNumber, QStringList* vanished)
{
    // The walk runs backwards, so remove(i) never shifts an entry that is still to be visited.
    for (int i = record.files.size() - 1; i >= 0; --i) {
        const QString recorded = record.files.at(i);
        QFile f(recorded);
        if (recorded.isEmpty() || !RegularFile::openForReading(f)) {
            // A file that exists but cannot be opened stays in the record and is skipped. Only
            // empty or missing entries are dropped, and only non-empty ones are reported in
            // vanished.
            if (recorded.isEmpty() || !QFileInfo::exists(recorded)) {
                if (vanished && !recorded.isEmpty())
                    vanished->append(recorded);
                record.files.remove(i);
                // kitNumbers may be shorter than files, so each index is checked before use.
                if (i < record.kitNumbers.size())
                    record.kitNumbers.remove(i);
            }
            continue;
        }
        const int stored = storedKitNumber(&f);
        if (stored == OUTDATED_KIT_NUMBER)
            return RecordUpdate::Outdated;
        if (kitNumberOf(stored) == kitNumber) {
            // The entry nearest the end that holds the same kit number takes the new path; no
            // entry is added.
            record.files[i] = file;
            if (i < record.kitNumbers.size())
                record.kitNumbers[i] = kitNumber;
            return RecordUpdate::Ok;
        }
    }
    record.files.append(file);
    // kitNumbers is first sized to match the files before the append, zero-padded or cut, so the
    // new number lines up with the new file. With four files after the append, it is resized to 3,
    // then 4 after its own append.
    record.kitNumbers.resize(record.files.size() - 1);
    record.kitNumbers.append(kitNumber);
    return RecordUpdate::Ok;
}

RecordOrder orderRecord(const KitIniRecord& record)
{
    struct Entry {
        QString file;
        int kit;
    };
    QVector<Entry> entries;
    RecordOrder order;
    for (const QString& file : record.files) {
        const int stored = storedKitNumber(file);
        if (stored == OUTDATED_KIT_NUMBER) {
            order.outdated = true;
            // An outdated result carries only the flag; its file list stays empty.
            return order;
        }
        const int kit = kitNumberOf(stored);
        // A file that names no kit gets KIT_MAX_COUNT + 1, so it sorts after every real kit. The
        // stable sort keeps record order among equal numbers.
        entries.append({file, kit < 0 ? KitModel::KIT_MAX_COUNT + 1 : kit});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.kit < b.kit; });
    for (const Entry& e : entries) {
        order.files.append(e.file);
        order.kitNumbers.append(e.kit > KitModel::KIT_MAX_COUNT ? -1 : e.kit);
    }
    return order;
}

// ---- sounds -----------------------------------------------------------------------------

BinSounds listBinSounds(READ_RVKD_FILE& record, KitDocumentData& doc)
{
    BinSounds out;
    FILE_SOUND_CHUNK& chunk = record.info.soundChunk;
    // At most WAVE_MAX_COUNT1 entries are listed, even if the table claims more.
    const int n = std::min<int>(chunk.soundCount, KitModel::WAVE_MAX_COUNT1);
    doc.clickFlag = false;
    doc.clickList.clear();

    // The file is opened lazily, at the first ordinary sound; a BIN holding only metronome sounds
    // never opens it.
    RiffCheck riff(record.file);
    bool opened = false;
    // On failure every list this load fills is emptied, so the document holds no partial sound
    // set.
    auto fail = [&](SoundProblem::Kind kind) {
        out.problem.kind = kind;
        doc.clickFlag = false;
        doc.waveAttrList.clear();
        doc.waveLoadKitAttrList.clear();
        doc.clickSetList.clear();
        doc.clickList.clear();
        return out;
    };

    doc.waveAttrList.reserve(n);
    doc.waveLoadKitAttrList.reserve(n);
    for (int i = 0; i < n; ++i) {
        P_SOUND_INDEX& e = chunk.soundIndex[i];
        const NameRules::Repair name = NameRules::repairSoundName(
            KitModel::charArray2String(e.wave_name, sizeof e.wave_name));
        const QString address = KitFileRegistry::addressOf(record, i);
        e.fileName = address;
        SOUND_INDEX s = recordOf(e);
        s.file = address;
        // The fallback name is numbered wave_No + 1.
        const bool stored = storeName(s, name.name, int(e.wave_No) + 1);
        const bool renamed = name.renamed || !stored;

        if (e.wave_No > KitModel::WAVE_MAX_COUNT) {
            doc.clickSetList.append(s);
            // clickFlag becomes true when the CLICK_WAVE_COUNT-th metronome sound arrives and
            // stays true after that.
            if (doc.clickSetList.size() == KitModel::CLICK_WAVE_COUNT)
                doc.clickFlag = true;
            KitModel::SOUND_LIST_INFO info;
            info.name = recordName(s);
            info.file = address;
            info.offset = e.wave_start;
            info.size = e.wave_length;
            doc.clickList.append(info);
            ++out.metronomeSounds;
        } else {
            if (!opened) {
                if (!riff.open())
                    return fail(SoundProblem::CannotOpen);
                opened = true;
            }
            if (!riff.isWave(e))
                return fail(SoundProblem::NotWave);
            doc.waveAttrList.append(s);
            // The kit-load copy is numbered one higher: wave 0 appears as 0 in waveAttrList and as
            // 1 in waveLoadKitAttrList.
            s.wave_No = quint16(s.wave_No + 1);
            doc.waveLoadKitAttrList.append(s);
        }
        if (renamed)
            out.renamed.append(int(e.wave_No) + 1);
    }
    return out;
}

KitIniSounds listKitIniSounds(READ_RVKD_FILE& record, KitDocumentData& doc)
{
    KitIniSounds out;
    FILE_SOUND_CHUNK& chunk = record.info.soundChunk;
    const int n = std::min<int>(chunk.soundCount, KitModel::WAVE_MAX_COUNT1);
    // New sounds are numbered after the last loaded one. If that one has wave_No 12, the first
    // sound at place 0 gets m 12 and is stored as 13.
    const int base = doc.waveLoadKitAttrList.isEmpty() ? 0 : doc.waveLoadKitAttrList.last().wave_No;

    auto fail = [&](SoundProblem::Kind kind) {
        out.problem.kind = kind;
        // Only the entries of this file are removed; sounds of earlier kit INIs stay.
        KitFileRegistry::removeSoundsOfFile(doc.waveLoadKitAttrList, record.file);
        return out;
    };

    RiffCheck riff(record.file);
    // The file is opened once, up front, and only when there is a sound to check.
    if (n > 0 && !riff.open())
        return fail(SoundProblem::CannotOpen);
    for (int i = 0; i < n; ++i) {
        P_SOUND_INDEX& e = chunk.soundIndex[i];
        // A kit INI numbers its sounds 1, 2, 3, ... (read as 0, 1, 2, ...);
        // a number that names no place of the table counts by position.
        const int own = e.wave_No < n ? int(e.wave_No) : i;
        const int m = base + own;
        const NameRules::Repair name = NameRules::repairSoundName(
            NameRules::stripWavExtension(KitModel::charArray2String(e.wave_name, sizeof e.wave_name)));
        const QString address = KitFileRegistry::addressOf(record, i);
        e.fileName = address;
        SOUND_INDEX s = recordOf(e);
        s.file = address;
        const bool stored = storeName(s, name.name, m + 1);
        if (name.renamed || !stored)
            out.renamed.append(m + 1);
        if (!riff.isWave(e))
            return fail(SoundProblem::NotWave);
        s.wave_No = quint16(m + 1);
        doc.waveLoadKitAttrList.append(s);
    }
    return out;
}

// ---- kits -----------------------------------------------------------------------------------

QVector<int> takeBinKits(const FILE_KIT_CHUNK& chunk, KitDocumentData& doc)
{
    QVector<int> renamed;
    // If any of the three arrays is missing, count is 0 and every slot receives a default kit.
    const int count = (chunk.baseChunk && chunk.pedalChunk && chunk.kpadChunk)
                          ? std::min<int>(chunk.kit_count, KitModel::KIT_MAX_COUNT)
                          : 0;

    // Sounds by wave number; the last entry of a number wins.
    QHash<quint16, int> byNumber;
    byNumber.reserve(doc.waveAttrList.size());
    for (int i = 0; i < doc.waveAttrList.size(); ++i)
        byNumber.insert(doc.waveAttrList.at(i).wave_No, i);

    // The earlier kits are copied first, so bytes the file does not carry, such as reserved ones,
    // come from the kit that held the slot before.
    const QVector<soundKit> previous = doc.kitAttrList;
    doc.kitAttrList.clear();
    doc.kitAttrList.reserve(KitModel::KIT_MAX_COUNT);
    doc.kitIndexList.clear();
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        ensureKitRecords(doc, k);
        if (k >= count) {
            // A file with fewer kits: the other slots hold new kits, not
            // chosen for saving.
            const soundKit fresh = KitDefaults::kit(k);
            doc.kitAttrList.append(fresh);
            doc.kitIndexList.append(1);
            padListOf(fresh, doc.kitPadList[k]);
            doc.kitNameList[k] = fresh.kit_name;
            doc.kitChainNameList[k] = fresh.kit_name;
            continue;
        }
        soundKit kit = k < previous.size() ? previous.at(k) : KitDefaults::kit(k);
        const P_KIT_BASE_PARA& base = chunk.baseChunk[k];
        takeKitValues(base, chunk.pedalChunk[k], chunk.kpadChunk[k], k, kit, doc);
        takeName(kit, base, k, doc, renamed);
        // The base record's first reserved byte becomes the slot's entry in kitIndexList.
        doc.kitIndexList.append(base.reserved[0]);

        KitModel::forEachSoundSlot(kit, KitModel::SlotOrder::HiHatFirst, [&](const KitModel::SoundSlot& l) {
            // NO_SOUND skips the lookup, and an unknown number gives -1 through the default of
            // value().
            const int i = *l.waveNo == NO_SOUND ? -1 : byNumber.value(*l.waveNo, -1);
            if (i < 0) {
                // No sound, or none of the file has that number: nothing to
                // name (the stored number stays).
                l.name->clear();
                l.file->clear();
                return;
            }
            const SOUND_INDEX& s = doc.waveAttrList.at(i);
            *l.name = recordName(s);
            *l.file = s.file;
        });
        // The pad panel's copy is taken after the slots are resolved, so it carries their names
        // and files.
        padListOf(kit, doc.kitPadList[k]);
        doc.kitAttrList.append(kit);
    }
    return renamed;
}

// Whether the kit chunk holds the records of slot kitIndex.
static bool hasKitRecords(const FILE_KIT_CHUNK& chunk, int kitIndex)
{
    // Only the slot range and the three arrays are checked; the chunk's kit_count is not.
    return kitIndex >= 0 && kitIndex < KitModel::KIT_MAX_COUNT && chunk.baseChunk && chunk.pedalChunk
           && chunk.kpadChunk;
}

// Fills the document up to its 100 kits and takes the values of slot
// kitIndex from the chunk into that kit; sounds and name are the caller's.
static soundKit& takeKitRecords(const FILE_KIT_CHUNK& chunk, int kitIndex, KitDocumentData& doc)
{
    // Missing kits are filled with defaults numbered by position, so kitIndex can be indexed
    // directly.
    while (doc.kitAttrList.size() < KitModel::KIT_MAX_COUNT)
        doc.kitAttrList.append(KitDefaults::kit(doc.kitAttrList.size()));
    while (doc.kitIndexList.size() < KitModel::KIT_MAX_COUNT)
        doc.kitIndexList.append(1);
    soundKit& kit = doc.kitAttrList[kitIndex];
    takeKitValues(chunk.baseChunk[kitIndex], chunk.pedalChunk[kitIndex], chunk.kpadChunk[kitIndex], kitIndex,
                  kit, doc);
    return kit;
}

bool takeKitIniKit(const FILE_KIT_CHUNK& chunk, int kitIndex, const QString& path, KitDocumentData& doc,
                   QVector<int>& renamedKits)
{
    if (!hasKitRecords(chunk, kitIndex))
        return false;
    soundKit& kit = takeKitRecords(chunk, kitIndex, doc);
    const P_KIT_BASE_PARA& base = chunk.baseChunk[kitIndex];
    takeName(kit, base, kitIndex, doc, renamedKits);
    // The base record's first reserved byte becomes this slot's kitIndexList entry.
    doc.kitIndexList[kitIndex] = base.reserved[0];

    // The file's sounds by address; the last entry of an address wins.
    QHash<QString, int> byAddress;
    byAddress.reserve(doc.waveLoadKitAttrList.size());
    for (int i = 0; i < doc.waveLoadKitAttrList.size(); ++i)
        byAddress.insert(doc.waveLoadKitAttrList.at(i).file, i);

    KitModel::forEachSoundSlot(kit, KitModel::SlotOrder::HiHatFirst, [&](const KitModel::SoundSlot& l) {
        if (*l.waveNo == NO_SOUND) {
            l.name->clear();
            l.file->clear();
            return;
        }
        // Read from the file, the number is the sound's place in it.
        *l.file = SoundAddress::make(path, *l.waveNo);
        const int i = byAddress.value(*l.file, -1);
        if (i < 0) {
            // No listed sound has that place: the address stays, the name
            // of the slot's earlier kit does not.
            l.name->clear();
            return;
        }
        const SOUND_INDEX& s = doc.waveLoadKitAttrList.at(i);
        *l.waveNo = s.wave_No;
        *l.name = recordName(s);
    });
    padListOf(kit, doc.kitPadList[kitIndex]);
    return true;
}

bool takeModuleKit(const FILE_KIT_CHUNK& chunk, int kitIndex, KitDocumentData& doc, QVector<int>& renamedKits)
{
    if (!hasKitRecords(chunk, kitIndex))
        return false;
    soundKit& kit = takeKitRecords(chunk, kitIndex, doc);
    const P_KIT_BASE_PARA& base = chunk.baseChunk[kitIndex];
    // An empty name becomes New Kit, and no rename is reported for it.
    if (KitModel::charArray2String(base.kit_name, sizeof base.kit_name).isEmpty()) {
        // A kit the module left without a name is a new kit.
        kit.kit_name = QStringLiteral("New Kit");
        doc.kitNameList[kitIndex] = kit.kit_name;
        doc.kitChainNameList[kitIndex] = kit.kit_name;
    } else {
        takeName(kit, base, kitIndex, doc, renamedKits);
    }
    doc.kitIndexList[kitIndex] = base.reserved[0];

    // The module's sounds by wave number; the first record of a number wins.
    QHash<quint16, int> byNumber;
    byNumber.reserve(doc.waveAttrList.size());
    // The walk runs backwards, so the lowest index of a number is inserted last and is kept.
    for (int i = doc.waveAttrList.size() - 1; i >= 0; --i)
        byNumber.insert(doc.waveAttrList.at(i).wave_No, i);

    KitModel::forEachSoundSlot(kit, KitModel::SlotOrder::HiHatFirst, [&](const KitModel::SoundSlot& l) {
        if (*l.waveNo == NO_SOUND) {
            l.name->clear();
            l.file->clear();
            return;
        }
        const int i = byNumber.value(*l.waveNo, -1);
        // An unmatched number leaves the slot's name and file as the earlier kit left them.
        if (i < 0)
            return;
        const SOUND_INDEX& s = doc.waveAttrList.at(i);
        *l.name = recordName(s);
        *l.file = s.file;
    });
    padListOf(kit, doc.kitPadList[kitIndex]);
    return true;
}

int removeSoundFile(KitDocumentData& doc, const QString& path)
{
    // The file is let go of in three places: the kits, the pad panels' copies and the sound list.
    KitFileRegistry::detachKitFile(doc.kitAttrList, path);
    for (QVector<KIT_PAD_SETTING>& pads : doc.kitPadList)
        detachPadList(pads, path);
    KitFileRegistry::removeSoundsOfFile(doc.waveLoadKitAttrList, path);
    // Returns the new last wave number, or 0 when no sound is left. listKitIniSounds numbers on
    // from this same value.
    return doc.waveLoadKitAttrList.isEmpty() ? 0 : doc.waveLoadKitAttrList.last().wave_No;
}

// ---- whole files ---------------------------------------------------------------------------------

BinLoad loadBin(const QString& path, KitDocumentData& doc)
{
    BinLoad out;
    QFile file(path);
    if (!RegularFile::openForReading(file)) {
        out.status = LoadStatus::CannotOpen;
        return out;
    }
    // The size is checked before any chunk is read.
    if (!KitSave::withinSizeLimit(quint64(file.size()))) {
        out.status = LoadStatus::DataError;
        return out;
    }

    FileKindScope kind(FileKind::Bin);
    auto record = std::make_unique<READ_RVKD_FILE>();
    record->file = path;
    record->flag = 0;
    percussionpadfile& codec = record->info;
    codec.initFileChunk();
    const auto image = std::make_unique<KitModel::KitImage>();
    image->attach(codec, false);

    // The chunks are read in order. Any failing step returns DataError before the document is
    // changed.
    if (!codec.getChunkIndex(&file) || !codec.readGlobalChunk(&file) || !codec.readSkitChunk(&file)
        || !codec.readSounChunk(&file) || !KitFileRegistry::prepareRecord(*record)) {
        out.status = LoadStatus::DataError;
        return out;
    }
    const int size = GlobalLoad::globalSize(codec);
    codec.rvkdFileName = path;
    // Only ordinary sounds count toward the limit; metronome sounds do not. The document is still
    // unchanged at this point.
    if (ordinaryCount(codec.soundChunk) > SOUND_LIMIT) {
        out.status = LoadStatus::TooManySounds;
        return out;
    }

    // Everything the BIN replaces.
    doc.recordKitFileList.clear();
    // From here on the document changes. If a sound problem follows, these lists stay cleared.
    doc.recordKitIndexList.clear();
    doc.rvkdFile.clear();
    doc.clickSetList.clear();
    doc.waveAttrList.clear();
    doc.waveLoadKitAttrList.clear();
    doc.kitIndexList.clear();
    for (QVector<KIT_PAD_SETTING>& pads : doc.kitPadList)
        pads.clear();
    // True only when the count of metronome numbers equals CLICK_WAVE_COUNT exactly.
    doc.loadClickFlag = metronomeNumberCount(codec.soundChunk) == KitModel::CLICK_WAVE_COUNT;
    doc.clickDeviceFlag = false;
    record->waveCount = codec.soundChunk.soundCount;
    doc.currentBinSoundCount = codec.soundChunk.soundCount;

    const BinSounds sounds = listBinSounds(*record, doc);
    if (sounds.problem.failed()) {
        out.status = LoadStatus::SoundProblem;
        out.sound = sounds.problem;
        return out;
    }
    out.renamedSounds = sounds.renamed;
    out.metronomeSounds = sounds.metronomeSounds;
    out.renamedKits = takeBinKits(codec.kitChunk, doc);
    // The true argument marks the BIN load; loadGlobalIni passes false.
    out.global = GlobalLoad::apply(codec, size, true, doc);

    record->fileTotalLength = quint64(file.size());
    // The kit arrays were the load's own; the record keeps no pointer to them.
    codec.setKitArrays(nullptr, nullptr, nullptr);
    doc.rvkdFile.append(*record);
    doc.binFilePath = path;
    return out;
}

GlobalIniLoad loadGlobalIni(const QString& path, KitDocumentData& doc)
{
    GlobalIniLoad out;
    QFile file(path);
    if (!RegularFile::openForReading(file)) {
        out.status = LoadStatus::CannotOpen;
        return out;
    }
    FileKindScope kind(FileKind::GlobalIni);
    const auto codec = std::make_unique<percussionpadfile>();
    codec->initFileChunk();
    // Only the global chunk is read. No size limit is checked here, unlike the BIN and kit INI
    // loads.
    if (!codec->readGlobalChunk(&file)) {
        out.status = LoadStatus::DataError;
        return out;
    }
    out.global = GlobalLoad::apply(*codec, GlobalLoad::globalSize(*codec), false, doc);
    return out;
}

KitIniLoad loadKitIni(const QString& path, KitDocumentData& doc, QVector<int>& renamedSounds,
                      QVector<int>& renamedKits)
{
    KitIniLoad out;
    QFile file(path);
    if (!RegularFile::openForReading(file)) {
        out.status = LoadStatus::CannotOpen;
        return out;
    }
    // The kit number comes from the header before the codec reads anything. A number that maps to
    // no slot gives DataError.
    out.kitNumber = kitNumberOf(storedKitNumber(&file));
    if (out.kitNumber < 1 || !KitSave::withinSizeLimit(quint64(file.size()))) {
        out.status = LoadStatus::DataError;
        return out;
    }
    const int slot = out.kitNumber - 1;

    FileKindScope kind(FileKind::KitIni);
    auto record = std::make_unique<READ_RVKD_FILE>();
    record->file = path;
    record->flag = 2;
    record->kitIndex = quint8(out.kitNumber);
    percussionpadfile& codec = record->info;
    codec.initFileChunk();
    const auto image = std::make_unique<KitModel::KitImage>();
    image->attach(codec, false);
    // Only this slot's kit record is read from the SKIT chunk.
    if (!codec.getChunkIndex(&file) || !codec.readSingleSkitChunk(&file, slot)
        || !codec.readMultiKitSoundChunk(&file) || !KitFileRegistry::prepareRecord(*record)) {
        out.status = LoadStatus::DataError;
        return out;
    }
    codec.rvkdFileName = path;
    record->waveCount = codec.soundChunk.soundCount;

    // The same file loaded before: everything that used its sounds lets go,
    // and its record goes.
    if (KitFileRegistry::indexOf(doc.rvkdFile, path) >= 0) {
        // Every record of this path is removed, searching from the end, and removeSoundFile runs
        // for each record found.
        for (int i = doc.rvkdFile.size() - 1; i >= 0; --i) {
            if (doc.rvkdFile.at(i).file == path) {
                removeSoundFile(doc, path);
                doc.rvkdFile.remove(i);
                out.replacedFile = true;
            }
        }
    }
    // The limit is checked after the old sounds of the same path were released, so a reload does
    // not count them twice. Those earlier sounds stay released if the limit stops the load.
    if (doc.waveLoadKitAttrList.size() + int(codec.soundChunk.soundCount) > SOUND_LIMIT) {
        out.status = LoadStatus::TooManySounds;
        return out;
    }

    const KitIniSounds sounds = listKitIniSounds(*record, doc);
    if (sounds.problem.failed()) {
        out.status = LoadStatus::SoundProblem;
        out.sound = sounds.problem;
        return out;
    }
    // Renamed numbers are appended to the caller's vectors, so they add up across loads.
    renamedSounds += sounds.renamed;

    takeKitIniKit(codec.kitChunk, slot, path, doc, renamedKits);
    record->fileTotalLength = quint64(file.size());
    // The kit arrays were the load's own; the record keeps no pointer to them.
    codec.setKitArrays(nullptr, nullptr, nullptr);
    doc.rvkdFile.append(*record);
    return out;
}

} // namespace KitFileLoad
