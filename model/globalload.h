#pragma once
// The global settings of a loaded file (BIN or global INI): what goes into
// the document's global records, and the texts the global page shows. The
// page keeps the metronome, audio, MIDI and display values as label texts
// (the global chunk builder reads them back), so the load hands those over
// as texts; a value outside a label's words leaves that label as it was.

#include "kitdocument.h"
#include "percussionpadfile1.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace GlobalLoad {

// What the global page shows after a load. An absent text leaves its widget
// as it is.
struct Texts {
    std::optional<QString> version;          // BIN only
    std::optional<QString> editEffect;       // labEditEffect
    std::optional<QString> effectOff;        // labEffectOFF
    std::optional<int> clickSoundNo;         // spin box value (metronome sound number + 1)
    std::optional<QString> clickName;
    std::optional<QString> clickInterval;
    std::optional<QString> clickPan;
    std::optional<QString> clickVolume;
    std::optional<QString> clickOutput;
    std::optional<QString> audioVolume;
    std::optional<QString> btAudioVolume;
    std::optional<QString> systanGain;
    std::optional<QString> audioOutput;
    std::optional<QString> globalCH;
    std::optional<QString> midiExtCtrl;
    std::optional<QString> midiSync;
    std::optional<QString> softThru;
    std::optional<QString> pcSw;
    std::optional<QString> ccSw;
    std::optional<QString> fxCtrl1CC;
    std::optional<QString> fxCtrl2CC;
    std::optional<QString> lcdContrast;
    std::optional<QString> ledType;          // current text of the LED type box
    std::optional<int> ledLogoIndex;         // current index of the LED logo box
    std::optional<QString> tempoIndicate;
    std::optional<QString> recLevel;
    std::optional<QString> autoState;
    std::optional<QString> loopClick;
    std::optional<QString> loopQtz;
    std::optional<QString> loopMeas;
    std::optional<QString> loopMeasIndex;
    std::optional<QString> recPad;
    // Old layout: the master effect's name on the effect number label and
    // empty control labels. The current layout shows master-effect slot 1.
    std::optional<QString> masterEffectName;
    bool clearEffectControls = false;
};

// The version label of a version word: low byte, ".0", high byte
// (257 -> "1.01", 0x0203 -> "3.02").
QString versionText(quint16 version);

// The size that decides the layout: the current layout's size field when
// the old layout's is 0 or the current one's is 843, else the old one's.
int globalSize(const percussionpadfile& codec);

// Takes the global chunk read into codec (layout chosen by size: above 488
// the current one) into the document's records (master effects, kit chains,
// trigger attributes, recording and loop values, globalSize) and returns
// the page's texts. bin: the chunk came from a BIN (the version label
// follows it). The metronome sound's name is taken from doc.clickList.
//
// The old layout's two LED records go into doc.curLed (their eight setting
// bytes each); the current layout has none and leaves curLed as it is.
// The nine kit chains come in as records 0 to 8 (8 kept by the old layout),
// steps stored as 255 empty. The trigger attributes of the layout fill the
// 19 entries of its list, which is made when it has none.
Texts apply(const percussionpadfile& codec, int size, bool bin, KitDocumentData& doc);

} // namespace GlobalLoad
