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

// Hi-hat pedal, link groups 2 to 5 and the active effect of one kit: the
// values of the file's pedal record and the texts of the five sounds.
struct PEDAL_SETTING : P_PEDAL_SETTING {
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
};

// One input of a kit (PAD1..PAD9, TRIG1..TRIG8, FS1, FS2): the values of the
// file's input record and the texts of its two sounds.
struct KIT_PAD_SETTING : P_KIT_PAD_SETTING {
    QString soundName0;
    QString soundFile0;
    QString soundIndex0;
    QString soundName1;
    QString soundFile1;
    QString soundIndex1;
};

// One kit of the model: the values of the file's base record, the name as
// text, the hi-hat pedal and the 19 inputs.
struct soundKit : P_KIT_BASE_VALUES {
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

// The kit arrays the codec reads into and writes from (the main window's
// fileImage, whose arrays it names base0, pedal0, pad0 and sound0; a save
// build's KitSave::FileImage), made on the heap:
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

// Fixed-width name fields, by the one rule of NameCodec (namecodec.h):
// a name is written one Latin-1 byte per character, zero-filled, without a
// terminator when it fills the field; a name that cannot be stored so that
// it reads back unchanged (a character outside Latin-1, say) is written as
// `fallback` instead of being cut (an empty field when there is none).
void str2CharArray(const QString& str, char* charArray, quint8 length, const QString& fallback = QString());

// The first len bytes (at most 127) up to the first zero byte: UTF-8 when
// they are valid UTF-8, else Latin-1.
QString charArray2String(const char* data, quint32 len);

// Kit slot (0 to 99) of a kit number read from a kit INI: a stored 0 is
// kit 1. -1 for a number outside 0 to 100, which must be refused.
int kitSlotFromNumber(int kitNumber);

} // namespace KitModel
