// The Pad Copy and Kit Copy dialogs on their own, the kit-name field's Kit
// Copy entry opening its dialog, and their texts in Chinese; in both
// programs.
#include "editor/copykitfunc.h"
#include "editor/copypadfunc.h"
#include "editor/lineedit.h"
#include "model/kitnamerule.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// Finds a child by object name and ends the whole run with qFatal when it is missing. So a renamed
// widget stops the tests at once instead of handing back a null pointer.
template<class T>
T* child(QObject* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// The texts a dialog shows: its title, then its labels and buttons.
QStringList shownTexts(QDialog* d)
{
    // Gives the title, then every label, then every button, each in findChildren order.
    // chineseTexts compares this whole list at once.
    QStringList texts{d->windowTitle()};
    for (QLabel* l : d->findChildren<QLabel*>())
        texts << l->text();
    for (QPushButton* b : d->findChildren<QPushButton*>())
        texts << b->text();
    return texts;
}

// Runs f once the event loop (a menu's own) is running.
template<class F>
void whenMenuOpens(F f)
{
    // A zero-delay timer fires on the next pass of whichever event loop is running, so f runs
    // while the menu's own loop has the menu open.
    QTimer::singleShot(0, qApp, f);
}

} // namespace

// Each slot builds its own dialog or field, so no state carries from one test to the next. Each
// _data slot feeds its same-named test one row at a time.
class TestCopyDialogs : public QObject {
    Q_OBJECT

private slots:
    // Checks the Pad Copy dialog as built: a fixed size, the kit label "1" at 14 points, a
    // disabled source box, both boxes ranged 1..9, every stored pad number at 1, and no parent.
    void padCopyStartState()
    {
        CopyPadFunc d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Pad Copy"));
        QCOMPARE(d.size(), QSize(296, 106));
        QCOMPARE(child<QLabel>(&d, "current_kit_num")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLabel>(&d, "current_kit_num")->font().pointSize(), 14);
        QCOMPARE(child<QLabel>(&d, "label")->text(), QStringLiteral("Pad"));
        QCOMPARE(child<QLabel>(&d, "label_3")->text(), QStringLiteral("to Pad"));
        QCOMPARE(child<QPushButton>(&d, "btnYes")->text(), QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>(&d, "btnNo")->text(), QStringLiteral("Cancel"));
        auto* src = child<QSpinBox>(&d, "srcValue");
        auto* dst = child<QSpinBox>(&d, "dstValue");
        QVERIFY(!src->isEnabled());
        QVERIFY(dst->isEnabled());
        QCOMPARE(src->value(), 1);
        QCOMPARE(dst->value(), 1);
        QCOMPARE(src->minimum(), 1);
        QCOMPARE(src->maximum(), 9);
        QCOMPARE(dst->minimum(), 1);
        QCOMPARE(dst->maximum(), 9);
        QCOMPARE(d.kit_index, 1);
        QCOMPARE(d.src_pad, 1);
        QCOMPARE(d.dst_pad, 1);
        QCOMPARE(d.old_dst_pad, 1);
        QVERIFY(!d.parent());
        // The family is Microsoft YaHei exactly when the Mac flavour is off.
        QCOMPARE(d.font().family() == QStringLiteral("Microsoft YaHei"), !ZQE_FLAVOUR_MAC);
    }

    // Each row pairs a kit number with the code shown: K followed by the number padded to three
    // digits. So 7 gives K007 and 100 gives K100.
    void padCopyShowsTheKitCode_data()
    {
        QTest::addColumn<int>("kit");
        QTest::addColumn<QString>("code");
        QTest::newRow("kit 7") << 7 << "K007";
        QTest::newRow("kit 10") << 10 << "K010";
        QTest::newRow("kit 42") << 42 << "K042";
        QTest::newRow("kit 100") << 100 << "K100";
    }
    // recvSrcPad sets the kit code, the source box and the stored kit and pad. The destination of
    // 6, set beforehand, stays.
    void padCopyShowsTheKitCode()
    {
        QFETCH(int, kit);
        QFETCH(QString, code);
        CopyPadFunc d;
        child<QSpinBox>(&d, "dstValue")->setValue(6);
        d.recvSrcPad(kit, 3);
        QCOMPARE(child<QLabel>(&d, "current_kit_num")->text(), code);
        QCOMPARE(child<QSpinBox>(&d, "srcValue")->value(), 3);
        QCOMPARE(child<QSpinBox>(&d, "dstValue")->value(), 6);  // kept
        QCOMPARE(d.kit_index, kit);
        QCOMPARE(d.src_pad, 3);
    }

