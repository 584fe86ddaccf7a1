/*
 * Builds the records a kit starts with. kit assembles the base values, takes the hi-hat pedal from
 * pedal and the 19 inputs from pad. Each input takes its MIDI note from a fixed table by index.
 */
#include "kitdefaults.h"

namespace KitDefaults {

namespace {

// The wave number meaning no sound, the same marker the kit builder writes into BIN records.
constexpr quint16 NoSound = 0xFFFF;
// The value placed in every effect control slot of a new kit and of its pedal.
constexpr quint16 UnusedControl = 999;

const quint8 MidiNotes[KitModel::PAD_NUM_MAX] = {
    49, 47, 51, 48, 45, 43, 36, 38, 42,  // PAD1 ... PAD9
    60, 61, 62, 63, 64, 65, 66, 67,      // TRIG1 ... TRIG8
    44, 35,                              // FS1, FS2
};

} // namespace

QString kitName()
{
    return QStringLiteral("New Kit");
}

quint8 midiNote(int pad)
{
    // Indices outside 0 to 18 give 0 instead of reading past the table.
    return pad >= 0 && pad < KitModel::PAD_NUM_MAX ? MidiNotes[pad] : quint8(0);
}

KitModel::KIT_PAD_SETTING pad(int p)
{
    KitModel::KIT_PAD_SETTING s;
    s.padNo = quint8(p);
    s.midi_code = midiNote(p);
    s.midi_channel = 16;  // "Global CH"
    s.midi_gate = 0;
    s.ext_ctrl = 0;
    s.pad_output = 1;
    // Both layers start without a sound.
    s.aWaveNo = NoSound;
    s.bWaveNo = NoSound;
    s.aWaveVolume = 100;
    s.bWaveVolume = 100;
    s.aWavePan = 64;
    s.bWavePan = 64;
    s.aWavePitch = 12;
    s.bWavePitch = 12;
    s.aWavePitch_cent = 50;
    s.bWavePitch_cent = 50;
    s.aWaveDecay = 255;
    s.bWaveDecay = 255;
    s.mute_group = 0;
    s.tempo_sync = 0;
    s.mode = 0;
    s.loop = 0;
    s.trig_mode = 0;
    s.velocity = 127;
    s.dynamic = 1;
    s.poly_mono = 1;
    s.pad_volume = 100;
    s.pad_fs_ctrl = 0;
    return s;
}

KitModel::PEDAL_SETTING pedal()
{
    KitModel::PEDAL_SETTING p;
    p.pedal_contrl = 8;
    p.hh_wave1_no = NoSound;
    p.hh_wave2_no = NoSound;
    p.hh_wave3_no = NoSound;
    p.hh_wave4_no = NoSound;
    p.hh_wave5_no = NoSound;
    // These match the start values HiHatThresholds::range gives layers 1 to 3, and they keep the
    // required gap of at least 2.
    p.hh_layer1 = 100;
    p.hh_layer2 = 80;
    p.hh_layer3 = 40;
    p.hh_layer4 = 0;
    p.hh_layer5 = 0;
    p.hh_midi_code = 46;
    p.active_fx = 0;
    p.active_off = 0;
    p.active_no = 0;
    p.active_effectCtrl1 = UnusedControl;
    p.active_effectCtrl2 = UnusedControl;
    p.active_effectCtrl3 = UnusedControl;
    return p;
}

KitModel::soundKit kit(int kitIndex)
{
    KitModel::soundKit k;
    // kit_no holds the 0-based index, not the kit number 1 to 100.
    k.kit_no = quint8(kitIndex);
    k.kit_name = kitName();
    k.kit_volume = 100;
    k.kit_tempo = 120;
    k.click_beat = 1;
    k.click_volune = 64;
    k.effect1_ctrl1 = k.effect1_ctrl2 = k.effect1_ctrl3 = UnusedControl;
    k.effect2_ctrl1 = k.effect2_ctrl2 = k.effect2_ctrl3 = UnusedControl;
    k.effect3_ctrl1 = k.effect3_ctrl2 = k.effect3_ctrl3 = UnusedControl;
    k.bottom_color = 4;  // Orange
    k.work_color = 1;    // Red
    k.pad_volume = 100;
    for (quint8& r : k.reserved)
        r = 1;
    k.pedalChunk = pedal();
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p)
        k.kpadChunk[p] = pad(p);
    return k;
}

} // namespace KitDefaults
