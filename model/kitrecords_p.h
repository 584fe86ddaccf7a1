#pragma once
// The field lists of the kit-file records, in file order, written once and
// walked by both the reader and the writer of each record, so that the two
// cannot drift apart. Internal to the model library.
//
// A list hands every field to a visitor f:
//   f(field)          a quint8, quint16 or quint32 value, or a byte array
//   f.param(field)    an effect parameter (one byte in an old base record)
//   f.waveNo(field)   a kit record's sound number (stored one higher in a
//                     kit INI or module kit file)
//   f.reserved(array) reserved bytes, which a reader may leave alone
// FieldWriter packs the fields into a staging buffer, FieldReader unpacks
// them from bytes that were read in one piece.

#include "kitfileio_p.h"
#include "percussionpadfile1.h"

#include <cstddef>
#include <type_traits>

namespace KitFileIo {

// ---- field lists -------------------------------------------------------------

// Base record: name, then the values (54 bytes; 45 in the old layout, whose
// effect parameters are one byte each).
template<class Base, class F>
void baseFields(Base& b, F& f)
{
    f(b.kit_name);
    f(b.kit_no);
    f(b.kit_volume);
    f(b.kit_tempo);
    f(b.click_beat);
    f(b.click_volune);
    f(b.pad_link1);
    f(b.pad_link2);
    f(b.kit_effect1_state);
    f(b.kit_effect2_state);
    f(b.kit_effect3_state);
    f(b.kit_effect1);
    f(b.effect1_no);
    f.param(b.effect1_ctrl1);
    f.param(b.effect1_ctrl2);
    f.param(b.effect1_ctrl3);
    f(b.kit_effect2);
    f(b.effect2_no);
    f.param(b.effect2_ctrl1);
    f.param(b.effect2_ctrl2);
    f.param(b.effect2_ctrl3);
    f(b.kit_effect3);
    f(b.effect3_no);
    f.param(b.effect3_ctrl1);
    f.param(b.effect3_ctrl2);
    f.param(b.effect3_ctrl3);
    f(b.bottom_color);
    f(b.work_color);
    f(b.pad_volume);
    f(b.reserved);
}

// Hi-hat pedal record (128 bytes).
template<class Pedal, class F>
void pedalFields(Pedal& p, F& f)
{
    f.waveNo(p.hh_wave1_no);
    f.waveNo(p.hh_wave2_no);
    f.waveNo(p.hh_wave3_no);
    f.waveNo(p.hh_wave4_no);
    f.waveNo(p.hh_wave5_no);
    f(p.pedal_contrl);
    f(p.hh_layer1);
    f(p.hh_layer2);
    f(p.hh_layer3);
    f(p.hh_layer4);
    f(p.hh_layer5);
    f(p.hh_wave1_startCluster);
    f(p.hh_wave1_length);
    f(p.hh_wave1_start);
    f(p.hh_wave1_end);
    f(p.hh_wave2_startCluster);
    f(p.hh_wave2_length);
    f(p.hh_wave2_start);
    f(p.hh_wave2_end);
    f(p.hh_wave3_startCluster);
    f(p.hh_wave3_length);
    f(p.hh_wave3_start);
    f(p.hh_wave3_end);
    f(p.hh_wave4_startCluster);
    f(p.hh_wave4_length);
    f(p.hh_wave4_start);
    f(p.hh_wave4_end);
    f(p.hh_wave5_startCluster);
    f(p.hh_wave5_length);
    f(p.hh_wave5_start);
    f(p.hh_wave5_end);
    f(p.hh_midi_code);
    f(p.pad_link2_1);
    f(p.pad_link2_2);
    f(p.pad_link3_1);
    f(p.pad_link3_2);
    f(p.pad_link4_1);
    f(p.pad_link4_2);
    f(p.pad_link5_1);
    f(p.pad_link5_2);
    f(p.active_fx);
    f(p.active_off);
    f(p.active_no);
    f(p.active_effectCtrl1);
    f(p.active_effectCtrl2);
    f(p.active_effectCtrl3);
    f.reserved(p.reserved);
}

// Record of one input (95 bytes).
template<class Pad, class F>
void padFields(Pad& s, F& f)
{
    f.waveNo(s.aWaveNo);
    f.waveNo(s.bWaveNo);
    f(s.aWaveStartCluster);
    f(s.aWaveLength);
    f(s.aWaveStart);
    f(s.aWaveEnd);
    f(s.aWaveVolume);
    f(s.aWavePan);
    f(s.aWavePitch);
    f(s.aWavePitch_cent);
    f(s.aWaveDecay);
    f(s.bWaveStartCluster);
    f(s.bWaveLength);
    f(s.bWaveStart);
    f(s.bWaveEnd);
    f(s.bWaveVolume);
    f(s.bWavePan);
    f(s.bWavePitch);
    f(s.bWavePitch_cent);
    f(s.bWaveDecay);
    f(s.padNo);
    f(s.midi_code);
    f(s.midi_channel);
    f(s.midi_gate);
    f(s.ext_ctrl);
    f(s.pad_output);
    f(s.mute_group);
    f(s.tempo_sync);
    f(s.mode);
    f(s.loop);
    f(s.trig_mode);
    f(s.velocity);
    f(s.dynamic);
    f(s.poly_mono);
    f(s.pad_volume);
    f(s.pad_fs_ctrl);
    f.reserved(s.reserved);
}

// One sound-table entry (40 bytes).
template<class Entry, class F>
void soundEntryFields(Entry& e, F& f)
{
    f(e.wave_name);
    f(e.wave_No);
    f(e.wave_lock);
    f(e.reserved);
    f(e.start_cluster);
    f(e.wave_length);
    f(e.wave_start);
    f(e.wave_end);
}

// Global chunk, current layout, after its 8-byte header (835 bytes).
template<class Global, class F>
void globalFields(Global& g, F& f)
{
    f(g.editing_effect);
    f(g.effect_off);
    for (auto& e : g.effect) {
        f(e.param1);
        f(e.param2);
        f(e.param3);
        f(e.no);
    }
    f(g.click.click_startCluster);
    f(g.click.click_waveLength);
    f(g.click.click_no);
    f(g.click.beat);
    f(g.click.pan);
    f(g.click.volume);
    f(g.click.click_output);
    f.reserved(g.click.reserved);
    f(g.audio.volume);
    f(g.audio.bt_volume);
    f(g.audio.systan_gain);
    f(g.audio.output);
    f.reserved(g.audio.reserved);
    f(g.midi.global_ch);
    f(g.midi.ext_ctrl);
    f(g.midi.midi_sync);
    f(g.midi.soft_thru);
    f(g.midi.pc_sw);
    f(g.midi.cc_sw);
    f(g.midi.fx_ctrl1_cc);
    f(g.midi.fx_ctrl2_cc);
    f.reserved(g.midi.reserved);
    f(g.lced.lcd_contrast);
    f(g.lced.led_type);
    f(g.lced.led_logo);
    f(g.lced.tempo_indicate);
    f(g.kc.kit_chain);
    f(g.kc.kit_chain_No);
    f(g.kc.kitChain);
    f.reserved(g.kc.reserved);
    for (auto& t : g.pfta) {
        f(t.type);
        f(t.sensivity);
        f(t.curve);
        f(t.mask_time);
        f(t.retrig_level);
        f(t.anti_cross);
        f(t.rim_gain);
        f(t.dynamic_range);
    }
    f(g.rec_level);
    f(g.auto_state);
    f(g.loop_click);
    f(g.loop_qtz);
    f(g.loop_meas);
    f(g.loop_meas_index);
    f(g.rec_pad);
    f.reserved(g.reserved);
}

// ---- visitors -----------------------------------------------------------------

// Byte arrays of any rank (names, reserved bytes, the kit chain table).
template<class T>
constexpr bool isByteArray()
{
    using E = std::remove_cv_t<std::remove_all_extents_t<T>>;
    return std::is_array<T>::value && (std::is_same<E, quint8>::value || std::is_same<E, char>::value);
}

class FieldWriter
{
public:
    explicit FieldWriter(LeWriter& w) : m_w(w) {}

