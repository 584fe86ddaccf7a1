// Kit effects and Active FX: types, control labels and values, the control
// value rule, and what a commit stores.
#include "editorfixture.h"
#include "editortests.h"

#include "tests/support/scripteddialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

namespace {

// Builds the three control captions for one effect row, using "-" for any label that is hidden
// relative to its parent. Because isVisibleTo checks only up to the parent, the result holds even
// before the settings window is shown, as in startState.
QStringList labels(const EffectWidgets& w, int effect)
{
    QStringList out;
    for (int c = 0; c < 3; ++c)
        out << (w.label[effect][c]->isVisibleTo(w.label[effect][c]->parentWidget()) ? w.label[effect][c]->text()
                                                                                     : QStringLiteral("-"));
    return out;
}

// Reads the three control values of one effect. Hidden controls are still read, so an unused
// control shows up as its stored value, for example 999.
QList<int> values(const EffectWidgets& w, int effect)
{
    QList<int> out;
    for (int c = 0; c < 3; ++c)
        out << w.control[effect][c]->value();
    return out;
}

} // namespace

// Qt Test class. Each private slot is one test case, and each slot ending in _data provides the
// rows for the slot of the same name without that suffix.
class TestEffects : public QObject {
    Q_OBJECT

private slots:
    // Checks the state before showSettings runs. Index 3 is the Active FX row, so its third
    // caption reads "Effect4 Ctrl3:", because the caption number is the effect index plus 1.
    void startState()
    {
        EditorFixture f;
        for (int e = 0; e < 4; ++e) {
            QCOMPARE(f.w.effects.type[e]->currentText(), QStringLiteral("OFF"));
            QCOMPARE(labels(f.w.effects, e), (QStringList{"-", "-", "-"}));
            QCOMPARE(values(f.w.effects, e), (QList<int>{999, 999, 999}));
            QVERIFY(!f.w.effects.control[e][0]->isEnabled());
            QCOMPARE(f.w.effects.label[e][2]->text(), QStringLiteral("Effect%1 Ctrl3:").arg(e + 1));
        }
    }

