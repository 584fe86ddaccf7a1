// The kit editor's edits in the window, through the form's own widgets: the
// pad menu on the pad labels, Pad Copy and Kit Copy through their dialogs,
// CLEAR, the hi-hat page, the kit-name field, and the kit chain page (ON,
// confirm, clear, rename in the list, moving kits, a loaded file's chains).
// After every action the kit number and the kit's name agree on every view.
#include "apptests.h"

#include "app/mainwindow1.h"
#include "editor/copykitfunc.h"
#include "editor/copypadfunc.h"
#include "editor/kitchainpagecontroller.h"
#include "editor/kitpagecontroller.h"
#include "editor/kitselection.h"
#include "editor/lineedit.h"
#include "model/kitchains.h"
#include "sounds/soundlistcontroller.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>

// Like the kit editor tests, each test function builds a new window and scripted dialogs; most end
// with viewsDisagree, the one check that every view of the kit number and names matches the
// records.
class TestKitEditWindow : public QObject {
    Q_OBJECT

    ScriptedDialogs* dialogs = nullptr;
    MainWindow1* w = nullptr;

    void typeNumber(const QString& text)
    {
        w->ui->kitNumber->selectAll();
        QTest::keyClicks(w->ui->kitNumber, text);
    }

    // Row k of the kit list sits under the model's single top item; column 0 holds the 1-based
    // number, column 1 the name. Without a standard item model it returns null, which
    // viewsDisagree reports as an empty text.
    QStandardItem* listRow(int k, int column) const
    {
        auto* model = qobject_cast<QStandardItemModel*>(w->ui->kitListtreeView->model());
        return model ? model->item(0, 0)->child(k, column) : nullptr;
    }

    // Every view of the window against the document: empty when the kit
    // number and the current kit's name agree everywhere.
    QString viewsDisagree() const
    {
        QStringList out;
        // The selection's number is 1-based, so kit 5 reads kitAttrList.at(4).
        const int n = w->kitPage->selection().number();
        const MainWindow1::soundKit& kit = w->kitAttrList.at(n - 1);
        // Each mismatch adds one line instead of stopping, so one failed comparison lists every
        // view that differs, joined by "; ".
        auto expect = [&out](const char* where, const QString& shown, const QString& wanted) {
            if (shown != wanted)
                out << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(QLatin1String(where), shown, wanted);
        };
        expect("kitNumber", w->ui->kitNumber->text(), QString::number(n));
        expect("kitNoSpinBox", QString::number(w->ui->kitNoSpinBox->value()), QString::number(n));
        // currentKitNum is zero-based, one less than the shown number.
        expect("currentKitNum", QString::number(w->currentKitNum), QString::number(n - 1));
        expect("kitNameLineEdit", w->ui->kitNameLineEdit->text(), kit.kit_name);
        expect("kitNameLabel", w->ui->kitNameLabel->text(), kit.kit_name);
        // All KIT_MAX_COUNT kits are checked, not only the current one: kit_no equals the index,
        // and the document's name list, the chain name list and the kit list row all carry the
        // record's name.
        for (int k = 0; k < KIT_MAX_COUNT; ++k) {
            const MainWindow1::soundKit& other = w->kitAttrList.at(k);
            expect("kit_no", QString::number(other.kit_no), QString::number(k));
            expect("kitNameList", w->doc->kitNameList.value(k), other.kit_name);
            expect("kitChainNameList", w->kitChainNameList.value(k), other.kit_name);
            QStandardItem* number = listRow(k, 0);
            QStandardItem* name = listRow(k, 1);
            expect("kit list number", number ? number->text() : QString(), QString::number(k + 1));
            expect("kit list name", name ? name->text() : QString(), other.kit_name);
        }
        for (int p = 0; p < PAD_NUM_MAX; ++p) {
            expect("pad label A", w->padWidgetGroup[p].lableA->text(), kit.kpadChunk[p].soundName0);
            // Pads without a second label have a null lableB, so layer B is compared only where
            // the label exists.
            if (w->padWidgetGroup[p].lableB)
                expect("pad label B", w->padWidgetGroup[p].lableB->text(), kit.kpadChunk[p].soundName1);
        }
        // The step labels of the chain chosen in the spin box must match the name
        // KitChains::stepName derives from the chain list and the chain names.
        const int chain = w->ui->kitChainNoSpinBox->value();
        for (int s = 0; s < STEP_MAX_COUNT; ++s) {
            expect("step", w->stepWidgetGroup[s].labStep->text(),
                KitChains::stepName(w->kitChainList, w->kitChainNameList, chain, s));
        }
        return out.join(QStringLiteral("; "));
    }

