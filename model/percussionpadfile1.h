#pragma once
// The chunked kit-file codec: BIN (global settings, all kits, all sounds),
// kit INI (one kit and its sounds), global INI (global settings) and the
// module's bare kit files.
//
// Every integer is little-endian, every record is packed field by field;
// nothing is ever written or read as a raw copy of a struct. Every chunk but
// the BIN's identity record starts with an 8-byte header: a four-character id
// and the chunk's size, header included.

#include "kitconstants.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

class QIODevice;

// The file kind the codec works on, shared by every codec object:
// 0 BIN, 1 global INI, 2 kit INI, 3 index and sounds only, 4 module kit file.
// Read-only here: a FileKindScope (filekindscope.h) sets it for the length of
// a load or save, before initFileChunk and the reads or writes.
extern const int& curFlag;

// ---------------------------------------------------------------------------
// Container: identity record and index
// ---------------------------------------------------------------------------

// Only a BIN has it, at offset 0: version word and six reserved bytes
// (bytes 2 to 5 hold "BACK" in a backup).
struct FILE_IDENTITY_CHUNK {
    quint16 version = 0;
    quint8 reserved[6] = {};
};

struct START_ADDRESS {
    quint32 id = 0;       // chunk id
    quint32 address = 0;  // absolute file offset of the chunk; 0: absent
};

struct FILE_INDEX_CHUNK {
    quint32 inde = 0;
    quint32 size = 0;
    quint16 chunkCount = 0;
    quint8 reserved[6] = {};  // the brand tag "ZELTOR"
    START_ADDRESS chunkIndex[KitModel::CHUNK_INDEX_MAX];
};

// ---------------------------------------------------------------------------
// Global chunk, current layout (843 bytes)
// ---------------------------------------------------------------------------

// The global records below serve the model as well (KitModel::AUDIO_SETTING,
// MIDI_SETTING, M_NEW_MASTER_EFFECT, M_PAD_FS_TRIG_ATTR).
struct NEW_MASTER_EFFECT {
    quint16 param1 = 0;
    quint16 param2 = 0;
    quint16 param3 = 0;
    quint8 no = 0;
};

struct P_METRONOME_SETTING {
    quint32 click_startCluster = 0;
    quint32 click_waveLength = 0;
    quint8 click_no = 0;
    quint8 beat = 0;
    quint8 pan = 0;
    quint8 volume = 0;
    quint8 click_output = 0;
    quint8 reserved[3] = {};
};

struct P_AUDIO_SETTING {
    quint8 volume = 0;
    quint8 bt_volume = 0;
    quint8 systan_gain = 0;
    quint8 output = 0;
    quint8 reserved[4] = {};
};

struct P_MIDI_SETTING {
    quint8 global_ch = 0;
    quint8 ext_ctrl = 0;
    quint8 midi_sync = 0;
    quint8 soft_thru = 0;
    quint8 pc_sw = 0;
    quint8 cc_sw = 0;
    quint8 fx_ctrl1_cc = 0;
    quint8 fx_ctrl2_cc = 0;
    quint8 reserved[4] = {};
};

struct P_LCD_LED_CHUNK {
    quint8 lcd_contrast = 0;
    quint8 led_type = 0;
    quint8 led_logo = 0;
    quint8 tempo_indicate = 0;
};

struct P_KIT_CHAIN {
    quint8 kit_chain = 0;
    quint8 kit_chain_No = 0;
    quint8 kitChain[9][20] = {};  // kit numbers; 0 is an empty step
    quint8 reserved[2] = {};
};

struct NEW_PAD_FS_TRIG_ATTR {
    quint8 type = 0;
    quint8 sensivity = 0;
    quint8 curve = 0;
    quint8 mask_time = 0;
    quint8 retrig_level = 0;
    quint8 anti_cross = 0;
    quint8 rim_gain = 0;
    quint8 dynamic_range = 0;
};

struct NEW_FILE_GLOBAL_CHUNK {
    quint32 glob = 0;
    quint32 size = 0;
    quint8 editing_effect = 0;
    quint8 effect_off = 0;
    NEW_MASTER_EFFECT effect[64];
    P_METRONOME_SETTING click;
    P_AUDIO_SETTING audio;
    P_MIDI_SETTING midi;
    P_LCD_LED_CHUNK lced;
    P_KIT_CHAIN kc;
    NEW_PAD_FS_TRIG_ATTR pfta[KitModel::PAD_NUM_MAX];
    quint8 rec_level = 0;
    quint8 auto_state = 0;
    quint8 loop_click = 0;
    quint8 loop_qtz = 0;
    quint8 loop_meas = 0;
    quint8 loop_meas_index = 0;
    quint8 rec_pad = 0;
    quint8 reserved[2] = {};
};

