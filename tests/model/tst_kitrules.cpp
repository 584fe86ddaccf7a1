// Widget-free rules of the kit editor: value tables, pad modes, effect
// types, link groups, the records of a new kit and the global page's texts.
#include "model/globalpage.h"
#include "model/kitdefaults.h"
#include "model/kiteffects.h"
#include "model/linkgroups.h"
#include "model/padvalues.h"

#include <QtTest>

using namespace PadValues;

// Slots run in declaration order and share no state; each builds the values it checks from the
// model functions, so rows can be added or removed independently.
class TestKitRules : public QObject {
    Q_OBJECT

private slots:
    // ---- value tables: each row is a stored value and the text shown
    void pan_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        // Pan values step by 4 from 0, and the position is the value divided by 4: 12 / 4 = 3 for
        // `L13`, 64 / 4 = 16 for `Center`.
        QTest::newRow("L16") << 0 << "L16" << 0;
        QTest::newRow("L15") << 4 << "L15" << 1;
        QTest::newRow("L13") << 12 << "L13" << 3;
        QTest::newRow("L1") << 60 << "L1" << 15;
        QTest::newRow("Center") << 64 << "Center" << 16;
        QTest::newRow("R1") << 68 << "R1" << 17;
        QTest::newRow("R15") << 124 << "R15" << 31;
        // The last entry breaks the step of 4: `R16` is stored as 127, the largest 7-bit value, so
        // position 32 is not 128 / 4.
        QTest::newRow("R16 is 127, not 128") << 127 << "R16" << 32;
    }
    void pan()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(int, position);
        // Each row is checked both ways: value to text, value to position, text back to value, and
        // position back to text.
        QCOMPARE(PadValues::pan().size(), 33);
        QCOMPARE(PadValues::pan().text(value), text);
        QCOMPARE(PadValues::pan().positionOfValue(value), position);
        QCOMPARE(int(panValue(text)), value);
        QCOMPARE(PadValues::pan().at(position).text, text);
    }
    void panWithoutEntry_data()
    {
        QTest::addColumn<int>("value");
        // Values between the steps of 4, and 128 and above, have no entry.
        for (int v : {1, 63, 65, 126, 128, 255})
            QTest::addRow("%d", v) << v;
    }
    void panWithoutEntry()
    {
        QFETCH(int, value);
        // A value without an entry gives position -1 and an empty text, not the nearest neighbour.
        QCOMPARE(PadValues::pan().positionOfValue(value), -1);
        QVERIFY(PadValues::pan().text(value).isEmpty());
    }
    // An unknown text falls back to 64, the stored value of `Center`, rather than to 0.
    void panUnknownTextIsCentre() { QCOMPARE(int(panValue(QStringLiteral("R17"))), 64); }

    void decay_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // The decay values fall as the number rises (188, 128, 88, 60), and `OFF` uses 255, so no
        // arithmetic maps text to value; each pair is looked up.
        QTest::newRow("OFF") << 255 << "OFF";
        QTest::newRow("1") << 188 << "1";
        QTest::newRow("2") << 128 << "2";
        QTest::newRow("3") << 88 << "3";
        QTest::newRow("4") << 60 << "4";
    }
    void decay()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(PadValues::decay().text(value), text);
        QCOMPARE(PadValues::decay().value(text), value);
    }
    void decayWithoutEntry()
    {
        QCOMPARE(PadValues::decay().positionOfValue(0), -1);
        QCOMPARE(PadValues::decay().positionOfValue(61), -1);
        // The second argument of `value` is the result for an unknown text; `"5"` is not in the
        // table, so the supplied 0 comes back.
        QCOMPARE(PadValues::decay().value(QStringLiteral("5"), 0), 0);
    }

    void pitch_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        // The stored pitch is the key plus 12, so keys -12 to +12 map to 0 to 24, and 0 is the key
        // of value 12.
        QTest::newRow("-12") << -12 << 0;
        QTest::newRow("-1") << -1 << 11;
        QTest::newRow("0") << 0 << 12;
        QTest::newRow("+1") << 1 << 13;
        QTest::newRow("+12") << 12 << 24;
    }
    void pitch()
    {
        QFETCH(int, key);
        QFETCH(int, value);
        QCOMPARE(int(pitchValue(key)), value);
        QCOMPARE(pitchKey(value), key);
        QVERIFY(pitchKnown(value));
    }
    void pitchWithoutKey()
    {
        QVERIFY(!pitchKnown(25));
        // An unknown stored pitch reads back as key 0, the same as value 12, so `pitchKnown` is
        // the only way to tell the two apart.
        QCOMPARE(pitchKey(25), 0);
        QCOMPARE(pitchKey(255), 0);
    }

    void midiGate_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // The first two values are `OFF` and `ALT`; from 2 on, the text is (value - 1) tenths: 2
        // gives 0.1, 12 gives 1.1, and 81 gives 8.0.
        QTest::newRow("OFF") << 0 << "OFF";
        QTest::newRow("ALT") << 1 << "ALT";
        QTest::newRow("0.1") << 2 << "0.1";
        QTest::newRow("0.2") << 3 << "0.2";
        QTest::newRow("1.0") << 11 << "1.0";
        QTest::newRow("1.1") << 12 << "1.1";
        QTest::newRow("4.0") << 41 << "4.0";
        QTest::newRow("4.9") << 50 << "4.9";
        QTest::newRow("7.9") << 80 << "7.9";
        QTest::newRow("8.0") << 81 << "8.0";
    }
    void midiGate()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(PadValues::midiGate().text(value), text);
        QCOMPARE(PadValues::midiGate().value(text), value);
    }
    void midiGateTextsOccurOnce()
    {
        const QStringList texts = PadValues::midiGate().texts();
        // Values 0 to 81 give 82 entries, and building a set from the texts shows that no text
        // repeats, so text-to-value lookups are unambiguous.
        QCOMPARE(texts.size(), 82);
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 82);
        QVERIFY(PadValues::midiGate().text(82).isEmpty());
        QVERIFY(PadValues::midiGate().text(255).isEmpty());
    }

    void smallTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("loop") << "loop" << QStringList{"OFF", "*2", "*4", "*8", "Infinite"};
        QTest::newRow("mode") << "mode"
                              << QStringList{"Wave A Only", "Wave B Only", "Simultaneously", "Switch", "Round Robin",
                                     "HH Pedal", "Mix", "Fade"};
        QTest::newRow("trigger") << "trigger" << QStringList{"Shot", "Alt"};
        QTest::newRow("poly") << "poly" << QStringList{"Mono", "Poly"};
        QTest::newRow("offon") << "offon" << QStringList{"OFF", "ON"};
        QTest::newRow("mute") << "mute" << QStringList{"OFF", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        QTest::newRow("colour") << "colour"
                                << QStringList{"OFF", "Red", "Green", "Blue", "Orange", "ZeOrange", "Yellow",
                                       "GreBlue", "MayGreen", "LigGreen", "LigBlue", "Cyan", "Purple", "AntPink",
                                       "HtViolet", "PrlViolet", "White"};
    }
    void smallTables()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, texts);
        // Maps each row's name to its table so that one test body serves all seven tables; `value`
        // on an unknown name would give a null pointer, so each row name must appear here.
        const QMap<QString, const ValueTable*> tables{{"loop", &PadValues::loop()}, {"mode", &padMode()},
            {"trigger", &trigType()}, {"poly", &polyMono()}, {"offon", &offOn()}, {"mute", &muteGroup()},
            {"colour", &ledColour()}};
        const ValueTable& t = *tables.value(table);
        QCOMPARE(t.texts(), texts);
        // Stored value = position in every one of these tables.
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(t.at(i).value, i);
            QCOMPARE(t.text(i), texts.at(i));
        }
        // One past the last position has no text, so each table ends exactly at the listed texts.
        QVERIFY(t.text(texts.size()).isEmpty());
        // A text absent from the table returns the supplied default of -7.
        QCOMPARE(t.value(QStringLiteral("nothing"), -7), -7);
    }

    void tempoSync_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("OFF") << 0 << "OFF";
        // Between `OFF` at 0 and the numeric range 20 to 240, values have no text, and so does
        // anything above 240.
        QTest::newRow("1 has no text") << 1 << "";
        QTest::newRow("19 has no text") << 19 << "";
        QTest::newRow("20") << 20 << "20";
        QTest::newRow("240") << 240 << "240";
        QTest::newRow("241 has no text") << 241 << "";
    }
    void tempoSync()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(tempoSyncText(value), text);
        // The reverse lookup is only checked for rows that have a text, since an empty text names
        // no single value.
        if (!text.isEmpty())
            QCOMPARE(tempoSyncValue(text), value);
    }

    void colourCode_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("code");
        // Positions 0 to 16 give the same number as the code, and positions outside that range
        // give 0, the code of `OFF`.
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("16") << 16 << 16;
        QTest::newRow("17") << 17 << 0;
    }
    void colourCode()
    {
        QFETCH(int, position);
        QFETCH(int, code);
        QCOMPARE(int(PadValues::colourCode(position)), code);
    }

    void inputNames()
    {
        // Inputs are numbered from 0: 0 to 8 are the nine pads, 9 to 16 the eight triggers, and 17
        // and 18 the two foot switches; 19 has no name.
        QCOMPARE(inputName(0), QStringLiteral("PAD1"));
        QCOMPARE(inputName(8), QStringLiteral("PAD9"));
        QCOMPARE(inputName(9), QStringLiteral("TRIG1"));
        QCOMPARE(inputName(16), QStringLiteral("TRIG8"));
        QCOMPARE(inputName(17), QStringLiteral("FS1"));
        QCOMPARE(inputName(18), QStringLiteral("FS2"));
        QVERIFY(inputName(19).isEmpty());
        QVERIFY(!isFootSwitch(16));
        QVERIFY(isFootSwitch(17));
    }

    // ---- pad modes
    void modeLists()
    {
        // A foot switch offers only two modes, and the pad list has seven because it leaves out
        // `HH Pedal`, so list positions and mode values differ.
        QCOMPARE(padModeItems(true), (QStringList{"Wave A Only", "HH Pedal"}));
        QCOMPARE(padModeItems(false),
            (QStringList{"Wave A Only", "Wave B Only", "Simultaneously", "Switch", "Round Robin", "Mix", "Fade"}));
    }
    void modePositions_data()
    {
        QTest::addColumn<bool>("footSwitch");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("position");
        QTest::newRow("pad mode 0") << false << 0 << 0;
        QTest::newRow("pad mode 4") << false << 4 << 4;
        // Mode 5 is `HH Pedal`, which the pad list skips, so the modes after it move down one:
        // mode 6 `Mix` is at position 5 and mode 7 `Fade` at position 6.
        QTest::newRow("pad has no HH Pedal") << false << 5 << -1;
        QTest::newRow("pad Mix") << false << 6 << 5;
        QTest::newRow("pad Fade") << false << 7 << 6;
        QTest::newRow("pad mode 8") << false << 8 << -1;
        QTest::newRow("FS mode 0") << true << 0 << 0;
        // In the foot-switch list `HH Pedal` follows `Wave A Only`, so mode 5 sits at position 1.
        QTest::newRow("FS HH Pedal") << true << 5 << 1;
        QTest::newRow("FS has no Wave B") << true << 1 << -1;
        QTest::newRow("FS has no Mix") << true << 6 << -1;
    }
    void modePositions()
    {
        QFETCH(bool, footSwitch);
        QFETCH(int, mode);
        QFETCH(int, position);
        QCOMPARE(padModePosition(footSwitch, mode), position);
        if (position >= 0) {
            // For modes in the list, the position maps back to the same mode, and the list item is
            // the mode's text from the full mode table.
            QCOMPARE(padModeAt(footSwitch, position), mode);
            QCOMPARE(padModeItems(footSwitch).at(position), padMode().text(mode));
        }
    }

    // Each row: which of loop, trigger type and velocity the mode enables,
    // what loop and trigger type show.
    void modeRules_data()
    {
        QTest::addColumn<bool>("footSwitch");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("loopEnabled");
        QTest::addColumn<bool>("loopOff");
        QTest::addColumn<bool>("trigEnabled");
        QTest::addColumn<bool>("trigStored");
        QTest::addColumn<bool>("velocityEnabled");
        // Only the single-wave modes (`Wave A Only`, `Wave B Only`) enable loop, and every other
        // mode forces it off.
        QTest::newRow("FS Wave A Only") << true << 0 << true << false << false << false << false;
        QTest::newRow("FS HH Pedal") << true << 1 << false << true << false << false << false;
        QTest::newRow("Wave A Only") << false << 0 << true << false << false << false << false;
        QTest::newRow("Wave B Only") << false << 1 << true << false << false << false << false;
        // `Simultaneously` is the only mode whose trigger type can be edited; `Switch`, `Mix` and
        // `Fade` keep a stored trigger type without enabling it, and only these three enable
        // velocity.
        QTest::newRow("Simultaneously") << false << 2 << false << true << true << true << false;
        QTest::newRow("Switch") << false << 3 << false << true << false << true << true;
        QTest::newRow("Round Robin") << false << 4 << false << true << false << false << false;
        QTest::newRow("Mix") << false << 5 << false << true << false << true << true;
        QTest::newRow("Fade") << false << 6 << false << true << false << true << true;
    }
    void modeRules()
    {
        QFETCH(bool, footSwitch);
        QFETCH(int, position);
        QFETCH(bool, loopEnabled);
        QFETCH(bool, loopOff);
        QFETCH(bool, trigEnabled);
        QFETCH(bool, trigStored);
        QFETCH(bool, velocityEnabled);
        const PadModeRule r = padModeRule(footSwitch, position);
        QVERIFY(r.known);
        QCOMPARE(r.loopEnabled, loopEnabled);
        QCOMPARE(r.loopForcedOff, loopOff);
        QCOMPARE(r.trigEnabled, trigEnabled);
        QCOMPARE(r.trigStored, trigStored);
        QCOMPARE(r.velocityEnabled, velocityEnabled);
    }
    void modeRuleOutsideList()
    {
        // The foot-switch list has two positions and the pad list seven, so position 2 and
        // position 7 fall outside them, and negative positions are unknown too.
        QVERIFY(!padModeRule(true, 2).known);
        QVERIFY(!padModeRule(false, 7).known);
        QVERIFY(!padModeRule(false, -1).known);
    }

    // ---- effects
    void kitEffectTypes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("defaults");
        // Kit effect items are indexed 0 to 7, but their codes skip numbers (0, 1, 5, 6, 8, 9, 10,
        // 11), so index and code must be converted through these functions.
        QTest::newRow("OFF") << 0 << "OFF" << 0 << QStringList{"", "", ""} << QList<int>{999, 999, 999};
        QTest::newRow("DELAY") << 1 << "DELAY" << 1 << QStringList{"LEVEL:", "DELAY TIME:", "Damping:"}
                               << QList<int>{102, 211, 102};
        QTest::newRow("REV1") << 2 << "REV1" << 5 << QStringList{"Reverb Time:", "HF Filter:", "LF Filter:"}
                              << QList<int>{386, 176, 217};
        QTest::newRow("REV2") << 3 << "REV2" << 6 << QStringList{"Reverb Time:", "HF Filter:", "LF Filter:"}
                              << QList<int>{341, 215, 187};
        QTest::newRow("PLATE") << 4 << "PLATE" << 8 << QStringList{"Reverb Time:", "HF Filter:", "LF Filter:"}
                               << QList<int>{336, 113, 229};
        QTest::newRow("GATE") << 5 << "GATE" << 9 << QStringList{"Decay:", "Pre-delay:", "Damping:"}
                              << QList<int>{133, 5, 186};
        QTest::newRow("PA VOCAL") << 6 << "PA VOCAL" << 10 << QStringList{"Decay:", "Pre-delay:", "Damping:"}
                                  << QList<int>{132, 70, 134};
        QTest::newRow("CHORUS") << 7 << "CHORUS" << 11 << QStringList{"Depth:", "Width:", "Rate:"}
                                << QList<int>{144, 165, 150};
    }
    void kitEffectTypes()
    {
        QFETCH(int, index);
        QFETCH(QString, item);
        QFETCH(int, code);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, defaults);
        const KitEffects::EffectType& t = KitEffects::kitEffectType(index);
        QCOMPARE(t.item, item);
        QCOMPARE(t.code, code);
        QCOMPARE(KitEffects::kitEffectCode(index), code);
        QCOMPARE(KitEffects::kitEffectIndex(code), index);
        // For these eight codes the memory position equals the item index.
        QCOMPARE(KitEffects::kitEffectMemoryPosition(code), index);
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(t.labels[c], labels.at(c));
            // A control is in use exactly when its label is not empty, and unused controls default
            // to 999.
            QCOMPARE(t.uses(c), !labels.at(c).isEmpty());
            QCOMPARE(int(t.defaults[c]), defaults.at(c));
        }
        // The Active FX type of the same code has the same name.
        QCOMPARE(KitEffects::activeFxType(code).item, item);
    }

    // Codes that only the Active FX list has: no kit effect item shows them,
    // and no code indexes past the memory.
    void kitEffectCodesWithoutItem_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("memoryPosition");
        // Codes 2, 3, 4 and 7 have no kit effect item but still have a memory position; 12 and
        // above have neither.
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("7") << 7 << 3;
        QTest::newRow("12") << 12 << -1;
        QTest::newRow("15") << 15 << -1;
        QTest::newRow("255") << 255 << -1;
    }
    void kitEffectCodesWithoutItem()
    {
        QFETCH(int, code);
        QFETCH(int, memoryPosition);
        QCOMPARE(KitEffects::kitEffectIndex(code), -1);
        QCOMPARE(KitEffects::kitEffectMemoryPosition(code), memoryPosition);
    }
    void kitEffectIndexOutOfRange()
    {
        // Indexes outside 0 to 7 give code -1 instead of reading past the list.
        QCOMPARE(KitEffects::kitEffectCode(-1), -1);
        QCOMPARE(KitEffects::kitEffectCode(8), -1);
    }

    void activeFxTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("defaults");
        const QString none;
        // Unused controls have an empty label and the default 999, as in the kit effect list.
        QTest::newRow("0") << 0 << "OFF" << QStringList{none, none, none} << QList<int>{999, 999, 999};
        // Active FX labels use their own capitalisation (`"Level:"` here, `"LEVEL:"` for the kit
        // `DELAY`), so the two lists are not interchangeable for labels.
        QTest::newRow("1") << 1 << "DELAY" << QStringList{"Level:", "Delay Time:", "Damping:"}
                           << QList<int>{102, 211, 102};
        QTest::newRow("2") << 2 << "ECHO_PITCH" << QStringList{"Pitch Shift:", "Echo Delay:", "Echo Mix:"}
                           << QList<int>{454, 484, 442};
        QTest::newRow("3") << 3 << "PITCH SHIFT" << QStringList{"Pitch Shift:", none, none}
                           << QList<int>{127, 999, 999};
        QTest::newRow("4") << 4 << "PING PONG" << QStringList{"Delay:", "Feedback:", none}
                           << QList<int>{380, 230, 999};
        QTest::newRow("5") << 5 << "REV1" << QStringList{"Reverb Time:", "HF Filter:", "LF Filter:"}
                           << QList<int>{386, 176, 217};
        QTest::newRow("6") << 6 << "REV2" << QStringList{"Reverb Time:", "HF Filter:", "LF Filter:"}
                           << QList<int>{341, 215, 187};
        QTest::newRow("7") << 7 << "SPRING VERB" << QStringList{"Reverb Time:", "Diffusion:", "Filter:"}
                           << QList<int>{100, 149, 113};
        QTest::newRow("8") << 8 << "PLATE" << QStringList{"Reverb Time:", "HF Filter:", "LF Filter:"}
                           << QList<int>{336, 113, 229};
        QTest::newRow("9") << 9 << "GATE" << QStringList{"Decay:", "Pre-delay:", "Damping:"}
                           << QList<int>{133, 5, 186};
        QTest::newRow("10") << 10 << "PA VOCAL" << QStringList{"Decay:", "Pre-delay:", "Damping:"}
                            << QList<int>{132, 70, 134};
        QTest::newRow("11") << 11 << "CHORUS" << QStringList{"Depth:", "Width:", "Rate:"}
                            << QList<int>{144, 165, 150};
        QTest::newRow("12") << 12 << "FLANGER" << QStringList{"Depth:", "Width:", "Rate:"}
                            << QList<int>{144, 71, 70};
        QTest::newRow("13") << 13 << "REV_TREMELO" << QStringList{"Reverb Mix:", "Tremelo Rate:", "Tremelo Mix:"}
                            << QList<int>{481, 480, 464};
        QTest::newRow("14") << 14 << "REV_FLANGER" << QStringList{"Reverb Mix:", "Flanger Rate:", "Flanger Mix:"}
                            << QList<int>{466, 196, 444};
        QTest::newRow("15") << 15 << "REV_CHORUS" << QStringList{"Reverb Mix:", "Chorus Rate:", "Chorus Mix:"}
                            << QList<int>{349, 123, 374};
    }
    void activeFxTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, item);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, defaults);
        QVERIFY(KitEffects::activeFxKnown(type));
        const KitEffects::EffectType& t = KitEffects::activeFxType(type);
        QCOMPARE(t.item, item);
        // For Active FX the type number is the code itself, and the item list is ordered by type,
        // so position 3 is `PITCH SHIFT`.
        QCOMPARE(t.code, type);
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(t.labels[c], labels.at(c));
            QCOMPARE(int(t.defaults[c]), defaults.at(c));
        }
        QCOMPARE(KitEffects::activeFxItems().at(type), item);
    }
    void activeFxOutOfRange()
    {
        QVERIFY(!KitEffects::activeFxKnown(-1));
        // Types run from 0 to 15, so 16 is unknown.
        QVERIFY(!KitEffects::activeFxKnown(16));
        const KitEffects::EffectMemory m = KitEffects::EffectMemory::defaults();
        // Out-of-range reads from `EffectMemory` return values whose first parameter is 999 rather
        // than failing: Active FX type 16, kit effect index 8, and kit effect number 3 when only 0
        // to 2 exist.
        QCOMPARE(m.activeFxValues(16).parm1, quint16(999));
        QCOMPARE(m.kitEffectValues(0, 8).parm1, quint16(999));
        QCOMPARE(m.kitEffectValues(3, 1).parm1, quint16(999));
    }

    void controlCheck_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("check");
        const int accepted = int(KitEffects::ControlCheck::Accepted);
        const int unused = int(KitEffects::ControlCheck::Unused);
        const int refused = int(KitEffects::ControlCheck::Refused);
        // Control values 0 to 511 are accepted, 999 marks an unused control, and everything else,
        // including 512 to 998 and negatives, is refused.
        QTest::newRow("0") << 0 << accepted;
        QTest::newRow("511") << 511 << accepted;
        QTest::newRow("512") << 512 << refused;
        QTest::newRow("600") << 600 << refused;
        QTest::newRow("998") << 998 << refused;
        QTest::newRow("999") << 999 << unused;
        QTest::newRow("-1") << -1 << refused;
    }
    void controlCheck()
    {
        QFETCH(int, value);
        QFETCH(int, check);
        QCOMPARE(int(KitEffects::checkControl(value)), check);
    }

    void effectMemoryDefaults()
    {
        const KitEffects::EffectMemory m = KitEffects::EffectMemory::defaults();
        // Each of the three kit effects holds one entry per item (eight), and entry 4, `PLATE`,
        // starts at that item's default of 336.
        for (int e = 0; e < 3; ++e) {
            QCOMPARE(m.kitEffect[e].size(), 8);
            QCOMPARE(m.kitEffectValues(e, 4).parm1, quint16(336));
        }
        QCOMPARE(m.activeFx.size(), 16);
        QCOMPARE(m.activeFxValues(3).parm1, quint16(127));
        QCOMPARE(m.activeFxValues(3).parm2, quint16(999));
        // The numbers are shown as given, without shifting them by one.
        QCOMPARE(KitEffects::formCaption(4, 3), QStringLiteral("Effect4 Ctrl3:"));
    }

    // ---- link groups
    void linkAllowed_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("other");
        QTest::addColumn<bool>("allowed");
        // 0 means no input, which may pair with anything, even another 0; the same input twice in
        // one group is refused.
        QTest::newRow("OFF and OFF") << 0 << 0 << true;
        QTest::newRow("PAD1 and OFF") << 1 << 0 << true;
        QTest::newRow("PAD1 and PAD2") << 1 << 2 << true;
        QTest::newRow("PAD2 and PAD2") << 2 << 2 << false;
        QTest::newRow("Trig8 and Trig8") << 17 << 17 << false;
    }
    void linkAllowed()
    {
        QFETCH(int, input);
        QFETCH(int, other);
        QFETCH(bool, allowed);
        QCOMPARE(LinkGroups::allowed(input, other), allowed);
    }
    void linkGroupFields()
    {
        KitModel::soundKit kit;
        // Group `g` is given pads 2g+1 and 2g+2 so that every field gets a different value and a
        // swapped field would show.
        for (int g = 0; g < LinkGroups::GROUP_COUNT; ++g)
            LinkGroups::setGroup(kit, g, {quint8(2 * g + 1), quint8(2 * g + 2)});
        // Group 0 lives in the kit's own fields, and groups 1 to 4 in `pedalChunk`, so `setGroup`
        // and `group` hide where each group is stored.
        QCOMPARE(kit.pad_link1, quint8(1));
        QCOMPARE(kit.pad_link2, quint8(2));
        QCOMPARE(kit.pedalChunk.pad_link2_1, quint8(3));
        QCOMPARE(kit.pedalChunk.pad_link3_2, quint8(6));
        QCOMPARE(kit.pedalChunk.pad_link4_1, quint8(7));
        QCOMPARE(kit.pedalChunk.pad_link5_2, quint8(10));
        const auto groups = LinkGroups::groups(kit);
        QCOMPARE(groups.size(), 5);
        // Group 4 was given 2*4+1 = 9.
        QCOMPARE(groups.at(4).link_pad1, quint8(9));
        LinkGroups::setGroup(kit, 5, {1, 1});  // no sixth group: nothing changes
        // An out-of-range group is ignored on write and reads back with 0 in its first pad.
        QCOMPARE(LinkGroups::group(kit, 5).link_pad1, quint8(0));
    }

    // ---- a new kit
    void defaultNotes_data()
    {
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("note");
        // One default MIDI note per input, in input order: nine pads, eight triggers, then the two
        // foot switches (44 and 35).
        const int notes[] = {49, 47, 51, 48, 45, 43, 36, 38, 42, 60, 61, 62, 63, 64, 65, 66, 67, 44, 35};
        for (int p = 0; p < 19; ++p)
            QTest::addRow("%s", qPrintable(inputName(p))) << p << notes[p];
        QTest::newRow("beyond FS2") << 19 << 0;
    }
    void defaultNotes()
    {
        QFETCH(int, pad);
        QFETCH(int, note);
        QCOMPARE(int(KitDefaults::midiNote(pad)), note);
    }
    void defaultKit()
    {
        // The kit number is taken from the argument, while the other fields get fixed start
        // values.
        const KitModel::soundKit k = KitDefaults::kit(41);
        QCOMPARE(k.kit_no, quint8(41));
        QCOMPARE(k.kit_name, QStringLiteral("New Kit"));
        QCOMPARE(k.kit_volume, quint8(100));
        QCOMPARE(k.kit_tempo, quint8(120));
        QCOMPARE(k.click_beat, quint8(1));
        QCOMPARE(k.click_volune, quint8(64));
        QCOMPARE(k.effect2_ctrl3, quint16(999));
        QCOMPARE(k.bottom_color, quint8(4));
        QCOMPARE(k.work_color, quint8(1));
        QCOMPARE(k.reserved[3], quint8(1));
        QCOMPARE(k.pedalChunk.pedal_contrl, quint8(8));
        QCOMPARE(k.pedalChunk.hh_wave5_no, quint16(0xFFFF));
        QCOMPARE(k.pedalChunk.hh_layer1, quint8(100));
        QCOMPARE(k.pedalChunk.hh_layer3, quint8(40));
        QCOMPARE(k.pedalChunk.hh_midi_code, quint8(46));
        QCOMPARE(k.pedalChunk.active_effectCtrl2, quint16(999));
        // Index 18 is the second foot switch; `padNo` stores that zero-based index, and its
        // `midi_code` matches the last default note above.
        const KitModel::KIT_PAD_SETTING& fs2 = k.kpadChunk[18];
        QCOMPARE(fs2.padNo, quint8(18));
        QCOMPARE(fs2.midi_code, quint8(35));
        QCOMPARE(fs2.midi_channel, quint8(16));
        QCOMPARE(fs2.pad_output, quint8(1));
        QCOMPARE(fs2.aWaveNo, quint16(0xFFFF));
        // Start values sit on table entries: pan 64 is `Center`, pitch 12 is key 0, and decay 255
        // is shown as `OFF`.
        QCOMPARE(fs2.bWavePan, quint8(64));
        QCOMPARE(fs2.aWavePitch, quint8(12));
        QCOMPARE(fs2.bWavePitch_cent, quint8(50));
        QCOMPARE(fs2.aWaveDecay, quint8(255));
        QCOMPARE(PadValues::decay().text(fs2.aWaveDecay), QStringLiteral("OFF"));
        QCOMPARE(fs2.velocity, quint8(127));
        QCOMPARE(fs2.dynamic, quint8(1));
        QCOMPARE(fs2.poly_mono, quint8(1));
        QCOMPARE(fs2.pad_volume, quint8(100));
    }

    // ---- global page
    void trigAttrTexts()
    {
        const auto attrs = GlobalPage::defaultTrigAttrs();
        // One attribute record per input, 19 in all, so index 0 is `PAD1` and 17 and 18 are the
        // foot switches.
        QCOMPARE(attrs.size(), 19);
        const GlobalPage::TrigAttrTexts pad1 = GlobalPage::trigAttrTexts(attrs.at(0));
        QCOMPARE(QStringList({pad1.type, pad1.sensivity, pad1.curve, pad1.maskTime, pad1.retrigLevel,
                     pad1.antiCross, pad1.threshold, pad1.dynamicRange}),
            QStringList({"0", "15", "Linear", "15", "5", "5", "15", "5"}));
        // The foot switches start with different sensitivity and retrigger values from the pads.
        for (int fs : {17, 18}) {
            const GlobalPage::TrigAttrTexts t = GlobalPage::trigAttrTexts(attrs.at(fs));
            QCOMPARE(t.sensivity, QStringLiteral("50"));
            QCOMPARE(t.retrigLevel, QStringLiteral("10"));
        }
        // Out-of-range attribute values are set by hand because the default records hold none.
        KitModel::M_PAD_FS_TRIG_ATTR odd;
        odd.curve = 4;
        odd.mask_time = 255;
        const GlobalPage::TrigAttrTexts t = GlobalPage::trigAttrTexts(odd);
        QVERIFY(t.curve.isEmpty());  // the label keeps its text
        // An unknown curve gives an empty text, while mask time 255 is shown as `"/"`.
        QCOMPARE(t.maskTime, QStringLiteral("/"));
    }
    void oldTrigAttrTexts()
    {
        const auto attrs = GlobalPage::defaultOldTrigAttrs();
        QCOMPARE(attrs.size(), 19);
        QCOMPARE(attrs.at(9).open, quint8(50));
        QCOMPARE(attrs.at(11).trig_mode, quint8(1));
        GlobalPage::PAD_FS_TRIG_ATTR a = attrs.at(0);
        GlobalPage::TrigAttrTexts t = GlobalPage::trigAttrTexts(a);
        // For the older record, whether type and retrigger level give text, `"/"` or nothing
        // depends on its model and `trig_mode`.
        QCOMPARE(t.type, QStringLiteral("/"));
        QCOMPARE(t.retrigLevel, QStringLiteral("/"));
        QVERIFY(t.dynamicRange.isEmpty());
        a.model = 3;
        a.trig_mode = 0;
        // With model 3 and `trig_mode` 0 the type text becomes empty and the retrigger level reads
        // `"Single"`.
        t = GlobalPage::trigAttrTexts(a);
        QVERIFY(t.type.isEmpty());
        QCOMPARE(t.retrigLevel, QStringLiteral("Single"));
    }
    void masterEffectTexts_data()
    {
        QTest::addColumn<int>("no");
        QTest::addColumn<int>("param");
        QTest::addColumn<QString>("noText");
        QTest::addColumn<QString>("paramText");
        // Effect numbers 255 and 10 both show `"/"`, and so does a parameter of 999, while 0 and
        // 511 are shown as numbers.
        QTest::newRow("none") << 255 << 0 << "/" << "0";
        QTest::newRow("10") << 10 << 999 << "/" << "/";
        QTest::newRow("3") << 3 << 511 << "3" << "511";
    }
    void masterEffectTexts()
    {
        QFETCH(int, no);
        QFETCH(int, param);
        QFETCH(QString, noText);
        QFETCH(QString, paramText);
        KitModel::M_NEW_MASTER_EFFECT slot;
        slot.no = quint8(no);
        // All three parameters get the same value so one expected text checks every control.
        slot.param1 = slot.param2 = slot.param3 = quint16(param);
        const GlobalPage::MasterEffectTexts t = GlobalPage::masterEffectTexts(slot);
        QCOMPARE(t.no, noText);
        for (const QString& c : t.ctrl)
            QCOMPARE(c, paramText);
    }
    void masterEffectNames()
    {
        const QStringList names = GlobalPage::masterEffectNames();
        // The list is fixed in length; its first and last names, and the one at 21, anchor the
        // order.
        QCOMPARE(names.size(), 24);
        QCOMPARE(names.first(), QStringLiteral("THRU"));
        QCOMPARE(names.at(21), QStringLiteral("DANCD-FLA-L"));
        QCOMPARE(names.last(), QStringLiteral("ACT XOVER"));
    }
    // The start texts read back into the records give the default values.
    void startTextsReadBack()
    {
        KitModel::CLICK_SETTING click;
        KitModel::AUDIO_SETTING audio;
        KitModel::MIDI_SETTING midi;
        KitModel::LCD_LED_CHUNK lced;
        // Round trip: the start texts are parsed into the four records, so any change to a start
        // text changes the defaults checked below.
        KitModel::readGlobalPage(GlobalPage::startTexts(), click, audio, midi, lced);
        QCOMPARE(click.interval, quint8(4));
        QCOMPARE(click.pan, quint8(64));
        QCOMPARE(click.volume, quint8(100));
        QCOMPARE(click.output, quint8(0));
        QCOMPARE(audio.volume, quint8(100));
        QCOMPARE(audio.bt_volume, quint8(100));
        QCOMPARE(audio.systan_gain, quint8(0));
        QCOMPARE(audio.output, quint8(1));
        QCOMPARE(midi.global_ch, quint8(9));
        QCOMPARE(midi.ext_ctrl, quint8(0));
        QCOMPARE(midi.midi_sync, quint8(0));
        QCOMPARE(midi.fx_ctrl1_cc, quint8(71));
        QCOMPARE(midi.fx_ctrl2_cc, quint8(72));
        QCOMPARE(lced.lcd_contrast, quint8(10));
        QCOMPARE(lced.led_type, quint8(1));
        QCOMPARE(lced.tempo_indicate, quint8(1));
        QCOMPARE(lced.led_logo, quint8(1));
    }
};

// `QTEST_GUILESS_MAIN` builds `main` with a `QCoreApplication`, and the `.moc` include is needed
// because the `Q_OBJECT` class is declared in this `.cpp` file.
QTEST_GUILESS_MAIN(TestKitRules)
#include "tst_kitrules.moc"
