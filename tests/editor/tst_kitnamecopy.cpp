// Kit names on the kit-name field (the rule as a table, with its three
// messages) and Kit Copy: what the destination takes, the commit before the
// copy, Cancel, the dialogs' source following the current kit, and the
// copied link groups surviving the destination's next commit.
#include "editorfixture.h"
#include "editortests.h"

#include "editor/kitselection.h"
#include "tests/support/scripteddialogs.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

class TestKitNameAndCopy : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a candidate name, the message expected when it is refused (empty when
    // accepted), and whether that refusal uses the warning icon; only the blank row expects the
    // warning icon, and every other refused row expects the information icon.
    void nameField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<bool>("warning");     // a warning box, else information
        // Every refused name that is neither blank nor over the length limit expects this one
        // text, and QCOMPARE matches it exactly, so the \r\n inside it must stay as shown.
        const QString rule = QStringLiteral(
            "The kit name must begin and end with an alphanumeric character and can be interspersed with an "
            "alphanumeric character, a space, and the following symbols:\r\n- _ . ~");
        const QString length = QStringLiteral("The maximum number of kit name's character can't exceed 10!");
        QTest::newRow("blank") << "" << "Kit name can't be blank!" << true;
        QTest::newRow("only spaces") << "  " << rule << false;
        QTest::newRow("leading space") << " Kick" << rule << false;
        QTest::newRow("ends in a hyphen") << "Kick-" << rule << false;
        QTest::newRow("lone hyphen") << "-" << rule << false;
        // Fifteen characters, yet the row expects the rule message rather than the length message,
        // so the character rule is judged before the length.
        QTest::newRow("exclamation mark, long") << "Kick!Kick!Kick!" << rule << false;
        // Eleven characters fail with the length message and the next row's ten pass, so ten is
        // the largest accepted length.
        QTest::newRow("eleven characters") << "ABCDEFGHIJK" << length << false;
        QTest::newRow("ten characters") << "ABCDEFGHIJ" << "" << false;
        QTest::newRow("one letter") << "a" << "" << false;
        QTest::newRow("one digit") << "9" << "" << false;
        QTest::newRow("blanks and symbols") << "My Kit 1" << "" << false;
        QTest::newRow("every symbol") << "K_2.b'x~y" << "" << false;
        // Leaving the field as it was is no rename.
        QTest::newRow("the kit's own name") << "New Kit" << "" << false;
    }

    // Kit 4 is shown and placed as step 0 of chain 1 before the edit, so one rename can be checked
    // in the record, the kit list item, the chain step label and the page together.
    void nameField()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, warning);
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        f.w.page.kitNo->setValue(4);
        QVERIFY(KitChains::setStep(f.doc.kitChainList, 1, 0, 4));
        f.chains->showSteps();
        // The spy is made after the setup switches, so it counts only what the name edit itself
        // emits.
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);
        f.editKitName(name);
        const bool accepted = message.isEmpty();
        // A refused name leaves the default "New Kit" in place, so every later check compares
        // against either the typed name or that default.
        const QString now = accepted ? name : QStringLiteral("New Kit");
        if (accepted) {
            QVERIFY(dialogs.messages.isEmpty());
            // Retyping the name the kit already has emits no kitChanged; any other accepted name
            // emits exactly one.
            QCOMPARE(changed.count(), name == QLatin1String("New Kit") ? 0 : 1);
        } else {
            QCOMPARE(dialogs.shown(), QStringList{"Error|" + message});
            QVERIFY(dialogs.messages[0].icon
                == (warning ? DialogService::Icon::Warning : DialogService::Icon::Information));
            QCOMPARE(changed.count(), 0);
        }
        // The field returns to its finished style whether the name was accepted or refused.
        QCOMPARE(f.w.page.kitName->styleSheet(), KitNameController::finishedStyle());
        QCOMPARE(f.doc.kitAttrList[3].kit_name, now);
        QCOMPARE(f.chains->groupItem()->child(3, 1)->text(), now);
        QCOMPARE(f.c.stepLabel[0]->text(), now);
        // Record 2 (kit 3) keeps the default, showing that the edit reached only the shown kit,
        // record 3.
        QCOMPARE(f.doc.kitAttrList[2].kit_name, QStringLiteral("New Kit"));
        QCOMPARE(f.viewsDisagree(), QString());
        // The next switch keeps it.
        f.w.page.kitNo->setValue(5);
        QCOMPARE(f.doc.kitAttrList[3].kit_name, now);
    }

    // Names from elsewhere (a loaded kit file) reach the record and both
    // lists as they stand.
    void storedName()
    {
        EditorFixture f;
        // store takes a zero-based index: 9 fills record 9, whose kit_no is also 9, and both name
        // lists; 100 is past the last of the 100 records and is refused.
        QVERIFY(f.names->store(9, QStringLiteral("K010")));
        QCOMPARE(f.doc.kitAttrList[9].kit_name, QStringLiteral("K010"));
        QCOMPARE(int(f.doc.kitAttrList[9].kit_no), 9);
        QCOMPARE(f.doc.kitNameList[9], QStringLiteral("K010"));
        QCOMPARE(f.doc.kitChainNameList[9], QStringLiteral("K010"));
        QCOMPARE(f.chains->groupItem()->child(9, 1)->text(), QStringLiteral("K010"));
        QVERIFY(!f.names->store(100, QStringLiteral("X")));
    }

    void kitCopy()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        // Record 2 (kit 3) gets distinctive values in its fields, pedal chunk, pad 6, the panel's
        // pad copy, a link group and an effect parameter, so each one can be traced into the
        // destination.
        KitModel::soundKit& src = f.doc.kitAttrList[2];
        src.kit_name = QStringLiteral("Source");
        f.doc.kitNameList[2] = f.doc.kitChainNameList[2] = src.kit_name;
        src.kit_volume = 33;
        src.kit_tempo = 99;
        src.kit_effect2 = 5;
        src.bottom_color = 9;
        src.pedalChunk.hh_wave3_name = QStringLiteral("Close B");
        src.pedalChunk.hh_layer2 = 50;
        src.pedalChunk.pad_link3_1 = 2;
        src.pedalChunk.pad_link3_2 = 7;
        src.kpadChunk[6].soundName1 = QStringLiteral("Crash");
        src.kpadChunk[6].midi_code = 77;
        f.doc.kitPadList[2][6].midi_code = 77;
        // LinkGroups::group(src, 2) reads the pad_link3 pair set just above, so group 2 holds pads
        // 2 and 7 in both the record and the link list.
        f.doc.kitLinkList[2][2] = LinkGroups::group(src, 2);
        f.doc.kitEffectList2[2][3].parm1 = 123;
        f.doc.notifyKitsReset();
        // Chain 2's step 1 is set to kit 7, the destination, so the chain view can be checked for
        // the copied name.
        QVERIFY(KitChains::setStep(f.doc.kitChainList, 2, 1, 7));
        // Typing 3 makes kit 3 current, and with it the copier's source.
        f.typeKitNumber(QStringLiteral("3"));
        QCOMPARE(f.copier->source(), 3);
        QSignalSpy changed(&f.doc, &KitDocument::kitChanged);

        // answer takes the one-based destination number: 7 writes record 6.
        QVERIFY(f.copier->answer(7));
        const KitModel::soundKit& dst = f.doc.kitAttrList[6];
        // kit_no stays 6, the destination's own number, not the source's 2.
        QCOMPARE(int(dst.kit_no), 6);
        QCOMPARE(dst.kit_name, QStringLiteral("Source"));
        QCOMPARE(dst.kit_volume, quint8(33));
        QCOMPARE(dst.kit_tempo, quint8(99));
        QCOMPARE(dst.kit_effect2, quint8(5));
        QCOMPARE(dst.bottom_color, quint8(9));
        QCOMPARE(dst.pedalChunk.hh_wave3_name, QStringLiteral("Close B"));
        QCOMPARE(dst.pedalChunk.hh_layer2, quint8(50));
        QCOMPARE(dst.kpadChunk[6].soundName1, QStringLiteral("Crash"));
        QCOMPARE(f.doc.kitPadList[6][6].midi_code, quint8(77));
        QCOMPARE(int(f.doc.kitLinkList[6][2].link_pad2), 7);
        QCOMPARE(f.doc.kitEffectList2[6][3].parm1, quint16(123));
        // Equal names are allowed.
        QCOMPARE(f.doc.kitNameList[6], QStringLiteral("Source"));
        QCOMPARE(f.doc.kitChainNameList[6], QStringLiteral("Source"));
        QCOMPARE(f.doc.kitNameList[2], QStringLiteral("Source"));
        QCOMPARE(f.chains->groupItem()->child(6, 1)->text(), QStringLiteral("Source"));
        // Chain 1 is shown, so its step 1 is empty; only after switching to chain 2 does step 1
        // show the copied name.
        QCOMPARE(f.c.stepLabel[1]->text(), QString());  // chain 1 is shown
        f.c.chainNo->setValue(2);
        QCOMPARE(f.c.stepLabel[1]->text(), QStringLiteral("Source"));
        QCOMPARE(dialogs.shown(), QStringList{"Complete|Copy completed."});
        // At least one kitChanged is expected, and the first one names record 6.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 6);
        // The page keeps showing the source kit.
        QCOMPARE(f.w.page.kitNumber->text(), QStringLiteral("3"));
        QCOMPARE(f.viewsDisagree(), QString());
    }

    void kitCopyCommitsTheShownKitFirst()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        // Volume 77 and midi code 12 are edited on kit 3 but not committed; answer(8) must commit
        // them before copying, so the source record 2 and the destination record 7 both hold them.
        f.w.page.kitNo->setValue(3);
        f.w.page.volume->setValue(77);
        f.w.pad.midiCode->setValue(12);
        QVERIFY(f.copier->answer(8));
        QCOMPARE(f.doc.kitAttrList[2].kit_volume, quint8(77));
        QCOMPARE(f.doc.kitAttrList[7].kit_volume, quint8(77));
        QCOMPARE(f.doc.kitAttrList[7].kpadChunk[0].midi_code, quint8(12));
        // The midi code must reach the destination both in the record's pad chunk and in the
        // panel's pad list.
        QCOMPARE(f.doc.kitPadList[7][0].midi_code, quint8(12));
    }

    void kitCopyCancelledOrNowhere()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        // Volume 5 on record 0 marks the current kit, kit 1, so that any copy from it would show
        // up.
        f.doc.kitAttrList[0].kit_volume = 5;
        // 0, -1 and 101 lie outside 1..100; each returns false with no message, and the loop below
        // checks that records 1 to 99 kept the default volume 100.
        for (int answer : {0, -1, 101}) {
            QVERIFY(!f.copier->answer(answer));
        }
        QVERIFY(dialogs.messages.isEmpty());
        for (int k = 1; k < 100; ++k)
            QCOMPARE(f.doc.kitAttrList[k].kit_volume, quint8(100));
        // Onto itself: nothing changes, the copy is still reported.
        QVERIFY(f.copier->answer(1));
        QCOMPARE(f.doc.kitAttrList[0].kit_volume, quint8(5));
        QCOMPARE(dialogs.shown(), QStringList{"Complete|Copy completed."});
    }

    // The dialogs always show the current kit as their source.
    void sourceFollowsTheCurrentKit()
    {
        EditorFixture f;
        // Each change of the current kit emits sourceChanged with the new one-based number: typing
        // 42 and then pressing next give 42 and then 43.
        QSignalSpy source(f.copier.data(), &KitCopyController::sourceChanged);
        f.typeKitNumber(QStringLiteral("42"));
        f.page->nextKit();
        QCOMPARE(source.count(), 2);
        QCOMPARE(source.at(0).at(0).toInt(), 42);
        QCOMPARE(source.at(1).at(0).toInt(), 43);
        QCOMPARE(f.copier->source(), 43);
    }

    // The copied kit's link groups are the destination's from then on: its
    // next commit keeps them.
    void copiedLinkGroupsSurviveTheNextCommit()
    {
        ScriptedDialogs dialogs;
        EditorFixture f;
        f.showSettings();
        f.w.page.kitNo->setValue(3);
        // Group 1 of kit 3 gets the inputs at selector indices 3 and 12, which are stored by the
        // commit the copy makes first.
        f.w.links.group->setCurrentIndex(1);
        f.w.links.first->setCurrentIndex(3);
        f.w.links.second->setCurrentIndex(12);
        QVERIFY(f.copier->answer(7));
        // Showing kit 7 displays the copied pair, and moving on to kit 8 commits kit 7 from the
        // widgets; record 6 must come through that commit still holding 3 and 12.
        f.w.page.kitNo->setValue(7);
        QCOMPARE(f.w.links.first->currentIndex(), 3);
        f.w.page.kitNo->setValue(8);
        const LinkGroups::LINK_GROUP g = LinkGroups::group(f.doc.kitAttrList[6], 1);
        QCOMPARE(int(g.link_pad1), 3);
        QCOMPARE(int(g.link_pad2), 12);
        // The source record 2 keeps its own pair as well.
        QCOMPARE(LinkGroups::group(f.doc.kitAttrList[2], 1).link_pad2, quint8(12));
    }
};

ZQE_EDITOR_TEST(TestKitNameAndCopy);
#include "tst_kitnamecopy.moc"
