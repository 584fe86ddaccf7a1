// The pad map and its menu: the cells' texts for layers A and B and the foot
// switches, the menu's entries per input, clearing a layer, Pad Copy (also
// for a kit that is no longer current) and CLEAR.
#include "editorfixture.h"
#include "editortests.h"

#include "editor/kitselection.h"
#include "model/kitedits.h"
#include "tests/support/scripteddialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Every layer of kit index k gets a sound named after kit, input and layer,
// and each input settings of its own.
void fillSounds(KitDocument& doc, int k)
{
    // Only the kit at index k is touched, and both of its copies are filled: kitAttrList here and
    // kitPadList at the end.
    KitModel::soundKit& kit = doc.kitAttrList[k];
    // Names are kit number and input number, both one-based. For example, k = 0 and p = 3 gives
    // "K1A4" for layer A and "K1B4" for layer B.
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
        KitModel::KIT_PAD_SETTING& s = kit.kpadChunk[p];
        s.soundName0 = QStringLiteral("K%1A%2").arg(k + 1).arg(p + 1);
        s.soundFile0 = QStringLiteral("/s/a%1.wav").arg(p);
        s.soundIndex0 = QStringLiteral("a%1").arg(p);
        s.aWaveNo = quint16(100 + p);
        // Only inputs below EXTEND_INPUT_NUM get a layer B, so the foot switch inputs keep layer B
        // empty.
        if (p < KitModel::EXTEND_INPUT_NUM) {
            s.soundName1 = QStringLiteral("K%1B%2").arg(k + 1).arg(p + 1);
            s.soundFile1 = QStringLiteral("/s/b%1.wav").arg(p);
            s.soundIndex1 = QStringLiteral("b%1").arg(p);
            s.bWaveNo = quint16(200 + p);
        }
        // midi_code 30 + p differs for each input. This lets later checks tell a kept setting from
        // a cleared or copied one.
        s.midi_code = quint8(30 + p);
        s.aWaveVolume = quint8(p * 3);
    }
    // The panel copy is rebuilt from the whole chunk array, so both copies agree before the test
    // acts.
    doc.kitPadList[k] = QVector<KitModel::KIT_PAD_SETTING>(std::begin(kit.kpadChunk), std::end(kit.kpadChunk));
}

// Members are built in declaration order, so menu exists before the two addAction initialisers
// below use it.
struct Menu {
    QMenu menu;
    QAction* copy = menu.addAction(QStringLiteral("Pad Copy "));
    QAction* clear = menu.addAction(QStringLiteral("Clear Assignments"));
};

} // namespace

class TestPadMenu : public QObject {
    Q_OBJECT

private slots:
    void cellTexts()
    {
        EditorFixture f;
        fillSounds(f.doc, 0);
        // This empties layer B of input 4 only, so exactly one B cell should show no text.
        f.doc.kitAttrList[0].kpadChunk[3].soundName1.clear();
        // Kit number 1 is the kit at index 0, which fillSounds filled as "K1…".
        f.page->showKit(1);
        const PadMapWidgets& m = f.w.padMap;
        QCOMPARE(m.labelA[0]->text(), QStringLiteral("K1A1"));
        QCOMPARE(m.labelB[0]->text(), QStringLiteral("K1B1"));
        QCOMPARE(m.labelB[3]->text(), QString());
        // Index 16 is the last input shown with a B cell; indices 17 and 18 have a null labelB.
        QCOMPARE(m.labelA[16]->text(), QStringLiteral("K1A17"));
        QCOMPARE(m.labelB[16]->text(), QStringLiteral("K1B17"));
        // The foot switches have a cell with layer A only.
        QCOMPARE(m.labelA[17]->text(), QStringLiteral("K1A18"));
        QCOMPARE(m.labelA[18]->text(), QStringLiteral("K1A19"));
        QVERIFY(!m.labelB[17] && !m.labelB[18]);

        // No such kit: name field and labels empty, the settings label kept.
        QVERIFY(!f.page->padMap().showKit({}, 0));
        QCOMPARE(f.w.page.kitName->text(), QString());
        QCOMPARE(m.labelA[0]->text(), QString());
        QCOMPARE(m.labelB[16]->text(), QString());
        QCOMPARE(m.labelA[18]->text(), QString());
        QCOMPARE(f.w.page.kitNameLabel->text(), QStringLiteral("New Kit"));
    }

