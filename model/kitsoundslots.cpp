/*
 * Maps a layer kind and a number to pointers at the model fields of one sound slot. One template
 * per record kind fills the slot. The public overloads only choose between the mutable and the
 * const slot type, so a kit, a const kit and a single input record share one field table. A kind
 * or number with no slot yields a default slot whose pointers are all null, which isValid reports
 * as false.
 */
#include "kitsoundslots.h"

namespace KitModel {

namespace {

// The one table of which field belongs to which slot, for a kit and for a
// const kit alike.
template<class Slot, class Pad>
Slot padSlotOf(Pad& pad, LayerKind kind, int number)
{
    // The number is copied into the slot unchecked; only the kind chooses between the A and B
    // fields.
    if (kind == LayerKind::PadA)
        return {kind, number, &pad.soundFile0, &pad.soundName0, &pad.aWaveNo, &pad.aWaveStartCluster,
                &pad.aWaveLength, &pad.aWaveStart, &pad.aWaveEnd};
    if (kind == LayerKind::PadB)
        return {kind, number, &pad.soundFile1, &pad.soundName1, &pad.bWaveNo, &pad.bWaveStartCluster,
                &pad.bWaveLength, &pad.bWaveStart, &pad.bWaveEnd};
    // HiHat asked of a single input record lands here, because a pad record has no hi-hat fields.
    return {};
}

template<class Slot, class Pedal>
Slot hiHatSlotOf(Pedal& p, int number)
{
    const LayerKind h = LayerKind::HiHat;
    // Hi-hat numbers are 1-based, so 0 and anything above 5 give an empty slot.
    switch (number) {
    case 1:
        return {h, 1, &p.hh_wave1_file, &p.hh_wave1_name, &p.hh_wave1_no, &p.hh_wave1_startCluster,
                &p.hh_wave1_length, &p.hh_wave1_start, &p.hh_wave1_end};
    case 2:
        return {h, 2, &p.hh_wave2_file, &p.hh_wave2_name, &p.hh_wave2_no, &p.hh_wave2_startCluster,
                &p.hh_wave2_length, &p.hh_wave2_start, &p.hh_wave2_end};
    case 3:
        return {h, 3, &p.hh_wave3_file, &p.hh_wave3_name, &p.hh_wave3_no, &p.hh_wave3_startCluster,
                &p.hh_wave3_length, &p.hh_wave3_start, &p.hh_wave3_end};
    case 4:
        return {h, 4, &p.hh_wave4_file, &p.hh_wave4_name, &p.hh_wave4_no, &p.hh_wave4_startCluster,
                &p.hh_wave4_length, &p.hh_wave4_start, &p.hh_wave4_end};
    case 5:
        return {h, 5, &p.hh_wave5_file, &p.hh_wave5_name, &p.hh_wave5_no, &p.hh_wave5_startCluster,
                &p.hh_wave5_length, &p.hh_wave5_start, &p.hh_wave5_end};
    default:
        return {};
    }
}

template<class Slot, class Kit>
Slot kitSlotOf(Kit& kit, LayerKind kind, int number)
{
    if (kind == LayerKind::HiHat)
        return hiHatSlotOf<Slot>(kit.pedalChunk, number);
    // Only pad numbers are range-checked here, because the hi-hat branch above checks its own 1 to
    // 5.
    if (number < 0 || number >= PAD_NUM_MAX)
        return {};
    return padSlotOf<Slot>(kit.kpadChunk[number], kind, number);
}

} // namespace

SoundSlot soundSlot(soundKit& kit, LayerKind kind, int number)
{
    return kitSlotOf<SoundSlot>(kit, kind, number);
}

ConstSoundSlot soundSlot(const soundKit& kit, LayerKind kind, int number)
{
    return kitSlotOf<ConstSoundSlot>(kit, kind, number);
}

SoundSlot soundSlot(KIT_PAD_SETTING& pad, LayerKind kind, int number)
{
    return padSlotOf<SoundSlot>(pad, kind, number);
}

ConstSoundSlot soundSlot(const KIT_PAD_SETTING& pad, LayerKind kind, int number)
{
    return padSlotOf<ConstSoundSlot>(pad, kind, number);
}

} // namespace KitModel
