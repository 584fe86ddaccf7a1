// The SKIT chunk: a 12-byte header and 1987-byte kit records (base 54,
// pedal 128, 19 inputs of 95 bytes), read into and written from the
// caller's kit arrays.

#include "percussionpadfile1.h"

#include "kitfileio_p.h"

#include <QIODevice>

using namespace KitFileIo;

namespace {

using Codec = percussionpadfile;

void writeBase(LeWriter& w, const P_KIT_BASE_PARA& b)
{
    w.bytes(b.kit_name, sizeof b.kit_name);
    w.u8(b.kit_no);
    w.u8(b.kit_volume);
    w.u8(b.kit_tempo);
    w.u8(b.click_beat);
    w.u8(b.click_volune);
    w.u8(b.pad_link1);
    w.u8(b.pad_link2);
    w.u8(b.kit_effect1_state);
    w.u8(b.kit_effect2_state);
    w.u8(b.kit_effect3_state);
    w.u8(b.kit_effect1);
    w.u8(b.effect1_no);
    w.u16(b.effect1_ctrl1);
    w.u16(b.effect1_ctrl2);
    w.u16(b.effect1_ctrl3);
    w.u8(b.kit_effect2);
    w.u8(b.effect2_no);
    w.u16(b.effect2_ctrl1);
    w.u16(b.effect2_ctrl2);
    w.u16(b.effect2_ctrl3);
    w.u8(b.kit_effect3);
    w.u8(b.effect3_no);
    w.u16(b.effect3_ctrl1);
    w.u16(b.effect3_ctrl2);
    w.u16(b.effect3_ctrl3);
    w.u8(b.bottom_color);
    w.u8(b.work_color);
    w.u8(b.pad_volume);
    w.bytes(b.reserved, sizeof b.reserved);
}

void writePedal(LeWriter& w, const P_PEDAL_SETTING& p)
{
    w.u16(p.hh_wave1_no);
    w.u16(p.hh_wave2_no);
    w.u16(p.hh_wave3_no);
    w.u16(p.hh_wave4_no);
    w.u16(p.hh_wave5_no);
    w.u8(p.pedal_contrl);
    w.u8(p.hh_layer1);
    w.u8(p.hh_layer2);
    w.u8(p.hh_layer3);
    w.u8(p.hh_layer4);
    w.u8(p.hh_layer5);
    const quint32 words[20] = {
        p.hh_wave1_startCluster, p.hh_wave1_length, p.hh_wave1_start, p.hh_wave1_end,
        p.hh_wave2_startCluster, p.hh_wave2_length, p.hh_wave2_start, p.hh_wave2_end,
        p.hh_wave3_startCluster, p.hh_wave3_length, p.hh_wave3_start, p.hh_wave3_end,
        p.hh_wave4_startCluster, p.hh_wave4_length, p.hh_wave4_start, p.hh_wave4_end,
        p.hh_wave5_startCluster, p.hh_wave5_length, p.hh_wave5_start, p.hh_wave5_end,
    };
    for (quint32 v : words)
        w.u32(v);
    w.u8(p.hh_midi_code);
    w.u8(p.pad_link2_1);
    w.u8(p.pad_link2_2);
    w.u8(p.pad_link3_1);
    w.u8(p.pad_link3_2);
    w.u8(p.pad_link4_1);
    w.u8(p.pad_link4_2);
    w.u8(p.pad_link5_1);
    w.u8(p.pad_link5_2);
    w.u8(p.active_fx);
    w.u8(p.active_off);
    w.u8(p.active_no);
    w.u16(p.active_effectCtrl1);
    w.u16(p.active_effectCtrl2);
    w.u16(p.active_effectCtrl3);
    w.bytes(p.reserved, sizeof p.reserved);
}

void writePad(LeWriter& w, const P_KIT_PAD_SETTING& s)
{
    w.u16(s.aWaveNo);
    w.u16(s.bWaveNo);
    w.u32(s.aWaveStartCluster);
    w.u32(s.aWaveLength);
    w.u32(s.aWaveStart);
    w.u32(s.aWaveEnd);
    w.u8(s.aWaveVolume);
    w.u8(s.aWavePan);
    w.u8(s.aWavePitch);
    w.u8(s.aWavePitch_cent);
    w.u8(s.aWaveDecay);
    w.u32(s.bWaveStartCluster);
    w.u32(s.bWaveLength);
    w.u32(s.bWaveStart);
    w.u32(s.bWaveEnd);
    w.u8(s.bWaveVolume);
    w.u8(s.bWavePan);
    w.u8(s.bWavePitch);
    w.u8(s.bWavePitch_cent);
    w.u8(s.bWaveDecay);
    w.u8(s.padNo);
    w.u8(s.midi_code);
    w.u8(s.midi_channel);
    w.u8(s.midi_gate);
    w.u8(s.ext_ctrl);
    w.u8(s.pad_output);
    w.u8(s.mute_group);
    w.u8(s.tempo_sync);
    w.u8(s.mode);
    w.u8(s.loop);
    w.u8(s.trig_mode);
    w.u8(s.velocity);
    w.u8(s.dynamic);
    w.u8(s.poly_mono);
    w.u8(s.pad_volume);
    w.u8(s.pad_fs_ctrl);
    w.bytes(s.reserved, sizeof s.reserved);
}

void writeKitRecord(LeWriter& w, const FILE_KIT_CHUNK& kc, int k)
{
    writeBase(w, kc.baseChunk[k]);
    writePedal(w, kc.pedalChunk[k]);
    for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j)
        writePad(w, kc.kpadChunk[k][j]);
}

