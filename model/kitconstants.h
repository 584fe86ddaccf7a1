#pragma once
// Limits of the kit model and of the kit files. Shared by the kit records
// (kitmodel.h) and the kit-file codec (percussionpadfile1.h).

namespace KitModel {

// Inputs of a kit: PAD1..PAD9, TRIG1..TRIG8, FS1, FS2 (indices 0 to 18).
constexpr int PAD_NUM_MAX = 19;
constexpr int NORMAL_PAD_NUM = 9;
constexpr int EXT_TRIG_NUM = 8;
constexpr int EXT_FOOT_SW_NUM = 2;
// Inputs with a layer A and a layer B (the pads and the triggers).
constexpr int EXTEND_INPUT_NUM = 17;
// Sounds of the hi-hat pedal.
constexpr int HH_NUM_MAX = 5;

// Kits are numbered 1 to KIT_MAX_COUNT and stored at number - 1.
constexpr int KIT_MAX_COUNT = 100;
constexpr int KIT_NAME_MAX = 10;
constexpr int SOUND_NAME_LENGTH_MAX = 16;

// Sounds the editor puts into one file, without the metronome sounds.
constexpr int WAVE_MAX_COUNT = 9999;
// Metronome sounds of a complete set.
constexpr int CLICK_WAVE_COUNT = 5;
// Entries of a sound table.
constexpr int WAVE_MAX_COUNT1 = 10240;
// Nodes of a WAV1/WAV2 list. A table of n entries gives n - 3 nodes: the
// largest list the editor writes (9999 sounds + 5 metronome sounds) has
// 10001 nodes, the largest a full table can give 10237.
constexpr int WAVE_NODE_MAX = WAVE_MAX_COUNT1;

// Chunks an index can list.
constexpr int CHUNK_INDEX_MAX = 5;

} // namespace KitModel
