#pragma once
// The editor's kit model: one kit with its hi-hat pedal and its 19 inputs,
// the sound-list records, the record of an opened kit file, and the image of
// the kit arrays that the codec reads into and writes from.

#include "kitconstants.h"
#include "percussionpadfile1.h"
#include "soundaddress.h"

#include <QString>
#include <QtGlobal>

namespace KitModel {

// Hi-hat pedal, link groups 2 to 5 and the active effect of one kit.
struct PEDAL_SETTING {
    QString hh_wave1_file;
    QString hh_wave2_file;
    QString hh_wave3_file;
    QString hh_wave4_file;
    QString hh_wave5_file;
    QString hh_wave1_name;
    QString hh_wave2_name;
    QString hh_wave3_name;
    QString hh_wave4_name;
    QString hh_wave5_name;
    quint8 pedal_contrl = 0;
    quint16 hh_wave1_no = 0;
    quint32 hh_wave1_startCluster = 0;
    quint32 hh_wave1_length = 0;
    quint32 hh_wave1_start = 0;
    quint32 hh_wave1_end = 0;
    quint16 hh_wave2_no = 0;
    quint32 hh_wave2_startCluster = 0;
    quint32 hh_wave2_length = 0;
    quint32 hh_wave2_start = 0;
    quint32 hh_wave2_end = 0;
    quint16 hh_wave3_no = 0;
    quint32 hh_wave3_startCluster = 0;
    quint32 hh_wave3_length = 0;
    quint32 hh_wave3_start = 0;
    quint32 hh_wave3_end = 0;
    quint16 hh_wave4_no = 0;
    quint32 hh_wave4_startCluster = 0;
    quint32 hh_wave4_length = 0;
    quint32 hh_wave4_start = 0;
    quint32 hh_wave4_end = 0;
    quint16 hh_wave5_no = 0;
    quint32 hh_wave5_startCluster = 0;
    quint32 hh_wave5_length = 0;
    quint32 hh_wave5_start = 0;
    quint32 hh_wave5_end = 0;
    quint8 hh_layer1 = 0;
    quint8 hh_layer2 = 0;
    quint8 hh_layer3 = 0;
    quint8 hh_layer4 = 0;
    quint8 hh_layer5 = 0;
    quint8 hh_midi_code = 0;
    quint8 pad_link2_1 = 0;
    quint8 pad_link2_2 = 0;
    quint8 pad_link3_1 = 0;
    quint8 pad_link3_2 = 0;
    quint8 pad_link4_1 = 0;
    quint8 pad_link4_2 = 0;
    quint8 pad_link5_1 = 0;
    quint8 pad_link5_2 = 0;
    quint8 active_fx = 0;
    quint8 active_off = 0;
    quint8 active_no = 0;
    quint16 active_effectCtrl1 = 0;
    quint16 active_effectCtrl2 = 0;
    quint16 active_effectCtrl3 = 0;
    quint8 reserved[14] = {};
};

// One input of a kit (PAD1..PAD9, TRIG1..TRIG8, FS1, FS2).
struct KIT_PAD_SETTING {
    QString soundName0;
    QString soundFile0;
    QString soundIndex0;
    QString soundName1;
    QString soundFile1;
    QString soundIndex1;
    quint16 aWaveNo = 0;
    quint16 bWaveNo = 0;
    quint32 aWaveStartCluster = 0;
    quint32 aWaveLength = 0;
    quint32 aWaveStart = 0;
    quint32 aWaveEnd = 0;
    quint8 aWaveVolume = 0;
    quint8 aWavePan = 0;
    quint8 aWavePitch = 0;
    quint8 aWavePitch_cent = 0;
    quint8 aWaveDecay = 0;
    quint32 bWaveStartCluster = 0;
    quint32 bWaveLength = 0;
    quint32 bWaveStart = 0;
    quint32 bWaveEnd = 0;
    quint8 bWaveVolume = 0;
    quint8 bWavePan = 0;
    quint8 bWavePitch = 0;
    quint8 bWavePitch_cent = 0;
    quint8 bWaveDecay = 0;
    quint8 padNo = 0;
    quint8 midi_code = 0;
    quint8 midi_channel = 0;
    quint8 midi_gate = 0;
    quint8 ext_ctrl = 0;
    quint8 pad_output = 0;
    quint8 mute_group = 0;
    quint8 tempo_sync = 0;
    quint8 mode = 0;
    quint8 loop = 0;
    quint8 trig_mode = 0;
    quint8 velocity = 0;
    quint8 dynamic = 0;
    quint8 poly_mono = 0;
    quint8 pad_volume = 0;
    quint8 pad_fs_ctrl = 0;
    quint8 reserved[33] = {};
};

// One kit of the model.
struct soundKit {
    quint8 kit_no = 0;
    quint8 kit_volume = 0;
    quint8 kit_tempo = 0;
    quint8 click_beat = 0;
    quint8 click_volune = 0;
    quint8 pad_link1 = 0;
    quint8 pad_link2 = 0;
    quint8 kit_effect1_state = 0;
    quint8 kit_effect2_state = 0;
    quint8 kit_effect3_state = 0;
    quint8 kit_effect1 = 0;
    quint8 effect1_no = 0;
    quint16 effect1_ctrl1 = 0;
    quint16 effect1_ctrl2 = 0;
    quint16 effect1_ctrl3 = 0;
    quint8 kit_effect2 = 0;
    quint8 effect2_no = 0;
    quint16 effect2_ctrl1 = 0;
    quint16 effect2_ctrl2 = 0;
    quint16 effect2_ctrl3 = 0;
    quint8 kit_effect3 = 0;
    quint8 effect3_no = 0;
    quint16 effect3_ctrl1 = 0;
    quint16 effect3_ctrl2 = 0;
    quint16 effect3_ctrl3 = 0;
    quint8 bottom_color = 0;
    quint8 work_color = 0;
    quint8 pad_volume = 0;
    quint8 reserved[4] = {};
    QString kit_name;
    PEDAL_SETTING pedalChunk;
    KIT_PAD_SETTING kpadChunk[PAD_NUM_MAX];
};

// One sound of a sound list.
struct SOUND_INDEX {
    char wave_name[SOUND_NAME_LENGTH_MAX] = {};
    QString file;
    quint16 wave_No = 0;
    quint8 wave_lock = 0;
    quint32 start_cluster = 0;
    quint32 wave_length = 0;
    quint32 wave_start = 0;
    quint32 wave_end = 0;
    quint32 offset = 0;
    quint32 size = 0;
};

// A sound-list entry with the source of its sample data.
struct SOUND_LIST_INFO {
    QString name;
    QString file;
    quint16 waveNo = 0;
    quint32 offset = 0;
    quint32 size = 0;
};

// An opened kit file that carries sounds, with the chunks read from it.
struct READ_RVKD_FILE {
    QString file;
    quint8 flag = 0;       // 0 BIN, 1 global INI, 2 kit INI
    quint8 kitIndex = 0;
    quint16 waveCount = 0;
    quint64 fileTotalLength = 0;
    percussionpadfile info;
    // Address number <-> table position of info's sound table; built by
    // KitFileRegistry::prepareRecord once the sound chunk was read.
    SoundAddressMap addresses;
};

// The kit arrays the codec reads into and writes from (the main window keeps
// the same four arrays as members), e.g. for tests and tools:
//     auto image = std::make_unique<KitModel::KitImage>();
//     image->attach(codec);
struct KitImage {
    P_KIT_BASE_PARA base0[KIT_MAX_COUNT];
    P_PEDAL_SETTING pedal0[KIT_MAX_COUNT];
    P_KIT_PAD_SETTING pad0[KIT_MAX_COUNT][PAD_NUM_MAX];
    P_SOUND_INDEX sound0[WAVE_MAX_COUNT1];

    // Points the codec's kit pointers at base0, pedal0, pad0 and, when
    // withSoundTable is set, its sound-table pointer at sound0.
    void attach(percussionpadfile& codec, bool withSoundTable = true);
};

// Fixed-width text field: the first min(length, text length) characters as
// Latin-1 bytes (0 for a character outside Latin-1), the rest zero; no
// terminator when the text fills the field.
void str2CharArray(QString str, char* charArray, quint8 length);

// The first len bytes (at most 127) up to the first zero byte, as UTF-8.
QString charArray2String(const char* data, quint32 len);

// Kit slot (0 to 99) of a kit number read from a kit INI: a stored 0 is
// kit 1. -1 for a number outside 0 to 100, which must be refused.
int kitSlotFromNumber(int kitNumber);

} // namespace KitModel
