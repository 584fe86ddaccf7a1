/*
 * Turns model kits into file records. SoundResolver::resolve writes each layer's wave number and
 * positions into a kit, looking sounds up by file text, and takeResolvedSounds copies those values
 * from a resolved kit into another. fillKitRecords copies the model into the base, pedal and input
 * records under the BIN or INI rules. clearUnresolvedLayers then blanks the layers that resolve
 * reported. moduleKitRecord fills a module kit's records on its own, with lengths taken from file
 * sizes, and has the codec pack them.
 */
#include "kitbuilder.h"

#include "namerules.h"

#include <QBuffer>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace KitModel {

namespace {

constexpr quint16 NO_SOUND = 0xFFFF;

// The same layer in a kit's file records.
struct ImageLayer {
    // All five pointers are null when imageLayer is asked for a layer that does not exist, so
    // callers test waveNo first.
    quint16* waveNo;
    quint32* startCluster;
    quint32* length;
    quint32* start;
    quint32* end;
};

// Hi-hat numbers run 1 to 5 and input numbers 0 to 18. Any other number, or a kind the switch does
// not list, gives null pointers.
ImageLayer imageLayer(P_PEDAL_SETTING& p, P_KIT_PAD_SETTING (&pads)[PAD_NUM_MAX], LayerKind kind, int number)
{
    switch (kind) {
    case LayerKind::HiHat:
        switch (number) {
        case 1:
            return {&p.hh_wave1_no, &p.hh_wave1_startCluster, &p.hh_wave1_length, &p.hh_wave1_start, &p.hh_wave1_end};
        case 2:
            return {&p.hh_wave2_no, &p.hh_wave2_startCluster, &p.hh_wave2_length, &p.hh_wave2_start, &p.hh_wave2_end};
        case 3:
            return {&p.hh_wave3_no, &p.hh_wave3_startCluster, &p.hh_wave3_length, &p.hh_wave3_start, &p.hh_wave3_end};
        case 4:
            return {&p.hh_wave4_no, &p.hh_wave4_startCluster, &p.hh_wave4_length, &p.hh_wave4_start, &p.hh_wave4_end};
        case 5:
            return {&p.hh_wave5_no, &p.hh_wave5_startCluster, &p.hh_wave5_length, &p.hh_wave5_start, &p.hh_wave5_end};
        default:
            return {};
        }
    case LayerKind::PadA:
        if (number < 0 || number >= PAD_NUM_MAX)
            return {};
        return {&pads[number].aWaveNo, &pads[number].aWaveStartCluster, &pads[number].aWaveLength,
                &pads[number].aWaveStart, &pads[number].aWaveEnd};
    case LayerKind::PadB:
        if (number < 0 || number >= PAD_NUM_MAX)
            return {};
        return {&pads[number].bWaveNo, &pads[number].bWaveStartCluster, &pads[number].bWaveLength,
                &pads[number].bWaveStart, &pads[number].bWaveEnd};
    }
    return {};
}

quint8 binEffectNo(quint8 no)
{
    // Model effect number 4 is stored as 10. Every other number, 10 included, passes unchanged.
    return no == 4 ? quint8(10) : no;
}

// The model's records carry the file records' values; the reserved bytes
// of a saved record are 0.
void fillBase(const soundKit& kit, P_KIT_BASE_PARA& b)
{
    // Assigning to the P_KIT_BASE_VALUES part copies the kit's values without touching the fields
    // the record adds beyond that part.
    static_cast<P_KIT_BASE_VALUES&>(b) = kit;
    std::memset(b.reserved, 0, sizeof b.reserved);
}

void fillPedal(const PEDAL_SETTING& m, P_PEDAL_SETTING& p)
{
    p = m;
    std::memset(p.reserved, 0, sizeof p.reserved);
}

void fillPad(const KIT_PAD_SETTING& m, P_KIT_PAD_SETTING& s)
{
    s = m;
    std::memset(s.reserved, 0, sizeof s.reserved);
}

// A model number for a module kit file: no sound is 0 there.
quint16 moduleNumber(quint16 v)
{
    return v == NO_SOUND ? quint16(0) : v;
}

} // namespace