    // Pad p gets layer A "A<p+1>" with a file; only pads below EXTEND_INPUT_NUM also get layer B,
    // so pad index 3 gets A4 and, when 3 is below EXTEND_INPUT_NUM, B4.
    void giveSounds(int k)
    {
        for (int p = 0; p < PAD_NUM_MAX; ++p) {
            MainWindow1::KIT_PAD_SETTING& s = w->kitAttrList[k].kpadChunk[p];
            s.soundName0 = QStringLiteral("A%1").arg(p + 1);
            s.soundFile0 = QStringLiteral("/s/a%1.wav").arg(p + 1);
            if (p < EXTEND_INPUT_NUM) {
                s.soundName1 = QStringLiteral("B%1").arg(p + 1);
                s.soundFile1 = QStringLiteral("/s/b%1.wav").arg(p + 1);
            }
        }
        // The record is written directly, so the document is told kit k changed, as the tests then
        // read the result through the views.
        w->doc->notifyKitChanged(k);
    }

private slots:
    void init()
    {
        dialogs = new ScriptedDialogs;
        w = new MainWindow1;
    }

    void cleanup()
    {
        delete w;
        w = nullptr;
        delete dialogs;
        dialogs = nullptr;
    }

    void startState()
    {
        QVERIFY(w->pad_menu && w->pad_copy && w->pad_clear && w->copy_pad && w->kitCopy);
        // The pad menu is Pad Copy, a separator, then Clear Assignments, in that order.
        QCOMPARE(w->pad_menu->actions().size(), 3);
        QCOMPARE(w->pad_menu->actions().at(0), w->pad_copy);
        QVERIFY(w->pad_menu->actions().at(1)->isSeparator());
        QCOMPARE(w->pad_menu->actions().at(2), w->pad_clear);
        QCOMPARE(w->pad_menu->size(), QSize(150, 60));
        QCOMPARE(w->pad_copy->text(), QStringLiteral("Pad Copy "));
        QCOMPARE(w->pad_clear->text(), QStringLiteral("Clear Assignments"));
        QVERIFY(!w->copy_pad->isVisible());
        QVERIFY(!w->kitCopy->isVisible());
        // The pick list, the kit list and the chain page.
        auto* pick = qobject_cast<QStandardItemModel*>(w->ui->soundListTreeView->model());
        QVERIFY(pick);
        QCOMPARE(pick->item(0, 0)->text(), QStringLiteral("waveList"));
        QCOMPARE(pick->item(0, 0)->rowCount(), 0);
        QCOMPARE(w->hhSoundItemModel, pick);
        QCOMPARE(w->hhGroup, pick->item(0, 0));
        QVERIFY(w->ui->pedalWidget->acceptDrops());
        // Row index 99 of the kit list is numbered 100, the last of the 1-based numbers.
        QCOMPARE(listRow(99, 0)->text(), QStringLiteral("100"));
        QCOMPARE(w->ui->kitChainNoSpinBox->value(), 1);
        QVERIFY(w->ui->rBtnKitChainOff->isChecked());
        QCOMPARE(w->kitChainList.size(), 9);
        // Step widgets are zero-based: group 19 holds the label of step 20.
        QCOMPARE(w->stepWidgetGroup[19].labStep, w->ui->step20Lab);
        QCOMPARE(w->stepWidgetGroup[0].group, w->ui->groupStep1);
        QVERIFY(w->ui->stepWidget->acceptDrops());
        QCOMPARE(viewsDisagree(), QString());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A right press on a pad label prepares and opens the menu; the menu's
    // entry clears that layer; a left press removes the highlight.
    void padMenuOnTheLabels()
    {
        w->kitAttrList[0].kpadChunk[11].soundName1 = QStringLiteral("Tom");
        w->kitAttrList[0].kpadChunk[11].soundFile1 = QStringLiteral("/s/tom.wav");
        w->dispPadList(w->kitAttrList, 0);
        QCOMPARE(w->ui->labPad12b->text(), QStringLiteral("Tom"));

        // Layer B of pad 12 holds a sound, so the menu opens with Copy disabled and Clear enabled,
        // and the label is highlighted.
        QTest::mousePress(w->ui->labPad12b, Qt::RightButton);
        QVERIFY(w->pad_menu->isVisible());
        QVERIFY(!w->pad_copy->isEnabled());
        QVERIFY(w->pad_clear->isEnabled());
        QVERIFY(w->ui->labPad12b->styleSheet().contains(QStringLiteral("PadLabel:hover")));
        // The menu is hidden by hand, then its entry is triggered directly, as a click on it
        // would.
        w->pad_menu->hide();
        w->pad_clear->trigger();
        QCOMPARE(w->kitAttrList[0].kpadChunk[11].soundName1, QString());
        // The cleared layer loses its name and takes 0xFFFF as its wave number.
        QCOMPARE(w->kitAttrList[0].kpadChunk[11].bWaveNo, quint16(0xFFFF));
        QCOMPARE(w->ui->labPad12b->text(), QString());

        // Layer A of pad 2 holds no sound, so the enabled entries swap: Copy on, Clear off.
        QTest::mousePress(w->ui->labPad02a, Qt::RightButton);
        w->pad_menu->hide();
        QVERIFY(w->pad_copy->isEnabled());
        QVERIFY(!w->pad_clear->isEnabled());
        w->ui->labPad03a->setStyleSheet(QStringLiteral("PadLabel:hover{}"));
        // A left press on another label resets the highlighted label (pad 3 here) to the
        // transparent style.
        QTest::mousePress(w->ui->labPad19a, Qt::LeftButton);
        QCOMPARE(w->ui->labPad03a->styleSheet(), QStringLiteral("PadLabel{background-color: rgba(255,255,255, 0%);}"));
        QCOMPARE(viewsDisagree(), QString());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void padCopyThroughTheDialog()
    {
        // Kit 7 is made current before its pads get sounds.
        typeNumber(QStringLiteral("7"));
        giveSounds(6);
        QTest::mousePress(w->ui->labPad01a, Qt::RightButton);
        w->pad_menu->hide();
        w->pad_copy->trigger();
        QVERIFY(w->copy_pad->isVisible());
        // The dialog names the source kit with three digits, K007, and starts from pad 1, the pad
        // that was pressed.
        QCOMPARE(w->copy_pad->findChild<QLabel*>(QStringLiteral("current_kit_num"))->text(), QStringLiteral("K007"));
        QCOMPARE(w->copy_pad->findChild<QSpinBox*>(QStringLiteral("srcValue"))->value(), 1);
        // Destination 5 is pad index 4, which receives both layers of pad 1 in the record, in the
        // document's pad list and on its label.
        w->copy_pad->findChild<QSpinBox*>(QStringLiteral("dstValue"))->setValue(5);
        w->copy_pad->findChild<QPushButton*>(QStringLiteral("btnYes"))->click();
        QVERIFY(!w->copy_pad->isVisible());
        QCOMPARE(dialogs->shown(), QStringList{"Complete|Copy completed."});
        QCOMPARE(w->kitAttrList[6].kpadChunk[4].soundName0, QStringLiteral("A1"));
        QCOMPARE(w->kitAttrList[6].kpadChunk[4].soundFile1, QStringLiteral("/s/b1.wav"));
        QCOMPARE(w->doc->kitPadList[6][4].soundName1, QStringLiteral("B1"));
        QCOMPARE(w->ui->labPad05a->text(), QStringLiteral("A1"));
        QCOMPARE(viewsDisagree(), QString());

        // Cancel changes nothing.
        w->pad_copy->trigger();
        // Cancelling adds no message: the count stays at the one from the copy.
        w->copy_pad->findChild<QPushButton*>(QStringLiteral("btnNo"))->click();
        QCOMPARE(dialogs->messages.size(), 1);
    }

    void clearButton()
    {
        // Kit 2 is made current and filled, so CLEAR acts on index 1.
        typeNumber(QStringLiteral("2"));
        giveSounds(1);
        QCOMPARE(w->ui->labPad17b->text(), QStringLiteral("B17"));
        w->ui->btnClear->click();
        for (const MainWindow1::strPadWidgetGroup& pad : w->padWidgetGroup) {
            QCOMPARE(pad.lableA->text(), QString());
            if (pad.lableB)
                QCOMPARE(pad.lableB->text(), QString());
        }
        // Cleared pads take 0xFFFF as their wave number, the same empty mark Clear Assignments
        // leaves.
        QCOMPARE(w->kitAttrList[1].kpadChunk[0].aWaveNo, quint16(0xFFFF));
        QCOMPARE(viewsDisagree(), QString());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void hiHatPage()
    {
        // Kit 3's hi-hat layers start at 60, 40 and 20.
        w->kitAttrList[2].pedalChunk.hh_wave2_name = QStringLiteral("Open A");
        w->kitAttrList[2].pedalChunk.hh_layer1 = 60;
        w->kitAttrList[2].pedalChunk.hh_layer2 = 40;
        w->kitAttrList[2].pedalChunk.hh_layer3 = 20;
        w->ui->btnSoundKit->click();
        w->ui->kitNoSpinBox->setValue(3);
        QCOMPARE(w->ui->hh_wave2_name->text(), QStringLiteral("Open A"));
        // 41 is refused once editing ends: the box returns to the stored 60.
        w->ui->hhLayer1SpinBox->setValue(41);
        emit w->ui->hhLayer1SpinBox->editingFinished();
        QCOMPARE(w->ui->hhLayer1SpinBox->value(), 60);
        // Layer 2 accepts 50, and the layer 3 label then reads 49.
        w->ui->hhLayer2SpinBox->setValue(50);
        emit w->ui->hhLayer2SpinBox->editingFinished();
        QCOMPARE(w->ui->labLayer3->text(), QStringLiteral("49"));
        // Clearing the hi-hat wave empties its name and sets its number to 0xFFFF.
        w->ui->btnClearHHWave->click();
        QCOMPARE(w->ui->hh_wave2_name->text(), QString());
        QCOMPARE(w->kitAttrList[2].pedalChunk.hh_wave2_no, quint16(0xFFFF));
        // Leaving kit 3 for kit 4 commits the page: layer 2 is stored as 50 and the cleared name
        // stays cleared.
        w->ui->kitNoSpinBox->setValue(4);
        QCOMPARE(w->kitAttrList[2].pedalChunk.hh_layer2, quint8(50));
        QCOMPARE(w->kitAttrList[2].pedalChunk.hh_wave2_name, QString());
        QCOMPARE(viewsDisagree(), QString());
    }

    void kitNameField()
    {
        typeNumber(QStringLiteral("5"));
        LineEdit* field = w->ui->kitNameLineEdit;
        field->setText(QStringLiteral("Funk 5"));
        // Return commits the name to the record and the kit list row, and the field drops back to
        // its borderless style without a message.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(w->kitAttrList[4].kit_name, QStringLiteral("Funk 5"));
        QCOMPARE(listRow(4, 1)->text(), QStringLiteral("Funk 5"));
        QCOMPARE(field->styleSheet(), QStringLiteral("border:0px;"));
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(viewsDisagree(), QString());

        // A name with "!" is refused with one Error message; the field and the record keep "Funk
        // 5".
        field->setText(QStringLiteral("Funk!"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
        QVERIFY(dialogs->messages[0].text.startsWith(QStringLiteral("The kit name must begin")));
        QCOMPARE(field->text(), QStringLiteral("Funk 5"));
        QCOMPARE(w->kitAttrList[4].kit_name, QStringLiteral("Funk 5"));
        QCOMPARE(viewsDisagree(), QString());

        // Leaving for the settings view keeps the name.
        w->ui->btnSoundKit->click();
        QCOMPARE(w->ui->kitNameLabel->text(), QStringLiteral("Funk 5"));
        w->ui->kitNoSpinBox->setValue(6);
        QCOMPARE(w->kitAttrList[4].kit_name, QStringLiteral("Funk 5"));
        QCOMPARE(viewsDisagree(), QString());
    }

    void kitCopyThroughTheButton()
    {
        // The spy catches what the copy tells the module.
        QSignalSpy updates(w, &MainWindow1::sendUpdate);
        typeNumber(QStringLiteral("3"));
        // The name is written into all three name lists, then the document is told, so every view
        // agrees before the copy.
        w->kitAttrList[2].kit_name = QStringLiteral("Three");
        w->kitAttrList[2].kit_tempo = 150;
        w->doc->kitNameList[2] = w->kitChainNameList[2] = QStringLiteral("Three");
        w->doc->notifyKitChanged(2);
        giveSounds(2);
        w->ui->btnCopyKit->click();
        QVERIFY(w->kitCopy->isVisible());
        QCOMPARE(w->kitCopy->findChild<QLabel*>(QStringLiteral("labKitName"))->text(), QStringLiteral("K003"));
        // The kit-name field's own dialog shows the same source.
        QCOMPARE(w->ui->kitNameLineEdit->copy_kit->findChild<QLabel*>(QStringLiteral("labKitName"))->text(),
            QStringLiteral("K003"));
        // Device mode is on only for the copy, so its updates reach the spy.
        w->isUDiskFlag = false;
        updates.clear();
        // Destination 7 is index 6, which gets the name, tempo and pads of kit 3, while its kit_no
        // becomes 6, its own index, not the source's 2.
        w->kitCopy->findChild<QSpinBox*>(QStringLiteral("dstKitBox"))->setValue(7);
        w->kitCopy->findChild<QPushButton*>(QStringLiteral("btnKitOk"))->click();
        w->isUDiskFlag = true;
        QCOMPARE(dialogs->shown(), QStringList{"Complete|Copy completed."});
        QCOMPARE(w->kitAttrList[6].kit_name, QStringLiteral("Three"));
        QCOMPARE(w->kitAttrList[6].kit_tempo, quint8(150));
        QCOMPARE(int(w->kitAttrList[6].kit_no), 6);
        QCOMPARE(w->kitAttrList[6].kpadChunk[3].soundName1, QStringLiteral("B4"));
        QCOMPARE(listRow(6, 1)->text(), QStringLiteral("Three"));
        // The module is told of the destination kit, 7, and the current kit stays 3.
        QVERIFY(updates.contains(QList<QVariant>{3, 7}));
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("3"));
        QCOMPARE(viewsDisagree(), QString());

        // The dialogs follow the current kit.
        typeNumber(QStringLiteral("9"));
        QCOMPARE(w->kitCopy->findChild<QLabel*>(QStringLiteral("labKitName"))->text(), QStringLiteral("K009"));
        QCOMPARE(w->ui->kitNameLineEdit->copy_kit->findChild<QLabel*>(QStringLiteral("labKitName"))->text(),
            QStringLiteral("K009"));
        // Cancel copies nothing.
        w->kitCopy->findChild<QPushButton*>(QStringLiteral("btnKitNo"))->click();
        QCOMPARE(dialogs->messages.size(), 1);

        // The kit-name field's dialog answers through the field.
        w->kitAttrList[8].kit_tempo = 90;
        // The field's own dialog copies kit 9 (index 8, tempo 90) to kit 10 (index 9) and raises
        // the second completion message.
        w->ui->kitNameLineEdit->copy_kit->findChild<QSpinBox*>(QStringLiteral("dstKitBox"))->setValue(10);
        w->ui->kitNameLineEdit->copy_kit->findChild<QPushButton*>(QStringLiteral("btnKitOk"))->click();
        QCOMPARE(dialogs->messages.size(), 2);
        QCOMPARE(w->kitAttrList[9].kit_tempo, quint8(90));
        QCOMPARE(viewsDisagree(), QString());
    }

    void kitChainPage()
    {
        QSignalSpy updates(w, &MainWindow1::sendUpdate);
        w->ui->btnKitChain->click();
        // Step index 2 of chain 3 gets kit 8, so the third step label shows kit 8's name, later
        // index 7 in the kit list.
        QVERIFY(KitChains::setStep(w->kitChainList, 3, 2, 8));
        // ON is set while chain 1 is shown and then chain 3 is chosen; afterwards chain 3 is open
        // and chain 1 is not.
        w->ui->rBtnKitChainOn->click();
        w->ui->kitChainNoSpinBox->setValue(3);
        QCOMPARE(w->kitChainList[3].isChainOpen, quint8(1));
        QCOMPARE(w->kitChainList[1].isChainOpen, quint8(0));
        QCOMPARE(w->ui->step3Lab->text(), QStringLiteral("New Kit"));
        w->isUDiskFlag = false;
        // Confirming stores kit_chain 2 for chain 3 and, in device mode, sends {2, 0}.
        w->ui->btnSureKitChain->click();
        QCOMPARE(w->kitChainList[3].kit_chain, quint8(2));
        QVERIFY(updates.contains(QList<QVariant>{2, 0}));
        w->isUDiskFlag = true;

        // A name edited in the list reaches the kit at once.
        listRow(7, 1)->setText(QStringLiteral("Eight"));
        QCOMPARE(w->kitAttrList[7].kit_name, QStringLiteral("Eight"));
        QCOMPARE(w->ui->step3Lab->text(), QStringLiteral("Eight"));
        // Seventeen characters exceed the ten allowed: one Error message, and the row goes back to
        // "Eight".
        listRow(7, 1)->setText(QStringLiteral("Eight is too long"));
        QCOMPARE(dialogs->shown(),
            QStringList{"Error|The maximum number of kit name's character can't exceed 10!"});
        QCOMPARE(listRow(7, 1)->text(), QStringLiteral("Eight"));

        // Clearing the step leaves kit 0 in it, and its label empties.
        w->ui->btnClearStep->click();
        QCOMPARE(w->ui->step3Lab->text(), QString());
        QCOMPARE(KitChains::stepKit(w->kitChainList, 3, 2), 0);
        w->ui->btnKitMove->click();
        QCOMPARE(viewsDisagree(), QString());
    }

    // Moving kit 5 up: it becomes kit 4 with everything it has and is shown
    // as the current kit; the steps follow; the module gets both kits.
    void moveKits()
    {
        // Kit 5 gets a name, volume and sounds; chain 1's first step holds kit 5 and its second
        // step kit 4.
        w->kitAttrList[4].kit_name = QStringLiteral("Five");
        w->kitAttrList[4].kit_volume = 55;
        w->doc->kitNameList[4] = w->kitChainNameList[4] = QStringLiteral("Five");
        giveSounds(4);
        w->ui->btnKitChain->click();
        QVERIFY(KitChains::setStep(w->kitChainList, 1, 0, 5));
        QVERIFY(KitChains::setStep(w->kitChainList, 1, 1, 4));
        w->disKitStep();
        QCOMPARE(w->ui->step1Lab->text(), QStringLiteral("Five"));
        QSignalSpy updates(w, &MainWindow1::sendUpdate);
        w->isUDiskFlag = false;
        // Row index 4 is kit 5; moving it up swaps it with kit 4, so its name and volume now sit
        // at index 3 and index 4 holds the default kit.
        w->ui->kitListtreeView->setCurrentIndex(listRow(4, 1)->index());
        w->ui->moveUpKit->click();
        w->isUDiskFlag = true;
        QCOMPARE(w->kitAttrList[3].kit_name, QStringLiteral("Five"));
        QCOMPARE(w->kitAttrList[3].kit_volume, quint8(55));
        QCOMPARE(w->kitAttrList[4].kit_name, QStringLiteral("New Kit"));
        // The steps follow the swap: step 0 now names kit 4 and step 1 kit 5, so the first step
        // still shows "Five".
        QCOMPARE(KitChains::stepKit(w->kitChainList, 1, 0), 4);
        QCOMPARE(KitChains::stepKit(w->kitChainList, 1, 1), 5);
        QCOMPARE(w->ui->step1Lab->text(), QStringLiteral("Five"));
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("4"));
        // Both kits of the swap are sent to the module.
        QVERIFY(updates.contains(QList<QVariant>{3, 5}));
        QVERIFY(updates.contains(QList<QVariant>{3, 4}));
        QCOMPARE(viewsDisagree(), QString());

        // Moving down again puts "Five" back at kit 5 and shows it as the current kit.
        w->ui->moveDownKit->click();
        QCOMPARE(w->kitAttrList[4].kit_name, QStringLiteral("Five"));
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("5"));
        QCOMPARE(viewsDisagree(), QString());
        // Leaving the chain page shows kit 5's name and pads on the kit page.
        w->ui->btnKitMove->click();
        QCOMPARE(w->ui->kitNameLineEdit->text(), QStringLiteral("Five"));
        QCOMPARE(w->ui->labPad01a->text(), QStringLiteral("A1"));
        QCOMPARE(viewsDisagree(), QString());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void chainsOfALoadedFile()
    {
        QVector<MainWindow1::KIT_CHAIN> chains = KitChains::makeChains();
        // Only chain 6 is open; emitting the signal makes the page show chain 6 with ON checked
        // and its second step labelled with a default name.
        chains[6].isChainOpen = 1;
        chains[6].kit_chain = 1;
        chains[6].curKitChain[6][1] = 2;
        emit w->sendKitChainMeg(chains);
        QCOMPARE(w->ui->kitChainNoSpinBox->value(), 6);
        QVERIFY(w->ui->rBtnKitChainOn->isChecked());
        QCOMPARE(w->ui->step2Lab->text(), QStringLiteral("New Kit"));
        QCOMPARE(w->kitChainList[6].isChainOpen, quint8(1));
        QCOMPARE(viewsDisagree(), QString());
    }

    // The pick list follows the document's sound list, and the window's
    // members follow the pick list, through which a sound rename reaches it.
    void pickListFollowsTheSoundList()
    {
        MainWindow1::SOUND_INDEX s;
        // Four characters are copied into wave_name with no terminator; the rest of the array
        // keeps whatever SOUND_INDEX starts with.
        std::copy_n("Clap", 4, s.wave_name);
        s.file = QStringLiteral("/s/clap.wav");
        w->waveLoadKitAttrList = {s, s};
        w->waveLoadKitAttrList[1].file = QStringLiteral("/s/clap2.wav");
        // The pick list mirrors the rows of the sound list.
        KitModel::SoundRow row;
        row.number = QStringLiteral("1");
        row.name = QStringLiteral("Clap");
        row.file = QStringLiteral("/s/clap.wav");
        KitModel::SoundRow row2 = row;
        row2.number = QStringLiteral("2");
        row2.file = QStringLiteral("/s/clap2.wav");
        // Two rows shown in the sound list give two rows in the pick list's group, with the file
        // in column 1.
        w->soundListPage->showRows({row, row2});
        QCOMPARE(w->ui->soundListTreeView->model(), w->hhSoundItemModel);
        QCOMPARE(w->hhGroup->rowCount(), 2);
        QCOMPARE(w->hhGroup->child(1, 1)->text(), QStringLiteral("/s/clap2.wav"));
        // Renaming by index and file changes only the pick list row with that file; row 0 keeps
        // "Clap".
        QVERIFY(w->replaceNameToPadSetting(1, QStringLiteral("/s/clap2.wav"), QStringLiteral("Clap 2")));
        QCOMPARE(w->hhGroup->child(1, 0)->text(), QStringLiteral("Clap 2"));
        QCOMPARE(w->hhGroup->child(0, 0)->text(), QStringLiteral("Clap"));
        // After updateHHsoundList(0) the group holds one row.
        w->updateHHsoundList(0);
        QCOMPARE(w->hhGroup->rowCount(), 1);
    }

    // A kit's name from a loaded file reaches the record and both lists.
    void kitNameChangedSignal()
    {
        // A name arriving from a loaded file reaches the record, the document's list and the kit
        // list row.
        emit w->sendKitNameChanged(QStringLiteral("Loaded"), 0);
        QCOMPARE(w->kitAttrList[0].kit_name, QStringLiteral("Loaded"));
        QCOMPARE(w->doc->kitNameList[0], QStringLiteral("Loaded"));
        QCOMPARE(listRow(0, 1)->text(), QStringLiteral("Loaded"));
        QCOMPARE(viewsDisagree(), QString());
    }

    // Unique names against the names of a list model (column 1 of the rows
    // under its top items, compared trimmed).
    void uniqueKitName()
    {
        QStandardItemModel model;
        auto* top = new QStandardItem(QStringLiteral("Kit List"));
        model.appendRow(top);
        // Row 2 stores its name with spaces around it, so a match here shows that names are
        // compared trimmed.
        top->appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("Drums~00001"))});
        top->appendRow({new QStandardItem(QStringLiteral("2")), new QStandardItem(QStringLiteral(" Drums~00002 "))});
        QVERIFY(w->findKitItemFromModel(QStringLiteral("Drums~00002"), &model, 1));
        // Column 0 holds the numbers, so "2" is found there and a name is not.
        QVERIFY(w->findKitItemFromModel(QStringLiteral("2"), &model, 0));
        QVERIFY(!w->findKitItemFromModel(QStringLiteral("Drums~00001"), &model, 0));
        // A column that no row has, or a null model, finds nothing.
        QVERIFY(!w->findKitItemFromModel(QStringLiteral("Drums~00001"), &model, 2));
        QVERIFY(!w->findKitItemFromModel(QStringLiteral("Drums"), nullptr, 1));
        // "Drums~00001" and "Drums~00002" are taken, so "Drums" becomes "Drums~00003"; "-Drums" is
        // not used as given, and the result is the default "Kit~00001".
        QCOMPARE(w->getDisplayKitName(QStringLiteral("Drums"), &model, QStringLiteral("Kit"), 9),
            QStringLiteral("Drums~00003"));
        QCOMPARE(w->getDisplayKitName(QStringLiteral("-Drums"), &model, QStringLiteral("Kit"), 9),
            QStringLiteral("Kit~00001"));
    }
};

ZQE_APP_TEST(TestKitEditWindow);
#include "tst_kiteditwindow.moc"
