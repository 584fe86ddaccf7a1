/*
 * Builds the fixed value and text tables that the pad and kit widgets use, and looks values up in
 * both directions by a linear search over each table's rows. Each table accessor builds its table
 * once, in a function-local static on its first call, and returns a reference that stays valid.
 * The other helpers convert pitch, tempo sync, colour and input numbers. They also map the list of
 * pad modes a widget shows onto stored mode numbers and onto the rules that choosing a mode
 * applies to the other widgets.
 */
#include "padvalues.h"

#include "kitconstants.h"

namespace PadValues {

QStringList ValueTable::texts() const
{
    QStringList out;
    out.reserve(rows.size());
    for (const Entry& e : rows)
        out << e.text;
    return out;
}

// The first matching row wins, so with duplicate values or texts the later rows are never found.
int ValueTable::positionOfValue(int value) const
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).value == value)
            return i;
    }
    return -1;
}

int ValueTable::positionOfText(const QString& text) const
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).text == text)
            return i;
    }
    return -1;
}

// Looks up the position, then the row. A value missing from the table gives an empty string, so
// decay().text(100) is empty.
QString ValueTable::text(int value) const
{
    const int p = positionOfValue(value);
    return p < 0 ? QString() : rows.at(p).text;
}

int ValueTable::value(const QString& text, int fallback) const
{
    const int p = positionOfText(text);
    return p < 0 ? fallback : rows.at(p).value;
}

namespace {

// Pairs texts and values by position. The value list must hold at least as many items as the text
// list, because v moves forward once per text with no check of its own.
ValueTable makeTable(std::initializer_list<const char*> texts, std::initializer_list<int> values)
{
    QVector<ValueTable::Entry> rows;
    auto v = values.begin();
    for (const char* t : texts)
        rows.append({*v++, QString::fromLatin1(t)});
    return ValueTable(rows);
}

// Each text gets its index as its value, starting with 0 for the first.
ValueTable makeSequence(std::initializer_list<const char*> texts)
{
    QVector<ValueTable::Entry> rows;
    int v = 0;
    for (const char* t : texts)
        rows.append({v++, QString::fromLatin1(t)});
    return ValueTable(rows);
}

} // namespace

const ValueTable& pan()
{
    static const ValueTable table = [] {
        QVector<ValueTable::Entry> rows;
        // k counts down so the items run from L16 to L1 in widget order. The value 64 - 4k gives 0
        // for L16 and 60 for L1.
        for (int k = 16; k >= 1; --k)
            rows.append({64 - 4 * k, QStringLiteral("L") + QString::number(k)});
        rows.append({64, QStringLiteral("Center")});
        // The right side mirrors the left in steps of 4, up to R15 at 124.
        for (int k = 1; k <= 15; ++k)
            rows.append({64 + 4 * k, QStringLiteral("R") + QString::number(k)});
        rows.append({127, QStringLiteral("R16")});  // the top of the 7-bit range, not 128
        return ValueTable(rows);
    }();
    return table;
}

const ValueTable& decay()
{
    static const ValueTable table = makeTable({"OFF", "1", "2", "3", "4"}, {255, 188, 128, 88, 60});
    return table;
}

const ValueTable& loop()
{
    static const ValueTable table = makeSequence({"OFF", "*2", "*4", "*8", "Infinite"});
    return table;
}

const ValueTable& padMode()
{
    static const ValueTable table = makeSequence(
        {"Wave A Only", "Wave B Only", "Simultaneously", "Switch", "Round Robin", "HH Pedal", "Mix", "Fade"});
    return table;
}

const ValueTable& trigType()
{
    static const ValueTable table = makeSequence({"Shot", "Alt"});
    return table;
}

const ValueTable& polyMono()
{
    static const ValueTable table = makeSequence({"Mono", "Poly"});
    return table;
}

const ValueTable& offOn()
{
    static const ValueTable table = makeSequence({"OFF", "ON"});
    return table;
}

