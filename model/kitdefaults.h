#pragma once
// The records of a new kit: every kit of a fresh editor starts like this.

#include "kitmodel.h"

#include <QString>
#include <QtGlobal>

namespace KitDefaults {

// Name of a new kit.
QString kitName();
// Default MIDI note of input pad (0 to 18); 0 for any other pad.
quint8 midiNote(int pad);
// Input pad (0 to 18) of a new kit.
KitModel::KIT_PAD_SETTING pad(int pad);
// Hi-hat pedal record of a new kit.
KitModel::PEDAL_SETTING pedal();
// Kit kitIndex (0 to 99) of a fresh editor, with its pedal and 19 inputs.
KitModel::soundKit kit(int kitIndex);

} // namespace KitDefaults
