// The GLOB chunk: global settings in the current 843-byte layout (written
// and read) and in the old layout (read only).

#include "percussionpadfile1.h"

#include "kitfileio_p.h"
#include "kitrecords_p.h"

#include <QIODevice>

using namespace KitFileIo;

namespace {

// Compared with the header's first word only for a global INI (curFlag 1); the other file kinds
// take the expected id from their index slot.
constexpr quint32 ID_GLOB = 0x424F4C47;  // "GLOB"

} // namespace

// Resets only new_globalChunk, and the old-layout globalChunk keeps what was last read. size stays
// 0 until calculateGlobalChunkSize sets it, so that must run before writeGlobalChunk.
void percussionpadfile::initGlobalChunk()
{
    NEW_FILE_GLOBAL_CHUNK& g = new_globalChunk;
    g.glob = ID_GLOB;
    g.size = 0;
    g.editing_effect = 0;
    g.effect_off = 0;
    for (auto& e : g.effect) {
        e.param1 = 0;
        e.param2 = 0;
        e.param3 = 0;
        e.no = 255;
    }
    g.click = P_METRONOME_SETTING();
    g.click.beat = 4;
    g.click.pan = 64;
    g.click.volume = 100;
    g.audio = P_AUDIO_SETTING();
    g.audio.volume = 100;
    g.audio.bt_volume = 100;
    g.midi = P_MIDI_SETTING();
    g.midi.global_ch = 9;
    g.midi.fx_ctrl1_cc = 71;
    g.midi.fx_ctrl2_cc = 72;
    g.lced.lcd_contrast = 10;
    g.lced.led_type = 1;
    g.lced.led_logo = 1;
    g.lced.tempo_indicate = 1;
    g.kc = P_KIT_CHAIN();
    for (int i = 0; i < KitModel::PAD_NUM_MAX; ++i) {
        // Inputs from EXTEND_INPUT_NUM on get the foot-switch defaults: sensitivity 50 and
        // retrigger level 10 instead of 15 and 5.
        const bool footSwitch = i >= KitModel::EXTEND_INPUT_NUM;
        NEW_PAD_FS_TRIG_ATTR& t = g.pfta[i];
        t.type = 0;
        t.sensivity = footSwitch ? 50 : 15;
        t.curve = linear;
        t.mask_time = 15;
        t.retrig_level = footSwitch ? 10 : 5;
        t.anti_cross = 5;
        t.rim_gain = 15;
        t.dynamic_range = 5;
    }
    g.rec_level = 60;
    g.auto_state = 1;
    g.loop_click = 1;
    g.loop_qtz = 1;
    g.loop_meas = 1;
    g.loop_meas_index = 0;
    g.rec_pad = 0;
    g.reserved[0] = g.reserved[1] = 0;
}

// Sums on-disk field sizes, not sizeof, because records are packed field by field: 448 + 16 + 8 +
// 12 + 4 + 184 + 19 × 8 + 19 = 843 with 19 inputs, which is GLOBAL_CHUNK_SIZE. A size left at 0
// would make readGlobalChunk take the chunk for the old layout.
quint32 percussionpadfile::calculateGlobalChunkSize()
{
    const quint32 effects = 64 * 7;
    const quint32 metronome = 16;
    const quint32 audio = 8;
    const quint32 midi = 12;
    const quint32 display = 4;
    const quint32 chains = 2 + 9 * 20 + 2;
    const quint32 triggers = KitModel::PAD_NUM_MAX * 8;
    const quint32 rest = 8 + 2 + 7 + 2;  // header, effect bytes, recording and loop, reserved
    new_globalChunk.size = effects + metronome + audio + midi + display + chains + triggers + rest;
    return new_globalChunk.size;
}

// Same result, and the same store into new_globalChunk.size, as calculateGlobalChunkSize.
quint32 percussionpadfile::calculateGlobalChunkSize1()
{
    return calculateGlobalChunkSize();
}

// Builds the whole chunk in memory, then writes it at the device's current position. The size
// field goes out as stored.
bool percussionpadfile::writeGlobalChunk(QIODevice* file)
{
    const NEW_FILE_GLOBAL_CHUNK& g = new_globalChunk;
    QByteArray out;
    out.reserve(GLOBAL_CHUNK_SIZE);
    LeWriter w(out);
    w.u32(g.glob);
    w.u32(g.size);
    FieldWriter f(w);
    globalFields(g, f);
    Q_ASSERT(out.size() == GLOBAL_CHUNK_SIZE);
    return writeAll(file, out);
}

