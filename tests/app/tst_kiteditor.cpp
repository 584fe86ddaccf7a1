// The kit editor in the window: start state of the kit and global pages,
// kit switching through the form's controls and their by-name slots, the
// effect control warning through both of its connections, and what the
// module connection is told.
#include "apptests.h"

#include "app/mainwindow1.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

// Each test function gets a new window and a new set of scripted dialogs from init, so no kit edit
// or message carries over from one test to the next; every check of what the user was told reads
// dialogs->messages or dialogs->shown().
class TestKitEditorWindow : public QObject {
    Q_OBJECT

    ScriptedDialogs* dialogs = nullptr;
    MainWindow1* w = nullptr;

    // Selecting first makes the typed text replace the field instead of adding to it: with "1"
    // shown, typing "6" leaves "6" rather than "16".
    void typeNumber(const QString& text)
    {
        // Typing over the selected text, as a user replaces the number.
        w->ui->kitNumber->selectAll();
        QTest::keyClicks(w->ui->kitNumber, text);
    }

private slots:
    void init()
    {
        dialogs = new ScriptedDialogs;
        w = new MainWindow1;
    }

    // The window is deleted before the dialogs, the reverse of the order in which init makes them,
    // and both pointers are reset.
    void cleanup()
    {
        delete w;
        w = nullptr;
        delete dialogs;
        dialogs = nullptr;
    }

