#pragma once
// Edits of whole kits and of pads on the document's per-kit data.
//
// A kit is more than its record in kitAttrList: beside it the document keeps,
// at the same kit index, the pad settings panel's copy of its 19 inputs
// (kitPadList), its five link groups (kitLinkList), its remembered effect
// values (kitEffectList1 to 4), its names as the main page and the kit chain
// page list them (kitNameList, kitChainNameList) and its save selection flag
// (kitIndexList). Moving or copying a kit takes all of them along, so no
// kit's settings end up in another kit's place; the record's kit_no always
// equals its index.
//
// The edits change data only. The caller commits pending page edits before
// (the kit page's commit), shows the result and tells the document's
// listeners (notifyKitChanged for each kit changed, notifyKitsReset and
// notifyKitChainsChanged after a move).

#include "kitdocument.h"
#include "kitnamerule.h"

#include <QString>

namespace KitEdits {

// Wave number of a layer or hi-hat slot without a sound.
constexpr quint16 NO_SOUND = 0xFFFF;

// ---- kits

enum class Direction { Up, Down };

// Moves the kit at kitIndex one place up or down the kit list, exchanging
// everything it has with the kit at the neighbouring place, and lets the kit
// chains' steps follow both kits. Returns the moved kit's new index, or -1
// (nothing changed) at the ends of the list or for an index that is no kit.
int moveKit(KitDocumentData& doc, int kitIndex, Direction direction);

// Copies kit from onto kit to: the record (kit_no stays to), the pads in the
// panel's copy, link groups, effect values, save selection flag, and the
// source's name in every list (equal names are allowed). Copying a kit onto
// itself changes nothing. False, and nothing changes, when either index is
// no kit.
bool copyKit(KitDocumentData& doc, int from, int to);

// A new name for the kit at kitIndex (the kit-name field, a kit file's
// repaired name): checked by the kit-name rule; when it passes, the kit
// record (whose kit_no becomes kitIndex), the main page's list and the kit
// chain page's list take it. Otherwise nothing changes and the verdict says
// which message to show. An index that is no kit changes nothing either
// (verdict Ok). When changed is given, it tells whether the name was new to
// any of them: a name passed back as it was is no edit.
KitNameRule::Verdict renameKit(KitDocumentData& doc, int kitIndex, const QString& name, bool* changed = nullptr);

// Whether two kit records hold the same values: every field of the kit's
// file records (base, hi-hat pedal, the 19 inputs, reserved bytes too), the
// name and the texts of every sound. A commit that wrote a kit's own values
// back changed nothing.
bool sameKit(const KitModel::soundKit& a, const KitModel::soundKit& b);

// The kit chain page's names handed to the kits: every kit's record and the
// main page's list take the name the page lists for it.
void applyChainNames(KitDocumentData& doc);

// ---- pads (inputs 0 to 18 of a kit: PAD1..PAD9, TRIG1..TRIG8, FS1, FS2)

// Whether the pad menu offers "Pad Copy" for an input: PAD1 to PAD9.
bool canCopyPad(int pad);
// Whether layer (0 = A, 1 = B) of an input has a sound; FS1 and FS2 have
// layer A only.
bool hasSound(const KitModel::soundKit& kit, int pad, int layer);

// Copies input src onto input dst (both PAD1 to PAD9, indexes 0 to 8) of kit
// kitIndex: both sounds and every setting, in the kit record and in the
// panel's copy. The destination keeps its own input number (padNo). A copy
// onto itself changes nothing. False, and nothing changes, for another kit
// or input.
bool copyPad(KitDocumentData& doc, int kitIndex, int src, int dst);

// Removes the sound of one layer (0 = A, 1 = B; B only for inputs 0 to 16):
// its file and name become empty and its wave number NO_SOUND; the sound
// index text, the settings and the panel's copy stay. False for another kit,
// input or layer.
bool clearPadLayer(KitDocumentData& doc, int kitIndex, int pad, int layer);

// "CLEAR": removes the sounds of both layers of all 19 inputs of a kit (file,
// name and sound index texts empty, wave numbers NO_SOUND). The inputs'
// settings, the hi-hat sounds and the panel's copy stay. False for another
// kit.
bool clearKitSounds(KitDocumentData& doc, int kitIndex);

// ---- hi-hat pedal

// Removes the five hi-hat sounds of a kit (names and files empty, wave
// numbers NO_SOUND); thresholds and pedal control stay. False for another kit.
bool clearHiHatSounds(KitDocumentData& doc, int kitIndex);

} // namespace KitEdits