// ---------------------------------------------------------------------------
// Global chunk, old layout (read only; size field 488 or less)
// ---------------------------------------------------------------------------

struct P_MASTER_EFFECT {
    quint8 effectType = 0;
    quint8 effectCtrl1 = 0;
    quint8 effectCtrl2 = 0;
    quint8 effectCtrl3 = 0;
    quint8 reserved[4] = {};
};

struct P_EQ_SETTING {
    quint16 low_freq = 0;
    quint16 mid_freq = 0;
    quint16 hig_freq = 0;
    quint8 low_gain = 0;
    quint8 mid_gain = 0;
    quint8 hig_gain = 0;
    quint8 reserved[3] = {};
};

struct P_LED_TYPE {
    quint8 click_led = 0;
    quint8 click_led_mode = 0;
    quint8 pad_hit_mode = 0;
    quint8 pad_loop = 0;
    quint8 pad_loop_mode = 0;
    quint8 pad_ctrl = 0;
    quint8 logo = 0;
    quint8 logo_mode = 0;
    quint8 reserved[4] = {};
};

struct P_PAD_FS_TRIG_ATTR {
    quint8 sensibility = 0;
    quint8 threshold = 0;
    quint8 curve = 0;
    quint8 mask_time = 0;
    quint8 anti_cross = 0;
    quint8 model = 0;
    quint8 trig_mode = 0;
    quint8 pad_fs_ctrl = 0;
    quint8 open = 0;
    quint8 close = 0;
    quint8 reserved[2] = {};
};

struct FILE_GLOBAL_CHUNK {
    quint32 glob = 0;
    quint32 size = 0;
    P_MASTER_EFFECT effect;
    P_METRONOME_SETTING click;
    P_AUDIO_SETTING audio;
    P_EQ_SETTING eq;
    P_MIDI_SETTING midi;
    P_LCD_LED_CHUNK lced;
    P_LED_TYPE led[2];
    P_KIT_CHAIN kc;
    P_PAD_FS_TRIG_ATTR pfta[KitModel::PAD_NUM_MAX];
    quint8 reserved[4] = {};
    quint32 fileOffset = 0;
};

// ---------------------------------------------------------------------------
// Kit chunk: one kit record is base (54) + pedal (128) + 19 x pad (95) bytes
// ---------------------------------------------------------------------------

// The values of a kit's base record after its name; the model's kit record
// (KitModel::soundKit) carries the same values.
struct P_KIT_BASE_VALUES {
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
};

// The base record: the name (first on disk), then the values.
struct P_KIT_BASE_PARA : P_KIT_BASE_VALUES {
    char kit_name[13] = {};
};