    // Labels are "labPad", then the two-digit one-based input, then the layer letter. The pad
    // column is that input minus one. Copy is enabled only for inputs 1 to 9, whatever their
    // sound.
    void menuItemsPerInput_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("layer");
        QTest::newRow("PAD2 A, empty") << "labPad02a" << false << true << 1 << 0;
        QTest::newRow("PAD1 A, sound") << "labPad01a" << true << true << 0 << 0;
        QTest::newRow("PAD9 B, sound") << "labPad09b" << true << true << 8 << 1;
        QTest::newRow("TRIG3 B, sound") << "labPad12b" << true << false << 11 << 1;
        QTest::newRow("TRIG8 A, empty") << "labPad17a" << false << false << 16 << 0;
        QTest::newRow("FS1 A, sound") << "labPad18a" << true << false << 17 << 0;
        QTest::newRow("FS2 A, empty") << "labPad19a" << false << false << 18 << 0;
    }

    void menuItemsPerInput()
    {
        QFETCH(QString, label);
        QFETCH(bool, sound);
        QFETCH(bool, copy);
        QFETCH(int, pad);
        QFETCH(int, layer);
        EditorFixture f;
        Menu m;
        PadMenuController& menu = f.page->padMenu();
        menu.setMenu(&m.menu, m.copy, m.clear);
        // Only four cells get a sound: PAD1 A, PAD9 B, TRIG3 B and FS1 A. Every other row presses
        // an empty cell.
        f.doc.kitAttrList[0].kpadChunk[0].soundName0 = QStringLiteral("Kick");
        f.doc.kitAttrList[0].kpadChunk[8].soundName1 = QStringLiteral("Rim");
        f.doc.kitAttrList[0].kpadChunk[11].soundName1 = QStringLiteral("Tom");
        f.doc.kitAttrList[0].kpadChunk[17].soundName0 = QStringLiteral("Splash");

        // prepare takes the pressed label's object name and returns true for any cell of the pad
        // map, empty or not.
        QVERIFY(menu.prepare(label));
        QCOMPARE(m.copy->isEnabled(), copy);
        QCOMPARE(m.clear->isEnabled(), sound);
        QCOMPARE(menu.pad(), pad);
        QLabel* pressed = f.root.findChild<QLabel*>(label);
        QVERIFY(pressed);
        // Only a press on a layer with a sound highlights the label; an empty cell keeps an empty
        // style sheet.
        QCOMPARE(pressed->styleSheet(), sound ? PadMenuController::highlightStyle() : QString());
        if (sound)
            QCOMPARE(menu.layer(), layer);
        else
            QCOMPARE(menu.layer(), 0);  // the layer of the last press with a sound
    }

    void pressesOutsideThePadMap()
    {
        EditorFixture f;
        Menu m;
        PadMenuController& menu = f.page->padMenu();
        // Before setMenu, prepare refuses any label, even a valid one.
        QVERIFY(!menu.prepare(QStringLiteral("labPad01a")));  // no menu yet
        menu.setMenu(&m.menu, m.copy, m.clear);
        // Input 20 lies past the last input, and the foot switch FS1 has no B cell; both are
        // refused.
        QVERIFY(!menu.prepare(QStringLiteral("labPad20a")));
        QVERIFY(!menu.prepare(QStringLiteral("labPad18b")));
        QVERIFY(menu.prepare(QStringLiteral("labPad18a")));
    }

    // A left press on any label removes the highlight of every label.
    void leftPressRemovesEveryHighlight()
    {
        EditorFixture f;
        Menu m;
        PadMenuController& menu = f.page->padMenu();
        menu.setMenu(&m.menu, m.copy, m.clear);
        fillSounds(f.doc, 0);
        // fillSounds gives every input a layer A sound, so both presses highlight. The second
        // press leaves the first label's highlight in place, as the next check shows.
        QVERIFY(menu.prepare(QStringLiteral("labPad03b")));
        QVERIFY(menu.prepare(QStringLiteral("labPad19a")));
        QCOMPARE(f.w.padMap.labelB[2]->styleSheet(), PadMenuController::highlightStyle());
        menu.leftPress();
        for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
            // After leftPress every label carries plainStyle, not an empty style sheet.
            QCOMPARE(f.w.padMap.labelA[p]->styleSheet(), PadMenuController::plainStyle());
            if (f.w.padMap.labelB[p])
                QCOMPARE(f.w.padMap.labelB[p]->styleSheet(), PadMenuController::plainStyle());
        }
    }

    void clearOneLayer_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("layer");
        QTest::newRow("TRIG3 B") << "labPad12b" << 11 << 1;
        QTest::newRow("PAD1 A") << "labPad01a" << 0 << 0;
        QTest::newRow("FS1 A") << "labPad18a" << 17 << 0;
    }

    void clearOneLayer()
    {
        QFETCH(QString, label);
        QFETCH(int, pad);
        QFETCH(int, layer);
        EditorFixture f;
        Menu m;
        PadMenuController& menu = f.page->padMenu();
        menu.setMenu(&m.menu, m.copy, m.clear);
        // Kit number 3 (index 2) becomes current. Kit index 3 is also filled, so any spill of the
        // clear into it would show.
        fillSounds(f.doc, 2);
        fillSounds(f.doc, 3);
        f.typeKitNumber(QStringLiteral("3"));
        // This is a full copy of the kit taken before the clear, not a reference, so the later
        // checks compare against the old values.
        const KitModel::soundKit before = f.doc.kitAttrList[2];
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);

        QVERIFY(menu.prepare(label));
        // clearLayer acts on the pad and layer chosen by the last prepare.
        menu.clearLayer();
        const KitModel::KIT_PAD_SETTING& p = f.doc.kitAttrList[2].kpadChunk[pad];
        const KitModel::KIT_PAD_SETTING& was = before.kpadChunk[pad];
        QCOMPARE(layer == 0 ? p.soundName0 : p.soundName1, QString());
        QCOMPARE(layer == 0 ? p.soundFile0 : p.soundFile1, QString());
        // A cleared layer's wave number becomes NO_SOUND rather than 0.
        QCOMPARE(layer == 0 ? p.aWaveNo : p.bWaveNo, KitEdits::NO_SOUND);
        // The other layer, the index text and the settings stay.
        QCOMPARE(layer == 0 ? p.soundIndex0 : p.soundIndex1, layer == 0 ? was.soundIndex0 : was.soundIndex1);
        QCOMPARE(layer == 0 ? p.soundName1 : p.soundName0, layer == 0 ? was.soundName1 : was.soundName0);
        QCOMPARE(p.midi_code, was.midi_code);
        QLabel* l = layer == 0 ? f.w.padMap.labelA[pad] : f.w.padMap.labelB[pad];
        QCOMPARE(l->text(), QString());
        QCOMPARE(l->styleSheet(), PadMenuController::plainStyle());
        QCOMPARE(changed.count(), 1);
        // The signal carries the zero-based kit index: kit number 3 gives 2.
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QCOMPARE(f.doc.kitAttrList[3].kpadChunk[pad].soundName0, QStringLiteral("K4A%1").arg(pad + 1));
        QCOMPARE(f.viewsDisagree(), QString());
    }

    void padCopy()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        Menu m;
        PadMenuController& menu = f.page->padMenu();
        menu.setMenu(&m.menu, m.copy, m.clear);
        fillSounds(f.doc, 1);
        // The mode is set in both copies so that the copy can be seen to carry a pad setting
        // besides the sound.
        f.doc.kitAttrList[1].kpadChunk[0].mode = 3;
        f.doc.kitPadList[1][0].mode = 3;
        f.typeKitNumber(QStringLiteral("2"));
        QSignalSpy requested(&menu, &PadMenuController::padCopyRequested);
        QVERIFY(menu.prepare(QStringLiteral("labPad01b")));
        menu.openPadCopy();
        QCOMPARE(requested.count(), 1);
        // The request carries the one-based kit number and input number: index 1 and pad 0 give
        // {2, 1}.
        QCOMPARE(requested.at(0), (QList<QVariant>{2, 1}));

        const KitModel::KIT_PAD_SETTING source = f.doc.kitAttrList[1].kpadChunk[0];
        const quint8 ownNumber = f.doc.kitAttrList[1].kpadChunk[4].padNo;
        // Arguments are kit number, source input and target input, all one-based. This copies kit
        // index 1, pad 0 onto pad 4.
        menu.padCopyAnswered(2, 1, 5);
        // Both the model copy and the panel copy of the target must hold the copied values.
        for (const KitModel::KIT_PAD_SETTING& copy : {f.doc.kitAttrList[1].kpadChunk[4], f.doc.kitPadList[1][4]}) {
            QCOMPARE(copy.soundName0, source.soundName0);
            QCOMPARE(copy.soundFile1, source.soundFile1);
            QCOMPARE(copy.soundIndex0, source.soundIndex0);
            QCOMPARE(copy.aWaveNo, source.aWaveNo);
            QCOMPARE(copy.mode, quint8(3));
            QCOMPARE(copy.midi_code, source.midi_code);
            QCOMPARE(copy.padNo, ownNumber);  // each input keeps its own number
        }
        // Kit 2 is current, so the target cell at index 4 shows the source's name "K2A1".
        QCOMPARE(f.w.padMap.labelA[4]->text(), QStringLiteral("K2A1"));
        // One information dialog reports success.
        QCOMPARE(dialogs.shown(), QStringList{"Complete|Copy completed."});
        QVERIFY(dialogs.messages[0].icon == DialogService::Icon::Information);
        QCOMPARE(f.viewsDisagree(), QString());
    }

    void padCopyOntoItselfAndCancel()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        fillSounds(f.doc, 0);
        const KitModel::soundKit before = f.doc.kitAttrList[0];
        PadMenuController& menu = f.page->padMenu();
        // The answer 0, 0, 0 changes nothing and shows no dialog.
        menu.padCopyAnswered(0, 0, 0);
        QVERIFY(dialogs.messages.isEmpty());
        // Copying input 3 onto itself in kit 1 still reports completion, and the pad's name is
        // unchanged.
        menu.padCopyAnswered(1, 3, 3);
        QCOMPARE(dialogs.shown(), QStringList{"Complete|Copy completed."});
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[2].soundName0, before.kpadChunk[2].soundName0);
        // Answers naming no kit or an input outside PAD1 to PAD9 change
        // nothing and report nothing.
        menu.padCopyAnswered(101, 1, 2);
        menu.padCopyAnswered(1, 1, 12);
        menu.padCopyAnswered(1, 0, 2);
        // Only the one message from the self-copy was recorded by the three answers above.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[11].soundName0, before.kpadChunk[11].soundName0);
        QCOMPARE(f.doc.kitAttrList[0].kpadChunk[1].soundName0, before.kpadChunk[1].soundName0);
    }

    // The dialog answers for the kit it was opened for; the pad map goes on
    // showing the current kit.
    void padCopyForAKitNoLongerShown()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        fillSounds(f.doc, 1);
        fillSounds(f.doc, 3);
        // Kit number 4 is current, while the answer below names kit 2.
        f.typeKitNumber(QStringLiteral("4"));
        f.page->padMenu().padCopyAnswered(2, 1, 5);
        // The copy lands in kit index 1. Kit index 3, which is shown, keeps its own fifth input.
        QCOMPARE(f.doc.kitAttrList[1].kpadChunk[4].soundName0, QStringLiteral("K2A1"));
        QCOMPARE(f.doc.kitAttrList[3].kpadChunk[4].soundName0, QStringLiteral("K4A5"));
        QCOMPARE(f.w.padMap.labelA[4]->text(), QStringLiteral("K4A5"));
        QCOMPARE(f.w.page.kitNumber->text(), QStringLiteral("4"));
        QCOMPARE(f.viewsDisagree(), QString());
    }

    void clearAll()
    {
        EditorFixture f;
        fillSounds(f.doc, 4);
        fillSounds(f.doc, 5);
        // The pedal name is set to show that clearKit leaves the pedal chunk alone.
        f.doc.kitAttrList[4].pedalChunk.hh_wave1_name = QStringLiteral("HH");
        f.typeKitNumber(QStringLiteral("5"));
        QCOMPARE(f.w.padMap.labelA[0]->text(), QStringLiteral("K5A1"));
        const QVector<KitModel::KIT_PAD_SETTING> panel = f.doc.kitPadList[4];
        f.page->padMenu().clearKit();
        const KitModel::soundKit& kit = f.doc.kitAttrList[4];
        for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
            const KitModel::KIT_PAD_SETTING& s = kit.kpadChunk[p];
            QVERIFY(s.soundName0.isEmpty() && s.soundFile0.isEmpty() && s.soundIndex0.isEmpty());
            QVERIFY(s.soundName1.isEmpty() && s.soundFile1.isEmpty() && s.soundIndex1.isEmpty());
            QCOMPARE(s.aWaveNo, KitEdits::NO_SOUND);
            QCOMPARE(s.bWaveNo, KitEdits::NO_SOUND);
            // The clear removes sounds only; each input's other settings, such as midi_code 30 +
            // p, stay.
            QCOMPARE(s.midi_code, quint8(30 + p));
            QCOMPARE(f.w.padMap.labelA[p]->text(), QString());
            if (f.w.padMap.labelB[p])
                QCOMPARE(f.w.padMap.labelB[p]->text(), QString());
        }
        QCOMPARE(kit.pedalChunk.hh_wave1_name, QStringLiteral("HH"));
        QCOMPARE(f.doc.kitPadList[4][3].soundName0, panel[3].soundName0);
        // The next kit, index 5, keeps its sounds.
        QCOMPARE(f.doc.kitAttrList[5].kpadChunk[0].soundName0, QStringLiteral("K6A1"));
        QCOMPARE(f.viewsDisagree(), QString());
    }
};

ZQE_EDITOR_TEST(TestPadMenu);
#include "tst_padmenu.moc"