SoundResolver::SoundResolver(const QVector<SOUND_INDEX>& sounds) : m_sounds(sounds)
{
    m_last.reserve(sounds.size());
    for (int i = 0; i < sounds.size(); ++i)
        m_last.insert(sounds.at(i).file, i);  // a later sound replaces an earlier one
}

QVector<UnresolvedLayer> SoundResolver::resolve(soundKit& kit, int kitPosition, KitFileKind kind) const
{
    QVector<UnresolvedLayer> unresolved;
    // Slots come hi-hat 1 to 5 first, then the inputs, so the unresolved list follows that order.
    forEachSoundSlot(kit, SlotOrder::HiHatFirst, [&](const SoundSlot& l) {
        if (l.file->isEmpty()) {
            if (kind == KitFileKind::Bin) {
                *l.waveNo = NO_SOUND;
                *l.startCluster = 0;
                *l.length = 0;
                *l.start = 0;
                *l.end = 0;
            } else {
                *l.waveNo = 0;
            }
            return;
        }
        const auto it = m_last.constFind(*l.file);
        if (it == m_last.constEnd()) {
            // The model's layer is left as it was. clearUnresolvedLayers later takes this list to
            // blank the layer in the written records.
            unresolved.append(UnresolvedLayer{kitPosition, l.kind, l.number, *l.file});
            return;
        }
        const SOUND_INDEX& s = m_sounds.at(it.value());
        *l.waveNo = s.wave_No;
        *l.startCluster = s.start_cluster;
        *l.length = s.wave_length;
        *l.start = s.wave_start;
        *l.end = s.wave_end;
    });
    return unresolved;
}

void takeResolvedSounds(soundKit& kit, const soundKit& resolved)
{
    // Casting to the file-record base assigns only the record part. Any fields the model adds to
    // its pedal and input records, such as file texts, keep their values in kit.
    static_cast<P_PEDAL_SETTING&>(kit.pedalChunk) = resolved.pedalChunk;
    for (int j = 0; j < PAD_NUM_MAX; ++j)
        static_cast<P_KIT_PAD_SETTING&>(kit.kpadChunk[j]) = resolved.kpadChunk[j];
}

void fillKitRecords(const soundKit& kit, KitFileKind kind, quint8 kitNo, quint8 reservedByte0,
                    P_KIT_BASE_PARA& base, P_PEDAL_SETTING& pedal, P_KIT_PAD_SETTING (&pads)[PAD_NUM_MAX])
{
    // A name that cannot be stored is written as the kit's fallback name.
    const int kitNumber = kind == KitFileKind::Bin ? int(kitNo) + 1 : int(kitNo);
    // For a BIN kitNo is the 0-based position, so the fallback name uses kitNo + 1 (position 4
    // names kit 5). A kit INI already gets the kit number.
    str2CharArray(kit.kit_name, base.kit_name, sizeof base.kit_name, NameRules::kitFallbackName(kitNumber));
    fillBase(kit, base);
    base.kit_no = kitNo;
    if (kind == KitFileKind::Bin) {
        base.effect1_no = binEffectNo(kit.effect1_no);
        base.effect2_no = binEffectNo(kit.effect2_no);
        base.effect3_no = binEffectNo(kit.effect3_no);
        // This must come after fillBase, because fillBase zeroes every reserved byte.
        base.reserved[0] = reservedByte0;
    }
    fillPedal(kit.pedalChunk, pedal);
    pedal.active_no = binEffectNo(kit.pedalChunk.active_no);
    for (int j = 0; j < PAD_NUM_MAX; ++j)
        fillPad(kit.kpadChunk[j], pads[j]);
}

void clearUnresolvedLayers(const QVector<UnresolvedLayer>& layers, int kitPosition, KitFileKind kind,
                           P_PEDAL_SETTING& pedal, P_KIT_PAD_SETTING (&pads)[PAD_NUM_MAX])
{
    for (const UnresolvedLayer& u : layers) {
        // The list may hold layers of several kits; only this kit's entries are applied.
        if (u.kit != kitPosition)
            continue;
        const ImageLayer l = imageLayer(pedal, pads, u.kind, u.number);
        if (!l.waveNo)
            continue;
        *l.waveNo = kind == KitFileKind::Bin ? NO_SOUND : quint16(0);
        *l.startCluster = 0;
        *l.length = 0;
        *l.start = 0;
        *l.end = 0;
    }
}