// The pedal record; the model's pedal record (KitModel::PEDAL_SETTING) adds
// the sounds' file and name texts.
struct P_PEDAL_SETTING {
    quint16 hh_wave1_no = 0;
    quint16 hh_wave2_no = 0;
    quint16 hh_wave3_no = 0;
    quint16 hh_wave4_no = 0;
    quint16 hh_wave5_no = 0;
    quint8 pedal_contrl = 0;
    quint8 hh_layer1 = 0;
    quint8 hh_layer2 = 0;
    quint8 hh_layer3 = 0;
    quint8 hh_layer4 = 0;
    quint8 hh_layer5 = 0;
    quint32 hh_wave1_startCluster = 0;
    quint32 hh_wave1_length = 0;
    quint32 hh_wave1_start = 0;
    quint32 hh_wave1_end = 0;
    quint32 hh_wave2_startCluster = 0;
    quint32 hh_wave2_length = 0;
    quint32 hh_wave2_start = 0;
    quint32 hh_wave2_end = 0;
    quint32 hh_wave3_startCluster = 0;
    quint32 hh_wave3_length = 0;
    quint32 hh_wave3_start = 0;
    quint32 hh_wave3_end = 0;
    quint32 hh_wave4_startCluster = 0;
    quint32 hh_wave4_length = 0;
    quint32 hh_wave4_start = 0;
    quint32 hh_wave4_end = 0;
    quint32 hh_wave5_startCluster = 0;
    quint32 hh_wave5_length = 0;
    quint32 hh_wave5_start = 0;
    quint32 hh_wave5_end = 0;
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

// One input's record; the model's input record (KitModel::KIT_PAD_SETTING)
// adds the sounds' name, file and index texts.
struct P_KIT_PAD_SETTING {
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

// SKIT header and the kit arrays it reads into and writes from. The arrays
// belong to the caller (100 kits each); the codec never allocates them.
struct FILE_KIT_CHUNK {
    quint32 skit = 0;
    quint32 size = 0;
    quint8 kit_count = 0;
    quint8 baseSize = 0;
    quint8 pedalSize = 0;
    quint8 padSize = 0;
    P_KIT_BASE_PARA* baseChunk = nullptr;
    P_PEDAL_SETTING* pedalChunk = nullptr;
    P_KIT_PAD_SETTING (*kpadChunk)[KitModel::PAD_NUM_MAX] = nullptr;
    quint8 reserved[4] = {};
};

// ---------------------------------------------------------------------------
// Sound chunk and node lists
// ---------------------------------------------------------------------------

// One sound-table entry: the first eight fields are the 40 bytes on disk,
// the last three say where the sample data comes from when a file is written.
struct P_SOUND_INDEX {
    char wave_name[20] = {};
    quint16 wave_No = 0;
    quint8 wave_lock = 0;
    quint8 reserved = 0;
    quint32 start_cluster = 0;
    quint32 wave_length = 0;
    quint32 wave_start = 0;
    quint32 wave_end = 0;
    QString fileName;
    quint32 fileOffset = 0;
    quint32 fileSize = 0;
};

struct FILE_SOUND_CHUNK {
    quint32 soun = 0;
    quint32 size = 0;
    quint16 soundCount = 0;
    quint8 reserved[2] = {};
    P_SOUND_INDEX* soundIndex = nullptr;  // the table in use
};

struct WAVE_NODE {
    quint16 nextNode = 0;
    quint16 lastNode = 0;
};

struct WAVE_NODE_FILE1 {
    quint32 wave1 = 0;
    quint32 size = 0;
    WAVE_NODE wn1[KitModel::WAVE_NODE_MAX];
};

struct WAVE_NODE_FILE2 {
    quint32 wave2 = 0;
    quint32 size = 0;
    WAVE_NODE wn2[KitModel::WAVE_NODE_MAX];
};

// ---------------------------------------------------------------------------
// The codec
// ---------------------------------------------------------------------------

class percussionpadfile
{
public:
    enum CHUNK_INDEX_NUM {
        GLOB_INDEX_NUM = 0,
        SKIT_INDEX_NUM = 1,
        SOUN_INDEX_NUM = 2,
        WAVE1_INDEX_NUM = 3,
        WAVE2_INDEX_NUM = 4,
    };

    enum P_CURVE {
        linear = 0,
        log = 1,
        exp = 2,
        max = 3,
    };

    // On-disk sizes.
    static constexpr int IDENTITY_SIZE = 8;
    static constexpr int CHUNK_HEADER_SIZE = 8;
    static constexpr int INDEX_HEADER_SIZE = 16;
    static constexpr int INDEX_ENTRY_SIZE = 8;
    static constexpr int GLOBAL_CHUNK_SIZE = 843;
    static constexpr int OLD_GLOBAL_CHUNK_MAX = 488;  // size field of the old layout
    static constexpr int OLD_GLOBAL_READ_SIZE = 484;  // bytes the old layout is read from
    static constexpr int SKIT_HEADER_SIZE = 12;
    static constexpr int KIT_BASE_SIZE = 54;
    static constexpr int OLD_KIT_BASE_SIZE = 45;
    static constexpr int OLD_BASE_SIZE_MAX = 53;      // baseSize at or below: old base record
    static constexpr int KIT_PEDAL_SIZE = 128;
    static constexpr int KIT_PAD_SIZE = 95;
    static constexpr int KIT_RECORD_SIZE =
        KIT_BASE_SIZE + KIT_PEDAL_SIZE + KitModel::PAD_NUM_MAX * KIT_PAD_SIZE;  // 1987
    static constexpr int OLD_KIT_RECORD_SIZE =
        OLD_KIT_BASE_SIZE + KIT_PEDAL_SIZE + KitModel::PAD_NUM_MAX * KIT_PAD_SIZE;  // 1978
    static constexpr int SKIT_TRAILER_SIZE = 4;
    static constexpr int SOUN_HEADER_SIZE = 12;
    static constexpr int SOUND_ENTRY_SIZE = 40;
    static constexpr int WAVE_NODE_SIZE = 4;
    // Sample data is copied through one buffer of this size.
    static constexpr qint64 COPY_BLOCK_SIZE = 1 << 20;