    // OK sends kit, source and destination as one sendDstPad and then hides the dialog. A value
    // change in the destination box updates both dst_pad and old_dst_pad.
    void padCopyAnswers()
    {
        CopyPadFunc d;
        QSignalSpy answers(&d, &CopyPadFunc::sendDstPad);
        d.show();
        d.recvSrcPad(12, 1);
        child<QSpinBox>(&d, "dstValue")->setValue(5);
        QCOMPARE(d.dst_pad, 5);
        QCOMPARE(d.old_dst_pad, 5);
        QTest::mouseClick(child<QPushButton>(&d, "btnYes"), Qt::LeftButton);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0), (QVariantList{12, 1, 5}));
        QVERIFY(!d.isVisible());

        // The destination is kept for the next use; Cancel answers zeros.
        d.show();
        d.recvSrcPad(3, 2);
        QCOMPARE(child<QSpinBox>(&d, "dstValue")->value(), 5);
        QTest::mouseClick(child<QPushButton>(&d, "btnNo"), Qt::LeftButton);
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.at(1), (QVariantList{0, 0, 0}));
        QVERIFY(!d.isVisible());

        // The title bar's close answers nothing.
        d.show();
        d.close();
        QCOMPARE(answers.count(), 2);
    }

    // A box ranged 1..9 never reports 0 itself, so the slot is called by name through the
    // meta-object. invokeMethod returning true confirms the slot exists.
    void padCopyPutsBackTheLastDestinationBelowOne()
    {
        CopyPadFunc d;
        auto* dst = child<QSpinBox>(&d, "dstValue");
        dst->setValue(4);
        // The box cannot go below 1; should it report 0, 4 comes back.
        QVERIFY(QMetaObject::invokeMethod(&d, "on_dstValue_valueChanged", Q_ARG(int, 0)));
        QCOMPARE(d.dst_pad, 4);
        QCOMPARE(dst->value(), 4);
        QCOMPARE(d.old_dst_pad, 4);
    }

    // The same start checks for Kit Copy: the code label K001 in bold at 13 points, boxes running
    // up to 100, and a disabled source box.
    void kitCopyStartState()
    {
        CopyKitFunc d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Kit Copy"));
        QCOMPARE(d.size(), QSize(296, 114));
        auto* code = child<QLabel>(&d, "labKitName");
        QCOMPARE(code->text(), QStringLiteral("K001"));
        QVERIFY(code->font().bold());
        QCOMPARE(code->font().pointSize(), 13);
        QCOMPARE(child<QLabel>(&d, "label")->text(), QStringLiteral("Kit"));
        QCOMPARE(child<QLabel>(&d, "label_3")->text(), QStringLiteral("to Kit"));
        QCOMPARE(child<QPushButton>(&d, "btnKitOk")->text(), QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>(&d, "btnKitNo")->text(), QStringLiteral("Cancel"));
        auto* src = child<QSpinBox>(&d, "srcKitBox");
        auto* dst = child<QSpinBox>(&d, "dstKitBox");
        QVERIFY(!src->isEnabled());
        QCOMPARE(src->value(), 1);
        QCOMPARE(dst->value(), 1);
        QCOMPARE(src->maximum(), 100);
        QCOMPARE(dst->minimum(), 1);
        QCOMPARE(dst->maximum(), 100);
        QCOMPARE(d.src_kit, 1);
        QCOMPARE(d.dst_kit, 1);
        QCOMPARE(d.old_dst_kit, 1);
        QCOMPARE(d.font().family() == QStringLiteral("Microsoft YaHei"), !ZQE_FLAVOUR_MAC);
    }

    void kitCopyShowsTheSource_data()
    {
        QTest::addColumn<int>("kit");
        QTest::addColumn<QString>("code");
        QTest::newRow("kit 5") << 5 << "K005";
        QTest::newRow("kit 42") << 42 << "K042";
        QTest::newRow("kit 99") << 99 << "K099";
        QTest::newRow("kit 100") << 100 << "K100";
    }
    // recvSrcKit1 alone sets the code label, the source box and src_kit.
    void kitCopyShowsTheSource()
    {
        QFETCH(int, kit);
        QFETCH(QString, code);
        CopyKitFunc d;
        d.recvSrcKit1(kit);
        QCOMPARE(child<QLabel>(&d, "labKitName")->text(), code);
        QCOMPARE(child<QSpinBox>(&d, "srcKitBox")->value(), kit);
        QCOMPARE(d.src_kit, kit);
    }

    // OK sends the destination 7 as sendDstKit's first argument, Cancel sends 0, and closing sends
    // nothing. At the end, -3 given straight to the slot leaves dst_kit and the box at the last
    // value, 7.
    void kitCopyAnswers()
    {
        CopyKitFunc d;
        QSignalSpy answers(&d, &CopyKitFunc::sendDstKit);
        d.show();
        d.recvSrcKit1(3);
        child<QSpinBox>(&d, "dstKitBox")->setValue(7);
        QTest::mouseClick(child<QPushButton>(&d, "btnKitOk"), Qt::LeftButton);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).toInt(), 7);
        QVERIFY(!d.isVisible());

        d.show();
        QTest::mouseClick(child<QPushButton>(&d, "btnKitNo"), Qt::LeftButton);
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.at(1).at(0).toInt(), 0);

        d.show();
        d.close();
        QCOMPARE(answers.count(), 2);

        QVERIFY(QMetaObject::invokeMethod(&d, "on_dstKitBox_valueChanged", Q_ARG(int, -3)));
        QCOMPARE(d.dst_kit, 7);
        QCOMPARE(child<QSpinBox>(&d, "dstKitBox")->value(), 7);
    }

    // The field builds its own parentless CopyKitFunc, and its dst_kit starts at 1.
    void kitNameFieldOwnsItsKitCopyDialog()
    {
        LineEdit edit;
        QVERIFY(edit.copy_kit);
        QVERIFY(!edit.copy_kit->parent());
        QCOMPARE(edit.dst_kit, 1);

        // The source kit the window sends reaches the field's dialog.
        edit.recvSrcKit(42);
        QCOMPARE(edit.copy_kit->src_kit, 42);
        QCOMPARE(child<QLabel>(edit.copy_kit, "labKitName")->text(), QStringLiteral("K042"));

        // The dialog's answer leaves the field as sendMainDstKit.
        QSignalSpy dst(&edit, &LineEdit::sendMainDstKit);
        edit.copy_kit->show();
        child<QSpinBox>(edit.copy_kit, "dstKitBox")->setValue(9);
        QTest::mouseClick(child<QPushButton>(edit.copy_kit, "btnKitOk"), Qt::LeftButton);
        QCOMPARE(dst.count(), 1);
        QCOMPARE(dst.at(0).at(0).toInt(), 9);
        QTest::mouseClick(child<QPushButton>(edit.copy_kit, "btnKitNo"), Qt::LeftButton);
        QCOMPARE(dst.count(), 2);
        QCOMPARE(dst.at(1).at(0).toInt(), 0);
    }

    // A context menu event at (5, 5) opens the field's menu. Choosing the Kit Copy entry emits
    // sendClickRight with 1 as its argument. The connection answers with kit 5, so the dialog
    // shows K005.
    void kitCopyEntryOpensTheDialog()
    {
        LineEdit edit;
        edit.resize(120, 24);
        edit.show();
        // The window answers sendClickRight with the current kit number.
        connect(&edit, &LineEdit::sendClickRight, &edit, [&edit] { edit.recvSrcKit(5); });
        QSignalSpy click(&edit, &LineEdit::sendClickRight);

        whenMenuOpens([&edit] {
            QVERIFY(edit.kit_menu->isVisible());
            edit.kit_copy->trigger();
            edit.kit_menu->hide();
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&edit, &menu);

        QCOMPARE(click.count(), 1);
        QCOMPARE(click.at(0).at(0).toInt(), 1);
        QVERIFY(edit.copy_kit->isVisible());
        QCOMPARE(child<QLabel>(edit.copy_kit, "labKitName")->text(), QStringLiteral("K005"));
        edit.copy_kit->hide();

        // Dismissing the menu without its entry still opens the dialog,
        // showing the source last received.
        whenMenuOpens([&edit] { edit.kit_menu->hide(); });
        QApplication::sendEvent(&edit, &menu);
        // There is no second sendClickRight, because only choosing the entry emits it. The dialog
        // therefore still shows K005 from the first round.
        QCOMPARE(click.count(), 1);
        QVERIFY(edit.copy_kit->isVisible());
        QCOMPARE(child<QLabel>(edit.copy_kit, "labKitName")->text(), QStringLiteral("K005"));
        edit.copy_kit->hide();
    }

    // The line edit is placed below the plain one, and the plain one takes focus first, so the
    // click lands on an unfocused LineEdit.
    void clickSelectsTheWholeName()
    {
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* edit = new LineEdit(&window);
        edit->move(0, 40);
        edit->resize(120, 24);
        edit->setText(QStringLiteral("Rock Kit"));
        window.show();
        // Focus only moves inside an active window, so the test waits for activation before
        // setting focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();

        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("Rock Kit"));
        QCOMPARE(edit->styleSheet(), QStringLiteral("border:1px solid blue;"));
        // A second click places no cursor inside the name either.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
        QCOMPARE(edit->selectedText(), QStringLiteral("Rock Kit"));

        // Dragging with the button held gives the focus up, which finishes
        // the edit.
        QSignalSpy finished(edit, &QLineEdit::editingFinished);
        // A move with the left button held but no button changing, which is how a drag reaches the
        // field.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(finished.count(), 1);
    }

    // The translator is installed only while the dialogs and messages are built and is removed
    // before any comparison, so the checks see texts fixed at construction.
    void chineseTexts()
    {
        QTranslator cn;
        QVERIFY(cn.load(QStringLiteral(":/cn.qm")));
        QCoreApplication::installTranslator(&cn);
        CopyPadFunc pad;
        CopyKitFunc kit;
        const QString blank = KitNameRule::message(KitNameRule::Verdict::Blank);
        const QString rule = KitNameRule::message(KitNameRule::Verdict::BadCharacters);
        const QString length = KitNameRule::message(KitNameRule::Verdict::TooLong);
        const QString title = KitNameRule::messageTitle();
        QCoreApplication::removeTranslator(&cn);

        // The device's words "Pad" and "Kit" and the source code stay.
        QCOMPARE(shownTexts(&pad), (QStringList{QStringLiteral("复制打击垫"), QStringLiteral("1"),
                                                QStringLiteral("Pad"), QStringLiteral("to Pad"),
                                                QStringLiteral("确定"), QStringLiteral("取消")}));
        QCOMPARE(shownTexts(&kit), (QStringList{QStringLiteral("复制音色组"), QStringLiteral("K001"),
                                                QStringLiteral("Kit"), QStringLiteral("to Kit"),
                                                QStringLiteral("确定"), QStringLiteral("取消")}));
        QCOMPARE(title, QStringLiteral("错误"));
        // The Mac flavour uses full-width punctuation and the other uses ASCII punctuation. The
        // rule message's ending is accepted with either colon.
        if (ZQE_FLAVOUR_MAC) {
            QCOMPARE(blank, QStringLiteral("音色组名称不能为空！"));
            QCOMPARE(length, QStringLiteral("音色组名称不能超过10个字符！"));
            QVERIFY(rule.startsWith(QStringLiteral("音色组名称必须以字母或数字开头和结尾，")));
        } else {
            QCOMPARE(blank, QStringLiteral("音色组名称不能为空!"));
            QCOMPARE(length, QStringLiteral("音色组名称不能超过10个字符!"));
            QVERIFY(rule.startsWith(QStringLiteral("音色组名称必须以字母或数字开头和结尾,")));
        }
        QVERIFY(rule.endsWith(QStringLiteral(":\r\n- _ . ~")) || rule.endsWith(QStringLiteral("：\r\n- _ . ~")));
    }
};

// QTEST_MAIN provides main and the application the widgets need. The .moc include that follows is
// required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCopyDialogs)
#include "tst_copydialogs.moc"
