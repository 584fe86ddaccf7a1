#pragma once
// The places of a kit that name a sound file: the five hi-hat sounds and
// layers A and B of the 19 inputs. Every rule that visits a kit's sounds
// walks them here, in one of two orders:
// - HiHatFirst: hi-hat sounds 1 to 5, then inputs 0 to 18 with A before B
//   (the order of a kit's file records, in which the builders resolve them);
// - PadsFirst: inputs 0 to 18 with A before B, then hi-hat sounds 1 to 5
//   (the order in which the sound list follows the kits).
// Every slot is visited, layer B of the foot switches FS1 and FS2 too; a rule
// that leaves those out asks hasLayerB().

#include "kitmodel.h"

#include <QString>
#include <QtGlobal>

#include <type_traits>

namespace KitModel {

// The layers of a kit that refer to a sound.
enum class LayerKind { HiHat, PadA, PadB };

enum class SlotOrder { HiHatFirst, PadsFirst };

// One slot: its text fields in the model and its number and positions in the
// kit's records. SoundSlot points into a kit that may be changed through it,
// ConstSoundSlot into a const one.
template<bool Const>
struct BasicSoundSlot {
    template<class T>
    using Ref = std::conditional_t<Const, const T*, T*>;

    LayerKind kind = LayerKind::PadA;
    int number = 0;               // hi-hat sound 1 to 5, or input 0 to 18
    Ref<QString> file = nullptr;  // the sound's file text
    Ref<QString> name = nullptr;  // the sound's name as the kit shows it
    Ref<quint16> waveNo = nullptr;
    Ref<quint32> startCluster = nullptr;
    Ref<quint32> length = nullptr;
    Ref<quint32> start = nullptr;
    Ref<quint32> end = nullptr;

    // False for a slot that does not exist (all its pointers are null).
    bool isValid() const { return file != nullptr; }
};
using SoundSlot = BasicSoundSlot<false>;
using ConstSoundSlot = BasicSoundSlot<true>;

// True when input carries a layer B the module plays: every input but the
// foot switches FS1 and FS2 (inputs 17 and 18).
inline bool hasLayerB(int input)
{
    return input >= 0 && input < EXTEND_INPUT_NUM;
}

// One slot of a kit; an invalid one for a number out of range.
SoundSlot soundSlot(soundKit& kit, LayerKind kind, int number);
ConstSoundSlot soundSlot(const soundKit& kit, LayerKind kind, int number);
// Layer A or B of one input record (kind PadA or PadB; number is the input).
SoundSlot soundSlot(KIT_PAD_SETTING& pad, LayerKind kind, int number);
ConstSoundSlot soundSlot(const KIT_PAD_SETTING& pad, LayerKind kind, int number);

// Hi-hat sounds 1 to 5. visit takes a SoundSlot (a ConstSoundSlot for a const
// kit).
template<class Kit, class Visit>
void forEachHiHatSlot(Kit& kit, Visit&& visit)
{
    for (int n = 1; n <= HH_NUM_MAX; ++n)
        visit(soundSlot(kit, LayerKind::HiHat, n));
}

// Inputs 0 to 18, layer A before layer B.
template<class Kit, class Visit>
void forEachPadSlot(Kit& kit, Visit&& visit)
{
    for (int j = 0; j < PAD_NUM_MAX; ++j) {
        visit(soundSlot(kit, LayerKind::PadA, j));
        visit(soundSlot(kit, LayerKind::PadB, j));
    }
}

// Every slot of a kit in the given order.
template<class Kit, class Visit>
void forEachSoundSlot(Kit& kit, SlotOrder order, Visit&& visit)
{
    if (order == SlotOrder::HiHatFirst)
        forEachHiHatSlot(kit, visit);
    forEachPadSlot(kit, visit);
    if (order == SlotOrder::PadsFirst)
        forEachHiHatSlot(kit, visit);
}

} // namespace KitModel