    percussionpadfile();
    // A copy whose source used its own sound table uses its own table too.
    percussionpadfile(const percussionpadfile& other);
    percussionpadfile& operator=(const percussionpadfile& other);

    // Defaults of the chunks the current curFlag uses.
    void initFileChunk();

    // Points the kit readers and writers at 100-kit arrays of the caller.
    void setKitArrays(P_KIT_BASE_PARA* base, P_PEDAL_SETTING* pedal,
                      P_KIT_PAD_SETTING (*pad)[KitModel::PAD_NUM_MAX]);
    // Points the sound-table writers at a table of WAVE_MAX_COUNT1 entries.
    void setSoundTable(P_SOUND_INDEX* table);

    // --- container ---------------------------------------------------------
    bool getChunkIndex(QIODevice* file);
    bool writeIdentityChunk(QIODevice* file);
    bool writeIndexChunk(QIODevice* file);
    quint32 judgeFileType(QIODevice* file);
    bool readIndex(QIODevice* file, int flag);
    qint8 readKitNum(QIODevice* file);
    static quint32 str2int(QString str);
    static void str2CharArray(QString str, char* charArray, quint8 length);
    static QString charArray2String(const quint8* data, quint32 len);

    // --- global chunk --------------------------------------------------------
    void initGlobalChunk();
    quint32 calculateGlobalChunkSize();
    quint32 calculateGlobalChunkSize1();
    bool writeGlobalChunk(QIODevice* file);
    bool readGlobalChunk(QIODevice* file);

    // --- kit chunk -----------------------------------------------------------
    quint32 calculateSkitChunkSize();
    bool writeSkitChunk(QIODevice* file);
    bool writeSkitChunkKit(QIODevice* file);
    bool writeSkitChunkPad(QIODevice* file, int kitIndex);
    bool readSkitChunk(QIODevice* file);
    bool readSingleSkitChunk(QIODevice* file, int kitIndex, int unused = 0);

    // --- sound chunk and node lists -----------------------------------------
    quint32 calculateWaveNodeSize();
    bool writeWaveNodeChunk(QIODevice* file, int listNumber);
    bool readWaveNodeChunk(QIODevice* file);
    // The sample data is copied in blocks of COPY_BLOCK_SIZE; `stop`, when
    // set, is asked after each block, and true ends the write (false is
    // returned, what was written stays in `file`).
    bool writeSoundChunk(QIODevice* file, const std::function<bool()>& stop = {});
    bool writeKitSoundChunk(QIODevice* file, int kitIndex, const std::function<bool()>& stop = {});
    bool readSounChunk(QIODevice* file);
    bool readMultiKitSoundChunk(QIODevice* file, int waveCount = 0, int clickCount = 0);
    quint16 judgeWaveTotalNumber(QIODevice* file, int type);
    QString judgeWaveName(QIODevice* file, int index, int type);
    quint64 judgeWaveTotalLength(QIODevice* file);
    void addKitSoundList(quint32 soundNumber);

    // --- layout --------------------------------------------------------------
    // Sizes and addresses of every chunk, of every sound's data and of the
    // kit records' sample starts. False when the table is larger than its
    // capacity or the file would not fit the 32-bit addresses.
    bool calculateChunkSize();

    FILE_IDENTITY_CHUNK identityChunk;
    FILE_INDEX_CHUNK indexChunk;
    WAVE_NODE_FILE1 wn1Chunk;
    WAVE_NODE_FILE2 wn2Chunk;
    FILE_GLOBAL_CHUNK globalChunk;
    NEW_FILE_GLOBAL_CHUNK new_globalChunk;
    FILE_KIT_CHUNK kitChunk;
    FILE_SOUND_CHUNK soundChunk;
    P_SOUND_INDEX sound[KitModel::WAVE_MAX_COUNT1];
    QVector<int> kitSoundList;
    QString rvkdFileName;

private:
    bool readSoundTable(QIODevice* file, bool kitIni);
    bool writeSoundData(QIODevice* file, bool diagnose, const std::function<bool()>& stop);
    quint32 nodeCount() const;
};