// How a record is read: a BIN keeps the numbers as stored and widens an old
// effect parameter 255 to 999; a kit INI or module kit file stores every
// sound number one higher and keeps the pedal's reserved bytes.
enum class RecordKind { Bin, SingleKit };

quint16 widenOldParam(quint8 v, RecordKind kind)
{
    if (kind == RecordKind::Bin && v == 255)
        return 999;
    return v;
}

void readBase(LeReader& in, P_KIT_BASE_PARA& b, bool oldBase, RecordKind kind)
{
    in.bytes(b.kit_name, sizeof b.kit_name);
    b.kit_no = in.u8();
    b.kit_volume = in.u8();
    b.kit_tempo = in.u8();
    b.click_beat = in.u8();
    b.click_volune = in.u8();
    b.pad_link1 = in.u8();
    b.pad_link2 = in.u8();
    b.kit_effect1_state = in.u8();
    b.kit_effect2_state = in.u8();
    b.kit_effect3_state = in.u8();
    b.kit_effect1 = in.u8();
    b.effect1_no = in.u8();
    auto param = [&]() -> quint16 {
        return oldBase ? widenOldParam(in.u8(), kind) : in.u16();
    };
    b.effect1_ctrl1 = param();
    b.effect1_ctrl2 = param();
    b.effect1_ctrl3 = param();
    b.kit_effect2 = in.u8();
    b.effect2_no = in.u8();
    b.effect2_ctrl1 = param();
    b.effect2_ctrl2 = param();
    b.effect2_ctrl3 = param();
    b.kit_effect3 = in.u8();
    b.effect3_no = in.u8();
    b.effect3_ctrl1 = param();
    b.effect3_ctrl2 = param();
    b.effect3_ctrl3 = param();
    b.bottom_color = in.u8();
    b.work_color = in.u8();
    b.pad_volume = in.u8();
    in.bytes(b.reserved, sizeof b.reserved);
}

// 0 and 0xFFFF mean no sound; any other stored number is one too high.
quint16 storedToWaveNo(quint16 v)
{
    return (v == 0 || v == 0xFFFF) ? quint16(0xFFFF) : quint16(v - 1);
}

void readPedal(LeReader& in, P_PEDAL_SETTING& p, RecordKind kind)
{
    quint16* numbers[5] = {&p.hh_wave1_no, &p.hh_wave2_no, &p.hh_wave3_no, &p.hh_wave4_no, &p.hh_wave5_no};
    for (quint16* n : numbers) {
        const quint16 v = in.u16();
        *n = kind == RecordKind::SingleKit ? storedToWaveNo(v) : v;
    }
    p.pedal_contrl = in.u8();
    p.hh_layer1 = in.u8();
    p.hh_layer2 = in.u8();
    p.hh_layer3 = in.u8();
    p.hh_layer4 = in.u8();
    p.hh_layer5 = in.u8();
    quint32* words[20] = {
        &p.hh_wave1_startCluster, &p.hh_wave1_length, &p.hh_wave1_start, &p.hh_wave1_end,
        &p.hh_wave2_startCluster, &p.hh_wave2_length, &p.hh_wave2_start, &p.hh_wave2_end,
        &p.hh_wave3_startCluster, &p.hh_wave3_length, &p.hh_wave3_start, &p.hh_wave3_end,
        &p.hh_wave4_startCluster, &p.hh_wave4_length, &p.hh_wave4_start, &p.hh_wave4_end,
        &p.hh_wave5_startCluster, &p.hh_wave5_length, &p.hh_wave5_start, &p.hh_wave5_end,
    };
    for (quint32* v : words)
        *v = in.u32();
    p.hh_midi_code = in.u8();
    p.pad_link2_1 = in.u8();
    p.pad_link2_2 = in.u8();
    p.pad_link3_1 = in.u8();
    p.pad_link3_2 = in.u8();
    p.pad_link4_1 = in.u8();
    p.pad_link4_2 = in.u8();
    p.pad_link5_1 = in.u8();
    p.pad_link5_2 = in.u8();
    p.active_fx = in.u8();
    p.active_off = in.u8();
    p.active_no = in.u8();
    p.active_effectCtrl1 = in.u16();
    p.active_effectCtrl2 = in.u16();
    p.active_effectCtrl3 = in.u16();
    if (kind == RecordKind::SingleKit)
        in.bytes(p.reserved, sizeof p.reserved);
    else
        in.skip(sizeof p.reserved);
}