const ValueTable& muteGroup()
{
    static const ValueTable table = makeSequence({"OFF", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    return table;
}

const ValueTable& midiGate()
{
    static const ValueTable table = [] {
        QVector<ValueTable::Entry> rows;
        rows.append({0, QStringLiteral("OFF")});
        rows.append({1, QStringLiteral("ALT")});
        // Computed from the integer tenths so that every text occurs once.
        for (int v = 2; v <= 81; ++v)
            rows.append({v, QString::number((v - 1) / 10) + QLatin1Char('.') + QString::number((v - 1) % 10)});
        return ValueTable(rows);
    }();
    return table;
}

const ValueTable& ledColour()
{
    static const ValueTable table = makeSequence({"OFF", "Red", "Green", "Blue", "Orange", "ZeOrange", "Yellow",
        "GreBlue", "MayGreen", "LigGreen", "LigBlue", "Cyan", "Purple", "AntPink", "HtViolet", "PrlViolet",
        "White"});
    return table;
}

quint8 panValue(const QString& text)
{
    // Any text not in the table, such as an empty string, maps to centre 64. Every pan value fits
    // in 8 bits, so the cast loses nothing.
    return quint8(pan().value(text, 64));
}

quint8 pitchValue(int key)
{
    // A key out of range is stored as 12. Otherwise key -12 gives 0, key 0 gives 12 and key 12
    // gives 24.
    if (key < PITCH_KEY_MIN || key > PITCH_KEY_MAX)
        return 12;
    return quint8(key - PITCH_KEY_MIN);
}

bool pitchKnown(int value)
{
    return value >= 0 && value <= PITCH_KEY_MAX - PITCH_KEY_MIN;
}

int pitchKey(int value)
{
    // Reverses pitchValue on 0 to 24, so value 5 gives key -7. Any other value gives 0.
    return pitchKnown(value) ? value + PITCH_KEY_MIN : 0;
}

QString tempoSyncText(int value)
{
    if (value == 0)
        return QStringLiteral("OFF");
    // Values 1 to 19 and values above 240 have no text.
    if (value >= 20 && value <= 240)
        return QString::number(value);
    return QString();
}

int tempoSyncValue(const QString& text)
{
    if (text == QLatin1String("OFF"))
        return 0;
    bool ok = false;
    // A text that does not parse as an unsigned number gives -1. A parsed number is cut to its low
    // 8 bits, so "300" gives 44, while "20" to "240" come back unchanged.
    const uint n = text.toUInt(&ok);
    return ok ? int(quint8(n)) : -1;
}

quint8 colourCode(int position)
{
    // Keeps only the positions that exist in ledColour(), so a negative position gives 0.
    return position >= 0 && position <= 16 ? quint8(position) : quint8(0);
}

bool isFootSwitch(int pad)
{
    // Every index from 17 up counts as a foot switch; there is no upper bound here.
    return pad >= FOOT_SWITCH_FIRST;
}

QString inputName(int pad)
{
    // The KitModel counts split the indices into groups: pads below NORMAL_PAD_NUM, then triggers
    // below EXTEND_INPUT_NUM, then foot switches. Each group is numbered from 1.
    if (pad < 0 || pad >= KitModel::PAD_NUM_MAX)
        return QString();
    if (pad < KitModel::NORMAL_PAD_NUM)
        return QStringLiteral("PAD") + QString::number(pad + 1);
    if (pad < KitModel::EXTEND_INPUT_NUM)
        return QStringLiteral("TRIG") + QString::number(pad - KitModel::NORMAL_PAD_NUM + 1);
    return QStringLiteral("FS") + QString::number(pad - KitModel::EXTEND_INPUT_NUM + 1);
}

namespace {

// Stored modes in list order.
const int FootSwitchModes[] = {0, 5};
// Mode 5 is left out of the pad list, so list positions differ from stored modes from there on;
// pad position 5 is stored mode 6.
const int PadModes[] = {0, 1, 2, 3, 4, 6, 7};

} // namespace

QStringList padModeItems(bool footSwitch)
{
    QStringList out;
    if (footSwitch) {
        for (int m : FootSwitchModes)
            out << padMode().text(m);
    } else {
        for (int m : PadModes)
            out << padMode().text(m);
    }
    return out;
}

int padModePosition(bool footSwitch, int mode)
{
    if (footSwitch) {
        // The bounds 2 and 7 are the element counts of FootSwitchModes and PadModes, and must
        // change whenever those arrays change.
        for (int i = 0; i < 2; ++i) {
            if (FootSwitchModes[i] == mode)
                return i;
        }
        return -1;
    }
    for (int i = 0; i < 7; ++i) {
        if (PadModes[i] == mode)
            return i;
    }
    return -1;
}

int padModeAt(bool footSwitch, int position)
{
    if (footSwitch)
        return position >= 0 && position < 2 ? FootSwitchModes[position] : -1;
    return position >= 0 && position < 7 ? PadModes[position] : -1;
}

PadModeRule padModeRule(bool footSwitch, int position)
{
    PadModeRule r;
    // Maps the list position to a stored mode first, so foot-switch position 1 gives mode 5 and
    // its row. A position outside the list gives -1 and falls to the default branch.
    const int mode = padModeAt(footSwitch, position);
    switch (mode) {
    case 0:  // Wave A Only
    case 1:  // Wave B Only
        r.loopEnabled = true;
        break;
    case 5:  // HH Pedal
    case 4:  // Round Robin
        r.loopForcedOff = true;
        break;
    case 2:  // Simultaneously
        r.loopForcedOff = true;
        r.trigEnabled = true;
        r.trigStored = true;
        break;
    case 3:  // Switch
    case 6:  // Mix
    case 7:  // Fade
        r.loopForcedOff = true;
        r.trigStored = true;
        r.velocityEnabled = true;
        break;
    default:
        // Returns with known still false, so the caller leaves the loop, trigger and velocity
        // widgets as they are.
        return r;
    }
    r.known = true;
    return r;
}

} // namespace PadValues