namespace {

void readCurrentLayout(LeReader& in, NEW_FILE_GLOBAL_CHUNK& g)
{
    // Walks the same field sequence globalFields writes, so reading and writing stay symmetric
    // byte for byte.
    FieldReader f(in, FieldReader::Rules());
    globalFields(g, f);
}

// The old layout, from offset 8 of the chunk to 484.
void readOldLayout(LeReader& in, FILE_GLOBAL_CHUNK& g)
{
    // Fields and skips add up to 476 bytes: effect 8, metronome 16, audio 8, EQ 12, MIDI 12,
    // display 4, LEDs 24, chains 164 and inputs 19 × 12. With the 8-byte header that is
    // OLD_GLOBAL_READ_SIZE.
    g.effect.effectType = in.u8();
    g.effect.effectCtrl1 = in.u8();
    g.effect.effectCtrl2 = in.u8();
    g.effect.effectCtrl3 = in.u8();
    in.skip(4);
    g.click.click_startCluster = in.u32();
    g.click.click_waveLength = in.u32();
    g.click.click_no = in.u8();
    g.click.beat = in.u8();
    g.click.pan = in.u8();
    g.click.volume = in.u8();
    g.click.click_output = in.u8();
    in.skip(3);
    g.audio.volume = in.u8();
    g.audio.bt_volume = in.u8();
    g.audio.systan_gain = in.u8();
    in.skip(1);
    g.audio.output = in.u8();  // byte 36
    in.skip(3);
    // On disk each EQ gain byte comes before its 16-bit frequency, the reverse of P_EQ_SETTING's
    // order.
    g.eq.low_gain = in.u8();
    g.eq.low_freq = in.u16();
    g.eq.mid_gain = in.u8();
    g.eq.mid_freq = in.u16();
    g.eq.hig_gain = in.u8();
    g.eq.hig_freq = in.u16();
    in.skip(3);
    g.midi.global_ch = in.u8();
    g.midi.ext_ctrl = in.u8();
    g.midi.midi_sync = in.u8();
    g.midi.soft_thru = in.u8();
    g.midi.pc_sw = in.u8();
    g.midi.cc_sw = in.u8();
    g.midi.fx_ctrl1_cc = in.u8();
    g.midi.fx_ctrl2_cc = in.u8();
    in.skip(4);
    g.lced.lcd_contrast = in.u8();
    g.lced.led_type = in.u8();
    // tempo_indicate precedes led_logo on disk, unlike the struct.
    g.lced.tempo_indicate = in.u8();
    g.lced.led_logo = in.u8();
    for (auto& led : g.led) {
        led.click_led = in.u8();
        led.click_led_mode = in.u8();
        led.pad_hit_mode = in.u8();
        led.pad_loop = in.u8();
        led.pad_loop_mode = in.u8();
        led.pad_ctrl = in.u8();
        led.logo = in.u8();
        led.logo_mode = in.u8();
        in.skip(4);
    }
    g.kc.kit_chain = in.u8();
    g.kc.kit_chain_No = in.u8();
    // kitChain[8] is never read and keeps the value staged from globalChunk.
    for (int c = 0; c < 8; ++c)  // the old layout has eight chains
        in.bytes(g.kc.kitChain[c], sizeof g.kc.kitChain[c]);
    in.skip(2);
    for (auto& t : g.pfta) {
        t.sensibility = in.u8();
        t.threshold = in.u8();
        t.curve = in.u8();
        t.mask_time = in.u8();
        t.anti_cross = in.u8();
        t.model = in.u8();
        t.trig_mode = in.u8();
        t.pad_fs_ctrl = in.u8();
        t.open = in.u8();
        t.close = in.u8();
        in.skip(2);
    }
}

} // namespace

// The size field alone picks the layout and the member filled. With 488 or less, globalChunk is
// filled from 484 bytes. With more, new_globalChunk is filled from 843 bytes. The other member
// keeps its earlier values.
bool percussionpadfile::readGlobalChunk(QIODevice* file)
{
    qint64 address;
    quint32 expected;
    // A global INI holds only this chunk, at offset 0. The other kinds find it through indexChunk,
    // which must already be loaded.
    if (curFlag == 1) {
        address = 0;
        expected = ID_GLOB;
    } else {
        const START_ADDRESS& slot = indexChunk.chunkIndex[GLOB_INDEX_NUM];
        if (slot.address == 0)
            return false;
        address = slot.address;
        expected = slot.id;
    }

    QByteArray header;
    if (!readAt(file, address, CHUNK_HEADER_SIZE, &header))
        return false;
    LeReader h(header);
    const quint32 id = h.u32();
    const quint32 size = h.u32();
    if (id != expected)
        return false;

    QByteArray bytes;
    if (size <= quint32(OLD_GLOBAL_CHUNK_MAX)) {
        if (!readAt(file, address, OLD_GLOBAL_READ_SIZE, &bytes))
            return false;
        // Decoding into a copy means a failed read leaves globalChunk as it was. Fields the old
        // layout lacks, such as fileOffset, keep their current values.
        FILE_GLOBAL_CHUNK staged = globalChunk;
        staged.glob = id;
        staged.size = size;
        // Starts past the header, which was already checked.
        LeReader in(bytes, CHUNK_HEADER_SIZE);
        readOldLayout(in, staged);
        if (!in.ok())
            return false;
        globalChunk = staged;
        return true;
    }

    // A size above 843 still reads only 843 bytes, and the rest of the chunk is ignored.
    if (!readAt(file, address, GLOBAL_CHUNK_SIZE, &bytes))
        return false;
    NEW_FILE_GLOBAL_CHUNK staged = new_globalChunk;
    staged.glob = id;
    staged.size = size;
    LeReader in(bytes, CHUNK_HEADER_SIZE);
    readCurrentLayout(in, staged);
    if (!in.ok())
        return false;
    new_globalChunk = staged;
    return true;
}