void readPad(LeReader& in, P_KIT_PAD_SETTING& s, RecordKind kind)
{
    const quint16 a = in.u16();
    const quint16 b = in.u16();
    s.aWaveNo = kind == RecordKind::SingleKit ? storedToWaveNo(a) : a;
    s.bWaveNo = kind == RecordKind::SingleKit ? storedToWaveNo(b) : b;
    s.aWaveStartCluster = in.u32();
    s.aWaveLength = in.u32();
    s.aWaveStart = in.u32();
    s.aWaveEnd = in.u32();
    s.aWaveVolume = in.u8();
    s.aWavePan = in.u8();
    s.aWavePitch = in.u8();
    s.aWavePitch_cent = in.u8();
    s.aWaveDecay = in.u8();
    s.bWaveStartCluster = in.u32();
    s.bWaveLength = in.u32();
    s.bWaveStart = in.u32();
    s.bWaveEnd = in.u32();
    s.bWaveVolume = in.u8();
    s.bWavePan = in.u8();
    s.bWavePitch = in.u8();
    s.bWavePitch_cent = in.u8();
    s.bWaveDecay = in.u8();
    s.padNo = in.u8();
    s.midi_code = in.u8();
    s.midi_channel = in.u8();
    s.midi_gate = in.u8();
    s.ext_ctrl = in.u8();
    s.pad_output = in.u8();
    s.mute_group = in.u8();
    s.tempo_sync = in.u8();
    s.mode = in.u8();
    s.loop = in.u8();
    s.trig_mode = in.u8();
    s.velocity = in.u8();
    s.dynamic = in.u8();
    s.poly_mono = in.u8();
    s.pad_volume = in.u8();
    s.pad_fs_ctrl = in.u8();
    in.skip(sizeof s.reserved);
}

void readKitRecord(LeReader& in, FILE_KIT_CHUNK& kc, int k, bool oldBase, RecordKind kind)
{
    readBase(in, kc.baseChunk[k], oldBase, kind);
    readPedal(in, kc.pedalChunk[k], kind);
    for (int j = 0; j < KitModel::PAD_NUM_MAX; ++j)
        readPad(in, kc.kpadChunk[k][j], kind);
}

bool hasKitArrays(const FILE_KIT_CHUNK& kc)
{
    return kc.baseChunk && kc.pedalChunk && kc.kpadChunk;
}

bool isOldBase(quint8 baseSize)
{
    return baseSize <= Codec::OLD_BASE_SIZE_MAX;
}

} // namespace

quint32 percussionpadfile::calculateSkitChunkSize()
{
    const quint32 count = kitChunk.kit_count;
    kitChunk.size = SKIT_HEADER_SIZE + (KIT_BASE_SIZE + KIT_PEDAL_SIZE) * count
                    + KitModel::PAD_NUM_MAX * KIT_PAD_SIZE * count
                    + (count != 1 ? SKIT_TRAILER_SIZE : 0);
    return kitChunk.size;
}

bool percussionpadfile::writeSkitChunk(QIODevice* file)
{
    QByteArray out;
    LeWriter w(out);
    w.u32(kitChunk.skit);
    w.u32(kitChunk.size);
    w.u8(kitChunk.kit_count);
    w.u8(kitChunk.baseSize);
    w.u8(kitChunk.pedalSize);
    w.u8(kitChunk.padSize);
    return writeAll(file, out);
}