    // The user's choice of a type: the labels and the kit's remembered (at
    // first the default) values of that type; "-" is a hidden row.
    void typeChosen_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("values");
        // Rows 0 to 2 are kit effects and row 3 is Active FX. The kit DELAY and the active DELAY
        // use different captions but the same defaults, 102, 211 and 102. Any control whose label
        // is "-" carries 999.
        QTest::newRow("kit DELAY") << 0 << "DELAY" << QStringList{"LEVEL:", "DELAY TIME:", "Damping:"}
                                   << QList<int>{102, 211, 102};
        QTest::newRow("kit PLATE") << 1 << "PLATE" << QStringList{"Reverb Time:", "HF Filter:", "LF Filter:"}
                                   << QList<int>{336, 113, 229};
        QTest::newRow("kit CHORUS") << 2 << "CHORUS" << QStringList{"Depth:", "Width:", "Rate:"}
                                    << QList<int>{144, 165, 150};
        QTest::newRow("active DELAY") << 3 << "DELAY" << QStringList{"Level:", "Delay Time:", "Damping:"}
                                      << QList<int>{102, 211, 102};
        QTest::newRow("PITCH SHIFT") << 3 << "PITCH SHIFT" << QStringList{"Pitch Shift:", "-", "-"}
                                     << QList<int>{127, 999, 999};
        QTest::newRow("PING PONG") << 3 << "PING PONG" << QStringList{"Delay:", "Feedback:", "-"}
                                   << QList<int>{380, 230, 999};
        QTest::newRow("REV_CHORUS") << 3 << "REV_CHORUS" << QStringList{"Reverb Mix:", "Chorus Rate:", "Chorus Mix:"}
                                    << QList<int>{349, 123, 374};
    }
    void typeChosen()
    {
        QFETCH(int, effect);
        QFETCH(QString, type);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, values);
        // The dialog recorder is created before the fixture, so it captures any message box the
        // type handler raises.
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        f.w.effects.type[effect]->setCurrentText(type);
        // The :: prefix is needed because the fetched local named labels hides the helper with the
        // same name in the anonymous namespace.
        QCOMPARE(::labels(f.w.effects, effect), labels);
        QCOMPARE(::values(f.w.effects, effect), values);
        QVERIFY(dialogs.messages.isEmpty());
        // The commit stores the type code and the values.
        f.page->commitShown();
        // Index 0 is the kit that is shown by default.
        const KitModel::soundKit& k = f.doc.kitAttrList[0];
        // Active FX stores the combo index itself in pedalChunk. The kit effects instead store a
        // code that kitEffectCode derives from the index. For PITCH SHIFT, active_effectCtrl3 must
        // therefore be 999.
        if (effect == 3) {
            QCOMPARE(int(k.pedalChunk.active_fx), f.w.effects.type[3]->currentIndex());
            QCOMPARE(int(k.pedalChunk.active_effectCtrl1), values.at(0));
            QCOMPARE(int(k.pedalChunk.active_effectCtrl3), values.at(2));
        } else {
            const quint8 codes[] = {k.kit_effect1, k.kit_effect2, k.kit_effect3};
            QCOMPARE(int(codes[effect]), KitEffects::kitEffectCode(f.w.effects.type[effect]->currentIndex()));
        }
    }

    // "OFF" hides the rows, shows the form's captions on them and writes
    // 999 into the kit at once.
    void offWrites999()
    {
        // GATE's first default, 133, reaches the kit only after the commit. This gives the later
        // 999 a previous value to overwrite.
        EditorFixture f;
        f.showSettings();
        f.w.effects.type[1]->setCurrentText("GATE");
        f.page->commitShown();
        QCOMPARE(f.doc.kitAttrList[0].effect2_ctrl1, quint16(133));
        // Choosing OFF writes 999 into the kit straight away, with no commit needed, and hides the
        // controls. The label keeps the form's caption, here "Effect2 Ctrl1:" for index 1.
        f.w.effects.type[1]->setCurrentText("OFF");
        QCOMPARE(f.doc.kitAttrList[0].effect2_ctrl1, quint16(999));
        QCOMPARE(f.doc.kitAttrList[0].effect2_ctrl3, quint16(999));
        QCOMPARE(values(f.w.effects, 1), (QList<int>{999, 999, 999}));
        QCOMPARE(f.w.effects.label[1][0]->text(), QStringLiteral("Effect2 Ctrl1:"));
        QVERIFY(f.w.effects.control[1][0]->isHidden());
        f.page->commitShown();
        // After the commit, the type code for OFF is 0.
        QCOMPARE(f.doc.kitAttrList[0].kit_effect2, quint8(0));
        QCOMPARE(f.doc.kitAttrList[0].effect2_ctrl2, quint16(999));
    }

    // A value the user types is not remembered for the type: choosing
    // another type and back shows the remembered value again.
    void typedValueNotRemembered()
    {
        EditorFixture f;
        f.showSettings();
        f.w.effects.type[0]->setCurrentText("DELAY");
        // The typed value 300 does not replace DELAY's remembered value. Switching to REV1 and
        // back shows 102 again.
        f.w.effects.control[0][0]->setValue(300);
        f.w.effects.type[0]->setCurrentText("REV1");
        f.w.effects.type[0]->setCurrentText("DELAY");
        QCOMPARE(f.w.effects.control[0][0]->value(), 102);
        // The test expects DELAY on the first effect of the first kit to take its first value from
        // this entry. Because the value is read again on every choice, going OFF and back shows
        // 55.
        f.doc.kitEffectList1[0][1].parm1 = 55;  // as a loaded file leaves it
        f.w.effects.type[0]->setCurrentText("OFF");
        f.w.effects.type[0]->setCurrentText("DELAY");
        QCOMPARE(f.w.effects.control[0][0]->value(), 55);
    }

    // 512 to 998 is refused with the message and the box returns to the
    // last accepted value; 511 and 999 pass silently.
    void controlRule_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("messages");
        // Tests both edges of the rule. 511 is the highest value accepted and 512 the lowest
        // refused. 998 is still refused, while 999 passes as the unused marker. The kept value of
        // 102 is DELAY's default, which is the last value accepted.
        QTest::newRow("511") << 511 << 511 << 0;
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("512") << 512 << 102 << 1;
        QTest::newRow("600") << 600 << 102 << 1;
        QTest::newRow("998") << 998 << 102 << 1;
        QTest::newRow("999") << 999 << 999 << 0;
    }
    void controlRule()
    {
        QFETCH(int, typed);
        QFETCH(int, kept);
        QFETCH(int, messages);
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        f.w.effects.type[0]->setCurrentText("DELAY");
        f.w.effects.control[0][0]->setValue(typed);
        QCOMPARE(f.w.effects.control[0][0]->value(), kept);
        QCOMPARE(dialogs.messages.size(), messages);
        if (messages) {
            // shown() joins the title and the text with "|". The message offers only an Ok button.
            QCOMPARE(dialogs.shown().first(), QStringLiteral("Invalid Value|Value must be between 0 and 511."));
            QCOMPARE(dialogs.messages.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
    }

    // A refused value returns to the value of the kit shown, not to one
    // accepted while another kit was shown.
    void refusedValueReturnsToTheShownKit()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        // Index 1 is kit 2, because kitNo counts from 1.
        f.doc.kitAttrList[1].kit_effect1 = 1;
        f.doc.kitAttrList[1].effect1_ctrl1 = 77;
        f.w.effects.type[0]->setCurrentText("DELAY");
        f.w.effects.control[0][0]->setValue(300);
        f.w.page.kitNo->setValue(2);
        // The value 300 was accepted on kit 1. After kitNo switches to kit 2, the refused 700 must
        // fall back to kit 2's stored 77, not to 300.
        f.w.effects.control[0][0]->setValue(700);
        QCOMPARE(f.w.effects.control[0][0]->value(), 77);
        QCOMPARE(dialogs.messages.size(), 1);
    }

    // Stored codes and what they show; an unchanged page stores the code
    // again, also where no item carries it.
    void storedCodesKept_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("8 PLATE") << 8 << "PLATE";
        QTest::newRow("5 REV1") << 5 << "REV1";
        QTest::newRow("11 CHORUS") << 11 << "CHORUS";
        // Codes that no item carries leave the combo with no current item, and the test compares
        // that case as an empty string. 200 lies beyond every code listed here.
        QTest::newRow("2") << 2 << "";
        QTest::newRow("3") << 3 << "";
        QTest::newRow("4") << 4 << "";
        QTest::newRow("7") << 7 << "";
        QTest::newRow("12") << 12 << "";
        QTest::newRow("200") << 200 << "";
    }
    void storedCodesKept()
    {
        QFETCH(int, code);
        QFETCH(QString, shown);
        EditorFixture f;
        f.showSettings();
        KitModel::soundKit& k = f.doc.kitAttrList[1];
        k.kit_effect1 = k.kit_effect2 = k.kit_effect3 = quint8(code);
        // Active FX gets a different code, offset by 4, so its round trip is checked separately
        // from the kit effects.
        k.pedalChunk.active_fx = quint8(code + 4);
        k.effect1_ctrl1 = 321;
        f.w.page.kitNo->setValue(2);
        for (int e = 0; e < 3; ++e) {
            QComboBox* box = f.w.effects.type[e];
            // A box with an index below 0 has no item to read, so its text counts as empty.
            QCOMPARE(box->currentIndex() < 0 ? QString() : box->currentText(), shown);
        }
        // The stored 321 is shown instead of the type's default, because no type handler ran while
        // the kit was loaded.
        QCOMPARE(f.w.effects.control[0][0]->value(), 321);
        // Moving to kit 3 leaves kit 2. Its codes must come back unchanged, including codes that
        // no combo item could have shown.
        f.w.page.kitNo->setValue(3);
        QCOMPARE(int(k.kit_effect1), code);
        QCOMPARE(int(k.kit_effect3), code);
        QCOMPARE(int(k.pedalChunk.active_fx), code + 4);
        QCOMPARE(k.effect1_ctrl1, quint16(321));
    }

    // Effect numbers: 10 and 255 show as 0; the hidden boxes never change
    // what is stored.
    void effectNumbers()
    {
        EditorFixture f;
        f.showSettings();
        KitModel::soundKit& k = f.doc.kitAttrList[1];
        // 10 and 255 both show as index 0, 3 shows as index 3, and Active FX number 7 matches no
        // item, so its index is -1.
        k.effect1_no = 10;
        k.effect2_no = 255;
        k.effect3_no = 3;
        k.pedalChunk.active_no = 7;
        f.w.page.kitNo->setValue(2);
        QCOMPARE(f.w.effects.number[0]->currentIndex(), 0);
        QCOMPARE(f.w.effects.number[1]->currentIndex(), 0);
        QCOMPARE(f.w.effects.number[2]->currentIndex(), 3);
        QCOMPARE(f.w.effects.number[3]->currentIndex(), -1);
        // Leaving kit 2 must not write the displayed indexes back. The stored 10, 255 and 7 all
        // survive.
        f.w.page.kitNo->setValue(1);
        QCOMPARE(k.effect1_no, quint8(10));
        QCOMPARE(k.effect2_no, quint8(255));
        QCOMPARE(k.pedalChunk.active_no, quint8(7));
    }

    // Showing a kit runs no type handler: its stored values stay.
    void kitSwitchKeepsValues()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        KitModel::soundKit& k = f.doc.kitAttrList[1];
        k.kit_effect2 = 0;  // OFF with values a file left behind
        k.effect2_ctrl1 = 12;
        k.pedalChunk.active_fx = 3;
        // The value 600 breaks the 0 to 511 rule, but loading a kit checks nothing. No message
        // appears and the box shows 600.
        k.pedalChunk.active_effectCtrl1 = 600;  // out of range, shown as stored
        k.pedalChunk.active_effectCtrl2 = 5;
        f.w.page.kitNo->setValue(2);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(f.w.effects.control[3][0]->value(), 600);
        // Active FX code 3 gives the PITCH SHIFT captions, the same ones that choosing that type
        // in typeChosen produces.
        QCOMPARE(labels(f.w.effects, 3), (QStringList{"Pitch Shift:", "-", "-"}));
        // Switching back to kit 1 stores kit 2 again. The leftover OFF value 12 and both active
        // values must stay exactly as they were set.
        f.w.page.kitNo->setValue(1);
        QCOMPARE(k.effect2_ctrl1, quint16(12));
        QCOMPARE(k.pedalChunk.active_effectCtrl1, quint16(600));
        QCOMPARE(k.pedalChunk.active_effectCtrl2, quint16(5));
    }
};

ZQE_EDITOR_TEST(TestEffects);
#include "tst_effects.moc"
