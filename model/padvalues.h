#pragma once
// Value tables of the pad settings panel and the kit page: the numbers a pad
// or kit record stores and the texts the widgets show for them. Widget-free;
// the page controllers and the window's lookup methods use them.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace PadValues {

// A two-way table of stored values and widget texts, in widget item order.
class ValueTable {
public:
    struct Entry {
        int value;
        QString text;
    };

    explicit ValueTable(QVector<Entry> entries) : rows(std::move(entries)) {}

    int size() const { return rows.size(); }
    const Entry& at(int position) const { return rows.at(position); }
    QStringList texts() const;

    // Item position of a stored value or of a text (exact, case-sensitive);
    // -1 when the table has none.
    int positionOfValue(int value) const;
    int positionOfText(const QString& text) const;

    // The text of a stored value; empty when the table has none.
    QString text(int value) const;
    // The value of a text; fallback when the table has none.
    int value(const QString& text, int fallback = -1) const;

private:
    QVector<Entry> rows;
};

// Pan of layers A and B: "L16" 0, "L15" 4 ... "L1" 60, "Center" 64,
// "R1" 68 ... "R15" 124, "R16" 127 (33 items).
const ValueTable& pan();
// Decay: "OFF" 255, "1" 188, "2" 128, "3" 88, "4" 60.
const ValueTable& decay();
// Loop: "OFF", "*2", "*4", "*8", "Infinite" for 0 to 4.
const ValueTable& loop();
// Pad modes 0 to 7: "Wave A Only", "Wave B Only", "Simultaneously",
// "Switch", "Round Robin", "HH Pedal", "Mix", "Fade".
const ValueTable& padMode();
// Trigger type: "Shot" 0, "Alt" 1.
const ValueTable& trigType();
// "Mono" 0, "Poly" 1 (the item order of the poly/mono box).
const ValueTable& polyMono();
// "OFF" 0, "ON" 1 (dynamics, external control).
const ValueTable& offOn();
// Mute group: "OFF" 0, "1" ... "9".
const ValueTable& muteGroup();
// MIDI gate, 82 entries: "OFF" 0, "ALT" 1, then value v from 2 to 81 the
// gate time (v - 1) / 10 with one decimal ("0.1" ... "8.0").
const ValueTable& midiGate();
// LED colours 0 to 16: "OFF", "Red", ... "PrlViolet", "White". The colour
// boxes of the kit page offer 0 to 15.
const ValueTable& ledColour();

// Stored value of the pan text; 64 (centre) for a text not in the table.
quint8 panValue(const QString& text);

// Pitch: stored value = semitones + 12 for -12 ... +12.
constexpr int PITCH_KEY_MIN = -12;
constexpr int PITCH_KEY_MAX = 12;
// Stored value of a key; 12 (no shift) for a key outside -12 ... +12.
quint8 pitchValue(int key);
// Key of a stored value; 0 for a value outside 0 ... 24.
int pitchKey(int value);
bool pitchKnown(int value);

// Tempo sync: "OFF" 0, "20" ... "240"; empty for any other value.
QString tempoSyncText(int value);
// "OFF" 0, else the unsigned decimal number (cut to 8 bits); -1 for a text
// that is neither.
int tempoSyncValue(const QString& text);

// MIDI channel: item position = value; 0 ... 15 are "1" ... "16", 16 is
// "Global CH".
constexpr int MIDI_CHANNEL_ITEMS = 17;
constexpr int MIDI_CHANNEL_GLOBAL = 16;

// Colour code of an item position of a colour box: 0 ... 16 keep their
// value, any other position gives 0.
quint8 colourCode(int position);

// Inputs of a kit.
constexpr int FOOT_SWITCH_FIRST = 17;  // FS1; FS2 is 18
bool isFootSwitch(int pad);
// Selector texts "PAD1" ... "PAD9", "TRIG1" ... "TRIG8", "FS1", "FS2".
QString inputName(int pad);

// The mode list a pad offers: the foot switches "Wave A Only", "HH Pedal";
// every other input "Wave A Only", "Wave B Only", "Simultaneously",
// "Switch", "Round Robin", "Mix", "Fade".
QStringList padModeItems(bool footSwitch);
// Position of a stored mode in that list; -1 when the list does not offer it.
int padModePosition(bool footSwitch, int mode);
// Stored mode of a list position; -1 for a position outside the list.
int padModeAt(bool footSwitch, int position);

// What choosing a mode does to the loop, trigger type and velocity widgets.
// Every known row also gives the velocity box the range 0 to 127 and the
// value 127.
struct PadModeRule {
    bool known = false;          // false: the three widgets stay as they are
    bool loopEnabled = false;
    bool loopForcedOff = false;  // the loop box shows "OFF"
    bool trigEnabled = false;
    bool trigStored = false;     // the trigger box shows the pad's stored type, else "Shot"
    bool velocityEnabled = false;
};
PadModeRule padModeRule(bool footSwitch, int position);
constexpr int VELOCITY_MAX = 127;

} // namespace PadValues