quint32 soundFileSize(const QString& fileText)
{
    if (fileText.isEmpty())
        return 0;
    const QFileInfo info(fileText);
    if (!info.exists() || !info.isFile())
        return 0;
    // Keeps only the low 32 bits. A 5 GiB file gives 1 GiB, since 5,368,709,120 & 0xFFFFFFFF =
    // 1,073,741,824.
    return quint32(quint64(info.size()) & 0xFFFFFFFFu);
}

QByteArray moduleKitRecord(const soundKit& kit, int kitNum, const std::function<quint32(const QString&)>& fileSize)
{
    P_KIT_BASE_PARA base;
    P_PEDAL_SETTING pedal;
    P_KIT_PAD_SETTING pads[PAD_NUM_MAX];

    // The name field holds at most 10 characters, then zeros.
    str2CharArray(kit.kit_name, base.kit_name, KIT_NAME_MAX, NameRules::kitFallbackName(kitNum));
    // str2CharArray was given only KIT_NAME_MAX bytes, so the rest of the field is zeroed here.
    std::memset(base.kit_name + KIT_NAME_MAX, 0, sizeof base.kit_name - KIT_NAME_MAX);
    fillBase(kit, base);
    base.kit_no = quint8(kitNum);

    const PEDAL_SETTING& m = kit.pedalChunk;
    fillPedal(m, pedal);
    pedal.hh_wave1_no = moduleNumber(m.hh_wave1_no);
    pedal.hh_wave2_no = moduleNumber(m.hh_wave2_no);
    pedal.hh_wave3_no = moduleNumber(m.hh_wave3_no);
    pedal.hh_wave4_no = moduleNumber(m.hh_wave4_no);
    pedal.hh_wave5_no = moduleNumber(m.hh_wave5_no);
    for (int h = 0; h < HH_NUM_MAX; ++h) {
        // Only the hi-hat pointers of imageLayer are used, so pads need not be filled yet. Each
        // hi-hat layer's length and end become its file's size, and its start and start cluster
        // become 0.
        const ImageLayer l = imageLayer(pedal, pads, LayerKind::HiHat, h + 1);
        const quint32 size = fileSize(*soundSlot(kit, LayerKind::HiHat, h + 1).file);
        *l.startCluster = 0;
        *l.length = size;
        *l.start = 0;
        *l.end = size;
    }

    for (int j = 0; j < PAD_NUM_MAX; ++j) {
        const KIT_PAD_SETTING& s = kit.kpadChunk[j];
        P_KIT_PAD_SETTING& p = pads[j];
        fillPad(s, p);
        p.aWaveNo = moduleNumber(s.aWaveNo);
        // Indices 17 and 18 are FS1 and FS2, which have no layer B.
        p.bWaveNo = j >= EXTEND_INPUT_NUM ? quint16(0) : moduleNumber(s.bWaveNo);
        const quint32 a = fileSize(s.soundFile0);
        p.aWaveLength = a;
        p.aWaveStart = 0;
        p.aWaveEnd = a;
        const quint32 b = fileSize(s.soundFile1);
        p.bWaveLength = b;
        p.bWaveStart = 0;
        p.bWaveEnd = b;
        p.pad_fs_ctrl = 0;
    }

    // Packed by the codec's own kit-record writer.
    auto codec = std::make_unique<percussionpadfile>();
    // The codec is given pointers to the three local records, which live until this function
    // returns.
    codec->setKitArrays(&base, &pedal, &pads);
    QByteArray record;
    QBuffer buffer(&record);
    buffer.open(QIODevice::WriteOnly);
    // An empty array means failure: either the writer failed or the record's size is not
    // KIT_RECORD_SIZE.
    if (!codec->writeSkitChunkPad(&buffer, 0) || record.size() != percussionpadfile::KIT_RECORD_SIZE)
        return QByteArray();
    return record;
}

} // namespace KitModel