bool percussionpadfile::writeSkitChunkKit(QIODevice* file)
{
    if (!hasKitArrays(kitChunk) || kitChunk.kit_count > KitModel::KIT_MAX_COUNT)
        return false;
    QByteArray out;
    out.reserve(KIT_RECORD_SIZE * kitChunk.kit_count);
    LeWriter w(out);
    for (int k = 0; k < kitChunk.kit_count; ++k)
        writeKitRecord(w, kitChunk, k);
    Q_ASSERT(out.size() == KIT_RECORD_SIZE * kitChunk.kit_count);
    if (!writeAll(file, out))
        return false;
    return writeAll(file, reinterpret_cast<const char*>(kitChunk.reserved), sizeof kitChunk.reserved);
}

bool percussionpadfile::writeSkitChunkPad(QIODevice* file, int kitIndex)
{
    if (!hasKitArrays(kitChunk) || kitIndex < 0 || kitIndex >= KitModel::KIT_MAX_COUNT)
        return false;
    QByteArray out;
    out.reserve(KIT_RECORD_SIZE);
    LeWriter w(out);
    writeKitRecord(w, kitChunk, kitIndex);
    Q_ASSERT(out.size() == KIT_RECORD_SIZE);
    return writeAll(file, out);
}

bool percussionpadfile::readSkitChunk(QIODevice* file)
{
    if (!hasKitArrays(kitChunk))
        return false;
    const START_ADDRESS slot = indexChunk.chunkIndex[SKIT_INDEX_NUM];
    if (slot.address == 0)
        return false;
    QByteArray header;
    if (!readAt(file, slot.address, SKIT_HEADER_SIZE, &header))
        return false;
    LeReader h(header);
    FILE_KIT_CHUNK staged = kitChunk;
    staged.skit = h.u32();
    staged.size = h.u32();
    staged.kit_count = h.u8();
    staged.baseSize = h.u8();
    staged.pedalSize = h.u8();
    staged.padSize = h.u8();
    if (staged.skit != slot.id || staged.kit_count > KitModel::KIT_MAX_COUNT)
        return false;

    // All records are read before any kit of the caller's arrays changes.
    const bool oldBase = isOldBase(staged.baseSize);
    const qint64 recordSize = oldBase ? OLD_KIT_RECORD_SIZE : KIT_RECORD_SIZE;
    QByteArray records;
    if (!readAt(file, qint64(slot.address) + SKIT_HEADER_SIZE, recordSize * staged.kit_count, &records))
        return false;
    LeReader in(records);
    for (int k = 0; k < staged.kit_count; ++k)
        readKitRecord(in, staged, k, oldBase, RecordKind::Bin);
    Q_ASSERT(in.ok());
    kitChunk = staged;
    return true;
}

bool percussionpadfile::readSingleSkitChunk(QIODevice* file, int kitIndex, int /*unused*/)
{
    if (!hasKitArrays(kitChunk) || kitIndex < 0 || kitIndex >= KitModel::KIT_MAX_COUNT)
        return false;

    FILE_KIT_CHUNK staged = kitChunk;
    qint64 recordPos;
    if (curFlag == 2) {
        const START_ADDRESS slot = indexChunk.chunkIndex[SKIT_INDEX_NUM];
        if (slot.address == 0)
            return false;
        QByteArray header;
        if (!readAt(file, slot.address, SKIT_HEADER_SIZE, &header))
            return false;
        LeReader h(header);
        staged.skit = h.u32();
        staged.size = h.u32();
        staged.kit_count = h.u8();
        staged.baseSize = h.u8();
        staged.pedalSize = h.u8();
        staged.padSize = h.u8();
        if (staged.skit != slot.id)
            return false;
        recordPos = qint64(slot.address) + SKIT_HEADER_SIZE;
    } else if (curFlag == 4) {
        // A module kit file is one bare record with the current base part.
        staged.baseSize = KIT_BASE_SIZE;
        recordPos = 0;
    } else {
        return false;
    }

    const bool oldBase = isOldBase(staged.baseSize);
    QByteArray record;
    if (!readAt(file, recordPos, oldBase ? OLD_KIT_RECORD_SIZE : KIT_RECORD_SIZE, &record))
        return false;
    LeReader in(record);
    readKitRecord(in, staged, kitIndex, oldBase, RecordKind::SingleKit);
    Q_ASSERT(in.ok());
    staged.baseChunk[kitIndex].kit_no = quint8(kitIndex);
    kitChunk = staged;
    return true;
}
