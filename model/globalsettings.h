#pragma once
// The editor's global-settings records (metronome, audio, MIDI, display,
// master effects, trigger attributes), the rules by which the global page's
// value texts turn back into stored values, and the copy of the records into
// a current-layout global chunk.

#include "kitconstants.h"
#include "percussionpadfile1.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

namespace KitModel {

// Metronome settings.
struct CLICK_SETTING {
    quint32 click_startCluster = 0;
    quint32 click_waveLength = 0;
    quint8 clickSoundNo = 0;
    quint8 interval = 0;
    quint8 pan = 0;
    quint8 volume = 0;
    quint8 output = 0;
    quint8 reserved[3] = {};
};

// Audio and MIDI settings: the global chunk's own records.
using AUDIO_SETTING = P_AUDIO_SETTING;
using MIDI_SETTING = P_MIDI_SETTING;

// Display settings. The chunk stores led_logo before tempo_indicate, so the
// model keeps its own record and the fields are always copied by name.
struct LCD_LED_CHUNK {
    quint8 lcd_contrast = 0;
    quint8 led_type = 0;
    quint8 tempo_indicate = 0;
    quint8 led_logo = 0;
};

// One of the 64 master-effect slots, and the trigger attributes of one
// input: the global chunk's own records.
using M_NEW_MASTER_EFFECT = NEW_MASTER_EFFECT;
using M_PAD_FS_TRIG_ATTR = NEW_PAD_FS_TRIG_ATTR;

constexpr int MASTER_EFFECT_COUNT = 64;
constexpr int KIT_CHAIN_COUNT = 9;
constexpr int KIT_CHAIN_STEPS = 20;
// Stored metronome pan of the text "Center".
constexpr quint8 CLICK_PAN_CENTER = 64;

// The value texts of the global page, as the page shows them. The value
// labels carry the stored values as text; the loaders write them and the
// global-chunk builder reads them back.
namespace GlobalText {

// A label's text read as a base-10 number, 0 when it is none, cut to 8 bits.
quint8 number(const QString& text);
// "OFF" 0, any other text 1.
quint8 offOrOn(const QString& text);
// "OFF" 0, "ON" 1, any other text 2 ("Reserved").
quint8 midiSync(const QString& text);
// "OFF" 0, "ON" 1, any other text: previous.
quint8 offOnOrKeep(const QString& text, quint8 previous);
// "Phone" 1, "Master&Phone" 0, any other text: previous.
quint8 output(const QString& text, quint8 previous);
// "Center" 64, any other text its number.
quint8 clickPan(const QString& text);
// The channel shown from 1, stored from 0.
quint8 midiChannel(const QString& text);
// "OFF" 0, "Type1" 1, "Type2" 2, any other text: previous.
quint8 ledType(const QString& text, quint8 previous);
// The logo box's current index; 1 when it has no current item.
quint8 ledLogo(int currentIndex);
// "1.01" -> 0x0101: the number before the first point is the high byte, the
// trimmed number after it the low byte.
quint16 versionWord(const QString& text);

} // namespace GlobalText

// What the global page shows, gathered from its widgets.
struct GlobalPageTexts {
    QString clickInterval;
    QString clickPan;
    QString clickVolume;
    QString clickOutput;
    QString audioVolume;
    QString btAudioVolume;
    QString systanGain;
    QString audioOutput;
    QString globalCH;
    QString midiExtCtrl;
    QString midiSync;
    QString softThru;
    QString pcSw;
    QString ccSw;
    QString fxCtrl1CC;
    QString fxCtrl2CC;
    QString lcdContrast;
    QString tempoIndicate;
    QString ledType;       // current text of the LED type box
    int ledLogoIndex = -1; // current index of the LED logo box
};

// Stores the page's values in the records. The metronome sound's number and
// positions are not on the page's labels and stay as they are; a text that
// matches none of a field's words keeps the field's previous value where the
// rules say so.
void readGlobalPage(const GlobalPageTexts& page, CLICK_SETTING& click, AUDIO_SETTING& audio,
                    MIDI_SETTING& midi, LCD_LED_CHUNK& lced);

// Copies the metronome, audio, MIDI and display records into the chunk
// (reserved bytes 0).
void copyGlobalRecords(NEW_FILE_GLOBAL_CHUNK& chunk, const CLICK_SETTING& click, const AUDIO_SETTING& audio,
                       const MIDI_SETTING& midi, const LCD_LED_CHUNK& lced);

// Kit chains: each record i gives row i of the chain table; the last open
// record gives the chain in use (none open: 0 and 0). Works on any record
// with isChainOpen, kit_chain, kit_chain_No and curKitChain[9][20].
template<class Chain>
void copyKitChains(P_KIT_CHAIN& kc, const QVector<Chain>& chains)
{
    bool open = false;
    for (int i = 0; i < KIT_CHAIN_COUNT && i < chains.size(); ++i) {
        const Chain& c = chains.at(i);
        if (c.isChainOpen == 1) {
            kc.kit_chain = c.kit_chain;
            kc.kit_chain_No = c.kit_chain_No;
            open = true;
        }
        for (int s = 0; s < KIT_CHAIN_STEPS; ++s)
            kc.kitChain[i][s] = c.curKitChain[i][s];
    }
    if (!open) {
        kc.kit_chain = 0;
        kc.kit_chain_No = 0;
    }
    kc.reserved[0] = 0;
    kc.reserved[1] = 0;
}

} // namespace KitModel