    void operator()(quint8 v) { m_w.u8(v); }
    void operator()(quint16 v) { m_w.u16(v); }
    void operator()(quint32 v) { m_w.u32(v); }
    template<class A, std::enable_if_t<isByteArray<A>(), int> = 0>
    void operator()(const A& bytes)
    {
        m_w.bytes(bytes, int(sizeof bytes));
    }
    void param(quint16 v) { m_w.u16(v); }
    void waveNo(quint16 v) { m_w.u16(v); }
    template<class A>
    void reserved(const A& bytes)
    {
        (*this)(bytes);
    }

private:
    LeWriter& m_w;
};

class FieldReader
{
public:
    // How the special fields are read.
    struct Rules {
        bool oneByteParams = false;  // old base record; a BIN widens 255 to 999
        bool widenParam255 = false;
        bool numbersOneHigher = false;  // kit INI and module kit file: 0 and 0xFFFF are no sound
        bool keepReserved = false;      // else reserved bytes are skipped
    };

    FieldReader(LeReader& in, const Rules& rules) : m_in(in), m_rules(rules) {}
    void setRules(const Rules& rules) { m_rules = rules; }

    void operator()(quint8& v) { v = m_in.u8(); }
    void operator()(quint16& v) { v = m_in.u16(); }
    void operator()(quint32& v) { v = m_in.u32(); }
    template<class A, std::enable_if_t<isByteArray<A>(), int> = 0>
    void operator()(A& bytes)
    {
        m_in.bytes(bytes, int(sizeof bytes));
    }
    void param(quint16& v)
    {
        if (!m_rules.oneByteParams) {
            v = m_in.u16();
            return;
        }
        const quint8 b = m_in.u8();
        v = (m_rules.widenParam255 && b == 255) ? quint16(999) : quint16(b);
    }
    void waveNo(quint16& v)
    {
        const quint16 stored = m_in.u16();
        if (!m_rules.numbersOneHigher)
            v = stored;
        else
            v = (stored == 0 || stored == 0xFFFF) ? quint16(0xFFFF) : quint16(stored - 1);
    }
    template<class A>
    void reserved(A& bytes)
    {
        if (m_rules.keepReserved)
            (*this)(bytes);
        else
            m_in.skip(int(sizeof bytes));
    }

private:
    LeReader& m_in;
    Rules m_rules;
};

} // namespace KitFileIo