    void startState()
    {
        // A new window with no file loaded: every table holds KIT_MAX_COUNT kits, the number
        // fields show kit 1 while currentKitNum holds its zero-based index 0.
        QCOMPARE(w->kitAttrList.size(), KIT_MAX_COUNT);
        QCOMPARE(w->kitIndexList.size(), KIT_MAX_COUNT);
        QCOMPARE(w->doc->kitNameList.size(), KIT_MAX_COUNT);
        // kit_no stores the zero-based index, so the hundredth kit holds 99.
        QCOMPARE(w->kitAttrList[99].kit_no, quint8(99));
        QCOMPARE(w->curKitAttr[42].kit_name, QStringLiteral("New Kit"));
        QCOMPARE(w->ui->kitNoSpinBox->value(), 1);
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("1"));
        QCOMPARE(w->ui->kitNameLineEdit->text(), QStringLiteral("New Kit"));
        QCOMPARE(w->ui->kitNameLabel->text(), QStringLiteral("New Kit"));
        QCOMPARE(int(w->currentKitNum), 0);
        QCOMPARE(w->ui->kitTempoSpinBox->value(), 120);
        QCOMPARE(w->ui->bottomColorComboBox->currentIndex(), 4);
        QCOMPARE(w->ui->workColorComboBox->currentIndex(), 1);
        QCOMPARE(w->ui->pedalType->currentIndex(), 8);
        // Effect type 0 on every effect row leaves its controls hidden.
        for (QComboBox* type : {w->ui->kitEffect1, w->ui->kitEffect2, w->ui->kitEffect3, w->ui->activeFx})
            QCOMPARE(type->currentIndex(), 0);
        QVERIFY(w->ui->effect1_ctrl1->isHidden());
        QVERIFY(w->ui->effect4_ctrl3->isHidden());
        QCOMPARE(w->ui->effect2_ctrl2->value(), 999);
        QCOMPARE(w->ui->midiCodeSpinBox->value(), 49);
        QCOMPARE(w->ui->velocity->maximum(), 127);
        QVERIFY(!w->ui->trigType->isEnabled());
        QCOMPARE(w->ui->labPad01a->text(), QString());
        QCOMPARE(w->searchDefaultMidiCode(18), quint8(35));
        // Global page.
        QCOMPARE(w->ui->version->text(), QStringLiteral("1.01"));
        QCOMPARE(w->ui->labSensivity->text(), QStringLiteral("15"));
        QCOMPARE(w->ui->curveLabel->text(), QStringLiteral("Linear"));
        QCOMPARE(w->ui->clickPan->text(), QStringLiteral("Center"));
        QCOMPARE(w->ui->audioOutput->text(), QStringLiteral("Phone"));
        QCOMPARE(w->ui->ledTypeComboBox->currentText(), QStringLiteral("Type1"));
        QCOMPARE(w->ui->ledLogoComboBox->currentIndex(), 1);
        QCOMPARE(w->padTrigList1.size(), PAD_NUM_MAX);
        // Building the window and showing its defaults raises no message.
        QVERIFY(dialogs->messages.isEmpty());
    }

    // Settings view, kit 1, spin to 2, tempo 200, then the commit a save
    // makes with the kit number field: kit 2 gets the tempo, kit 1 keeps its
    // own; a commit for a kit the view does not show writes nothing.
    void oneCurrentKit()
    {
        // The kit number field follows the spin box, so the value passed to the commit is 2, the
        // kit the view shows, which lands in kitAttrList[1].
        w->ui->btnSoundKit->click();
        w->ui->kitNoSpinBox->setValue(2);
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("2"));
        w->ui->kitTempoSpinBox->setValue(200);
        w->on_btnSaveOneKitSet_clicked(quint8(w->ui->kitNumber->text().toInt()));
        QCOMPARE(w->kitAttrList[1].kit_tempo, quint8(200));
        QCOMPARE(w->kitAttrList[0].kit_tempo, quint8(120));
        w->ui->kitTempoSpinBox->setValue(201);
        // Kit 1 is not the kit on view, so tempo 201 is written nowhere and both stored tempos
        // stay as they were.
        w->on_btnSaveOneKitSet_clicked(1);
        QCOMPARE(w->kitAttrList[0].kit_tempo, quint8(120));
        QCOMPARE(w->kitAttrList[1].kit_tempo, quint8(200));
    }

    void arrowsAndTypedNumber()
    {
        w->kitAttrList[5].kit_name = QStringLiteral("Six");
        w->kitAttrList[5].kpadChunk[0].soundName0 = QStringLiteral("Kick");
        w->ui->btnSoundKit->click();
        // Volume 11 is set on kit 1; typing 6 then commits it to kitAttrList[0] before the view
        // changes to kit index 5.
        w->ui->kitVolumeSpinBox->setValue(11);
        typeNumber(QStringLiteral("6"));
        QCOMPARE(w->kitAttrList[0].kit_volume, quint8(11));
        QCOMPARE(w->ui->kitNoSpinBox->value(), 6);
        QCOMPARE(w->ui->kitNameLineEdit->text(), QStringLiteral("Six"));
        QCOMPARE(w->ui->labPad01a->text(), QStringLiteral("Kick"));
        QCOMPARE(int(w->currentKitNum), 5);
        w->ui->kitVolumeSpinBox->setValue(66);
        // The down arrow commits volume 66 to kit 6 (index 5) and moves to kit 7.
        w->ui->downPageBtn->click();
        QCOMPARE(w->kitAttrList[5].kit_volume, quint8(66));
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("7"));
        QCOMPARE(w->ui->kitNoSpinBox->value(), 7);
        // Two up clicks from kit 7 reach kit 5, index 4, which has no sound on pad 1, so its label
        // is empty.
        w->ui->upPageBtn->click();
        w->ui->upPageBtn->click();
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("5"));
        QCOMPARE(int(w->currentKitNum), 4);
        QCOMPARE(w->ui->labPad01a->text(), QString());
        // Leaving the view commits the kit it shows.
        w->ui->kitTempoSpinBox->setValue(99);
        w->ui->btnKitMove->click();
        QCOMPARE(w->kitAttrList[4].kit_tempo, quint8(99));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void blankAndOutOfRangeNumbers()
    {
        // "12" followed by two Backspaces yields exactly one message, the range warning, and the
        // field ends at "1".
        typeNumber(QStringLiteral("12"));
        QTest::keyClick(w->ui->kitNumber, Qt::Key_Backspace);
        QTest::keyClick(w->ui->kitNumber, Qt::Key_Backspace);
        QCOMPARE(dialogs->shown(), QStringList{"Warning|The range of kit number is 1~100."});
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("1"));
        w->ui->kitNumber->clear();
        // With the field emptied, the down arrow is refused with the blank-number warning instead
        // of moving.
        w->ui->downPageBtn->click();
        QCOMPARE(dialogs->shown().last(), QStringLiteral("Warning|The kit number can not be blank."));
    }

    // The row's own slot and the range warning both run: one message, the
    // box back at the last accepted value.
    void effectControlRefused()
    {
        w->ui->btnSoundKit->click();
        // Effect type 1 turns the first control into a LEVEL control starting at 102.
        w->ui->kitEffect1->setCurrentIndex(1);
        QCOMPARE(w->ui->lab_effect1_ctrl1->text(), QStringLiteral("LEVEL:"));
        QCOMPARE(w->ui->effect1_ctrl1->value(), 102);
        // 600 is over the limit: the box goes back to 102, and exactly one warning is raised even
        // though two connections react to the change.
        w->ui->effect1_ctrl1->setValue(600);
        QCOMPARE(w->ui->effect1_ctrl1->value(), 102);
        QCOMPARE(dialogs->shown(), QStringList{"Invalid Value|Value must be between 0 and 511."});
        // 511 is accepted without a second message, so the upper bound is inclusive.
        w->ui->effect1_ctrl1->setValue(511);
        QCOMPARE(dialogs->messages.size(), 1);
    }

    void linkRefusal()
    {
        w->ui->btnSoundKit->click();
        // Link2 takes option 2 first, so picking the same option for link1 is refused; link1 falls
        // back to index 0 while the record keeps link2 at 2.
        w->ui->padLink2ComboBox->setCurrentIndex(2);
        w->ui->padLink1ComboBox->setCurrentIndex(2);
        QCOMPARE(dialogs->shown(),
            QStringList{"Warning|Except for the option 'OFF', the link1 parameter must not be the same as the "
                        "link2 parameter."});
        QCOMPARE(w->ui->padLink1ComboBox->currentIndex(), 0);
        QCOMPARE(w->kitAttrList[0].pad_link2, quint8(2));
    }

    void padSelectorCommits()
    {
        w->ui->btnSoundKit->click();
        // The volume is set on pad 1; choosing pad 18 (index 17) commits it to pad 0 in both the
        // window's record and the document's pad list.
        w->ui->waveAVolumeSpinBox->setValue(42);
        w->ui->padNoComboBox->setCurrentIndex(17);
        QCOMPARE(w->kitAttrList[0].kpadChunk[0].aWaveVolume, quint8(42));
        QCOMPARE(w->doc->kitPadList[0][0].aWaveVolume, quint8(42));
        // After the switch the pad page shows pad 18: two modes and MIDI code 44.
        QCOMPARE(w->ui->mode->count(), 2);
        QCOMPARE(w->ui->midiCodeSpinBox->value(), 44);
    }

    // In USB device mode the module gets the kit left by the arrows; a typed
    // number is sent from the second edit on.
    void moduleToldOfTheKitLeft()
    {
        // The spy records the arguments of every sendUpdate the window emits.
        QSignalSpy updates(w, &MainWindow1::sendUpdate);
        w->ui->downPageBtn->click();
        QCOMPARE(updates.size(), 0);  // offline
        w->isUDiskFlag = false;
        // With the flag cleared the window is in device mode: the first click went 1 to 2 while
        // offline, this one leaves kit 2 for kit 3 and sends {3, 2}, the 1-based number of the kit
        // left.
        w->ui->downPageBtn->click();
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.last(), (QList<QVariant>{3, 2}));
        // Typing 9 leaves kit 3 without a signal; typing 4 afterwards sends {3, 9}, naming kit 9,
        // which it leaves.
        typeNumber(QStringLiteral("9"));
        QCOMPARE(updates.size(), 1);
        typeNumber(QStringLiteral("4"));
        QCOMPARE(updates.size(), 2);
        QCOMPARE(updates.last(), (QList<QVariant>{3, 9}));
        // The flag is set back to true, the value under which the first click above sent nothing.
        w->isUDiskFlag = true;
    }

    // The kit editor's messages have their Chinese translations.
    void messagesTranslated()
    {
        QTranslator cn;
        // The translations come from the compiled Chinese file in the program's resources.
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        for (const char* text : {"Warning", "The kit number can not be blank.", "The range of kit number is 1~100.",
                 "Except for the option 'OFF', the link1 parameter must not be the same as the link2 parameter.",
                 "Except for the option 'OFF', the link2 parameter must not be the same as the link1 parameter.",
                 "Invalid Value", "Value must be between 0 and 511."}) {
            const QString t = cn.translate("MainWindow1", text);
            // A translation that is empty or equal to the English text counts as missing, and the
            // failure names the message.
            QVERIFY2(!t.isEmpty() && t != QLatin1String(text), text);
        }
    }

    void padMapWithoutKit()
    {
        w->kitAttrList[0].kpadChunk[3].soundName1 = QStringLiteral("Rim");
        // With a kit list and index 0 the pad map shows that kit's layer B name on pad 4.
        w->dispPadList(w->kitAttrList, 0);
        QCOMPARE(w->ui->labPad04b->text(), QStringLiteral("Rim"));
        w->ui->kitNameLabel->setText(QStringLiteral("kept"));
        // An empty list leaves no kit to show: currentKitNum becomes 255, the pad labels and the
        // name field are emptied, and the name label keeps whatever it showed.
        w->dispPadList({}, 0);
        QCOMPARE(int(w->currentKitNum), 255);
        QCOMPARE(w->ui->labPad04b->text(), QString());
        QCOMPARE(w->ui->kitNameLineEdit->text(), QString());
        QCOMPARE(w->ui->kitNameLabel->text(), QStringLiteral("kept"));
    }
};

ZQE_APP_TEST(TestKitEditorWindow);

#include "tst_kiteditor.moc"
