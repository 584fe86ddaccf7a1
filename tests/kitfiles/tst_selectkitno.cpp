// The kit selection dialog of the save, on its own: form, preparation, the
// three selection modes, the check boxes and the ways out.

#include "kitfiles/selectkitno.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Index k-1 holds "Kit k", so row 41 of the prepared list carries "Kit 42" and row 99 carries "Kit
// 100".
QVector<QString> hundredNames()
{
    QVector<QString> names;
    for (int k = 1; k <= 100; ++k)
        names << QStringLiteral("Kit %1").arg(k);
    return names;
}

// Records the answers in the order they arrive.
struct Answers {
    // Holds "true" or "false" for each sendIsClose and "flags" for each sendKitIndexState, so
    // tests can check both the order of the signals and how many arrived.
    QStringList events;
    // Only the most recent sendKitIndexState vector is kept; each new one replaces the last.
    QVector<int> flags;

    // The dialog is the connection context, so the lambdas are dropped when it is destroyed. Tests
    // declare the Answers before the dialog, which is then destroyed first and never calls into a
    // dead Answers.
    void listen(SelectKitNo& d)
    {
        QObject::connect(&d, &SelectKitNo::sendIsClose, &d,
                         [this](bool v) { events << (v ? QStringLiteral("true") : QStringLiteral("false")); });
        QObject::connect(&d, &SelectKitNo::sendKitIndexState, &d, [this](QVector<int> f) {
            events << QStringLiteral("flags");
            flags = f;
        });
    }
};

// Prepares the dialog as the save does and shows it.
std::unique_ptr<SelectKitNo> prepared(const QVector<int>& flags, Answers* answers = nullptr)
{
    // Connecting before preparation records any answer sent while preparing. The calling order
    // names, initKitIndex, flags, show is the save's order.
    auto d = std::make_unique<SelectKitNo>();
    if (answers)
        answers->listen(*d);
    d->recvKitNameList(hundredNames());
    d->initKitIndex();
    d->recvKitIndexList(flags);
    d->show();
    return d;
}

// The model's only top-level row is the "Kit List" group, and each kit is one of its children with
// the check box in column 0. The row is 0-based, so row 6 is kit 7.
QStandardItem* box(SelectKitNo& d, int row)
{
    return d.listModel()->item(0, 0)->child(row, 0);
}

// Turns check states back into the flag convention: Checked gives 0, and Unchecked or
// PartiallyChecked gives 1. The result can be compared directly with vectors passed to
// recvKitIndexList.
QVector<int> ticks(SelectKitNo& d)
{
    QVector<int> out;
    QStandardItem* group = d.listModel()->item(0, 0);
    for (int r = 0; r < group->rowCount(); ++r)
        out << (group->child(r, 0)->checkState() == Qt::Checked ? 0 : 1);
    return out;
}

template<class T>
T* child(SelectKitNo& d, const char* name)
{
    // Looks the widget up by objectName and ends the whole test run through qFatal if it is
    // absent, not just the current test.
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

} // namespace

class TestSelectKitNo : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void preparation();
    void preparingTwiceKeepsOneHundredRows();
    void flagsAllOneShowNoTickAndOkAnswersFalse();
    void selectAllThenOk();
    void deselectAll();
    void flagsShowAsTicks();
    void checkBoxesKeepTheFlags();
    void renamingChangesNoFlag();
    void cancelAnswersFalse();
    void escapeAfterAnEarlierOkAnswersFalse();
    void answersArriveBeforeExecReturns();
    void chineseTexts();
};

// Checks the dialog as constructed, before recvKitNameList or initKitIndex has run.
void TestSelectKitNo::form()
{
    SelectKitNo d;
    QCOMPARE(d.objectName(), QString("SelectKitNo"));
    QCOMPARE(d.size(), QSize(294, 473));
#if ZQE_FLAVOUR_MAC
    QVERIFY(d.font().family() != QLatin1String("Microsoft YaHei"));
#else
    QCOMPARE(d.font().family(), QString("Microsoft YaHei"));
#endif
    QCOMPARE(d.windowTitle(), QString("Save File"));

    auto* v = qobject_cast<QVBoxLayout*>(d.layout());
    QVERIFY(v);
    QCOMPARE(v->objectName(), QString("verticalLayout"));
    QCOMPARE(v->spacing(), 3);
    QCOMPARE(v->contentsMargins(), QMargins(5, 5, 5, 5));
    QCOMPARE(v->count(), 3);
    QCOMPARE(v->itemAt(0)->widget(), child<QTextBrowser>(d, "textBrowser"));
    auto* h = qobject_cast<QHBoxLayout*>(v->itemAt(1)->layout());
    QVERIFY(h);
    QCOMPARE(h->objectName(), QString("horizontalLayout"));
    QCOMPARE(v->itemAt(2)->widget(), child<QTreeView>(d, "kitIndexTreeView"));
    // The stretch factors 4, 1 and 12 go to the note text, the button row and the tree.
    QCOMPARE((QVector<int>{v->stretch(0), v->stretch(1), v->stretch(2)}), (QVector<int>{4, 1, 12}));

    // Names and stretch factors listed in layout order from left to right.
    const char* row[] = {"selAllRadioButton", "selEmpRadioButton", "selPartRadioButton", "btnSure", "btnCancel"};
    const int stretch[] = {2, 2, 0, 1, 1};
    QCOMPARE(h->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(h->itemAt(i)->widget()->objectName(), QString::fromLatin1(row[i]));
        QCOMPARE(h->stretch(i), stretch[i]);
    }
    QVERIFY(qobject_cast<QRadioButton*>(h->itemAt(0)->widget()));
    QVERIFY(qobject_cast<QPushButton*>(h->itemAt(3)->widget()));
    // The form's own button texts are empty until the dialog is prepared.
    QVERIFY(child<QPushButton>(d, "btnSure")->text().isEmpty());

    QCOMPARE(child<QTextBrowser>(d, "textBrowser")->toPlainText().contains(
                 "The name must be no longer than 10 charecters"),
             true);
    QCOMPARE(child<QTextBrowser>(d, "textBrowser")->toPlainText().startsWith("**Note**"), true);
    auto* view = child<QTreeView>(d, "kitIndexTreeView");
    // The model is parented to the tree view, so it is destroyed with the view and not directly by
    // the dialog.
    QCOMPARE(view->model(), static_cast<QAbstractItemModel*>(d.listModel()));
    QCOMPARE(d.listModel()->parent(), static_cast<QObject*>(view));
    QCOMPARE(d.listModel()->horizontalHeaderItem(0)->text(), QString("Kit No."));
    QCOMPARE(d.listModel()->horizontalHeaderItem(1)->text(), QString("Name"));
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(!d.isConfirmed());
}

// Preparation without flags sets the button texts and builds the tree; the partial-selection radio
// stays hidden.
void TestSelectKitNo::preparation()
{
    SelectKitNo d;
    d.recvKitNameList(hundredNames());
    d.initKitIndex();
    QCOMPARE(child<QRadioButton>(d, "selAllRadioButton")->text(), QString("Select All"));
    QCOMPARE(child<QRadioButton>(d, "selEmpRadioButton")->text(), QString("Deselect All"));
    QCOMPARE(child<QRadioButton>(d, "selPartRadioButton")->text(), QString("Select"));
    QCOMPARE(child<QPushButton>(d, "btnSure")->text(), QString("Ok"));
    QCOMPARE(child<QPushButton>(d, "btnCancel")->text(), QString("Cancel"));
    QVERIFY(child<QRadioButton>(d, "selPartRadioButton")->isHidden());

    // Column 0 of each child holds the 1-based kit number as text and column 1 holds the name.
    QCOMPARE(d.listModel()->rowCount(), 1);
    QStandardItem* group = d.listModel()->item(0, 0);
    QCOMPARE(group->text(), QString("Kit List"));
    QCOMPARE(group->rowCount(), 100);
    QCOMPARE(group->child(0, 0)->text(), QString("1"));
    QCOMPARE(group->child(99, 0)->text(), QString("100"));
    QVERIFY(group->child(41, 0)->isCheckable());
    QCOMPARE(group->child(41, 1)->text(), QString("Kit 42"));
    // The list is not expanded by the program.
    QVERIFY(!child<QTreeView>(d, "kitIndexTreeView")->isExpanded(group->index()));
}

// A second preparation rebuilds the group instead of appending to it. The row count stays at 100,
// and row 0 shows the new name held by kitNames.
void TestSelectKitNo::preparingTwiceKeepsOneHundredRows()
{
    SelectKitNo d;
    d.recvKitNameList(hundredNames());
    d.initKitIndex();
    QVector<QString> renamed = hundredNames();
    renamed[0] = "Rock";
    d.recvKitNameList(renamed);
    d.initKitIndex();
    QCOMPARE(d.listModel()->rowCount(), 1);
    QCOMPARE(d.listModel()->item(0, 0)->rowCount(), 100);
    QCOMPARE(d.listModel()->item(0, 0)->child(0, 1)->text(), QString("Rock"));
    QCOMPARE(d.kitNames(), renamed);
}

void TestSelectKitNo::flagsAllOneShowNoTickAndOkAnswersFalse()
{
    Answers a;
    // A flag of 1 means not selected, so a vector of all ones must show no tick at all.
    auto d = prepared(QVector<int>(100, 1), &a);
    QCOMPARE(ticks(*d), QVector<int>(100, 1));
    QTest::mouseClick(child<QPushButton>(*d, "btnSure"), Qt::LeftButton);
    // Ok without a tick answers false, and so does the close that follows.
    QCOMPARE(a.events, QStringList({"false", "false"}));
    QVERIFY(!d->isVisible());
    QVERIFY(!d->isConfirmed());
}

void TestSelectKitNo::selectAllThenOk()
{
    Answers a;
    auto d = prepared(QVector<int>(100, 1), &a);
    // Select All sets every flag to 0 and ticks every box before Ok is pressed.
    QTest::mouseClick(child<QRadioButton>(*d, "selAllRadioButton"), Qt::LeftButton);
    QCOMPARE(d->kitIndexes(), QVector<int>(100, 0));
    QCOMPARE(ticks(*d), QVector<int>(100, 0));
    QTest::mouseClick(child<QPushButton>(*d, "btnSure"), Qt::LeftButton);
    // One true, then the flags; the close that follows adds nothing.
    QCOMPARE(a.events, QStringList({"true", "flags"}));
    QCOMPARE(a.flags, QVector<int>(100, 0));
    QVERIFY(d->isConfirmed());
    QVERIFY(!d->isVisible());
}

void TestSelectKitNo::deselectAll()
{
    // Starts fully ticked so that Deselect All is seen to turn every flag to 1.
    auto d = prepared(QVector<int>(100, 0));
    QCOMPARE(ticks(*d), QVector<int>(100, 0));
    QTest::mouseClick(child<QRadioButton>(*d, "selEmpRadioButton"), Qt::LeftButton);
    QCOMPARE(d->kitIndexes(), QVector<int>(100, 1));
    QCOMPARE(ticks(*d), QVector<int>(100, 1));
}

void TestSelectKitNo::flagsShowAsTicks()
{
    // Three zero flags at rows 2, 39 and 99 give a mixed selection. Only the partial-selection
    // radio, hidden after preparation, ends up checked.
    QVector<int> flags(100, 1);
    flags[2] = 0;
    flags[39] = 0;
    flags[99] = 0;
    auto d = prepared(flags);
    QCOMPARE(ticks(*d), flags);
    QVERIFY(child<QRadioButton>(*d, "selPartRadioButton")->isChecked());
    QVERIFY(!child<QRadioButton>(*d, "selAllRadioButton")->isChecked());
    QVERIFY(!child<QRadioButton>(*d, "selEmpRadioButton")->isChecked());

    // A shorter list of flags leaves the kits without a flag unticked.
    d->recvKitIndexList({0, 0});
    // Only rows 0 and 1 receive a flag, so they alone are ticked and rows 2 to 99 show as
    // unticked.
    QVector<int> shortTicks(100, 1);
    shortTicks[0] = shortTicks[1] = 0;
    QCOMPARE(ticks(*d), shortTicks);
}

void TestSelectKitNo::checkBoxesKeepTheFlags()
{
    Answers a;
    auto d = prepared(QVector<int>(100, 1), &a);
    // Check-state changes write through to kitIndexes at once: Checked gives 0, Unchecked gives 1,
    // and PartiallyChecked leaves the stored flag alone. After these steps only row 6 remains
    // selected.
    box(*d, 6)->setCheckState(Qt::Checked);
    box(*d, 11)->setCheckState(Qt::Checked);
    QCOMPARE(d->kitIndexes()[6], 0);
    QCOMPARE(d->kitIndexes()[11], 0);
    box(*d, 11)->setCheckState(Qt::Unchecked);
    QCOMPARE(d->kitIndexes()[11], 1);
    box(*d, 6)->setCheckState(Qt::PartiallyChecked);  // changes nothing
    QCOMPARE(d->kitIndexes()[6], 0);

    QTest::mouseClick(child<QPushButton>(*d, "btnSure"), Qt::LeftButton);
    QVector<int> expected(100, 1);
    expected[6] = 0;
    QCOMPARE(a.events, QStringList({"true", "flags"}));
    QCOMPARE(a.flags, expected);
}

void TestSelectKitNo::renamingChangesNoFlag()
{
    Answers a;
    QVector<int> flags(100, 1);
    flags[4] = 0;
    auto d = prepared(flags, &a);
    // Editing column 1 changes neither the flags nor kitNames and sends no signal.
    d->listModel()->item(0, 0)->child(4, 1)->setText("Renamed");
    d->listModel()->item(0, 0)->child(5, 1)->setText("Renamed too");
    QCOMPARE(d->kitIndexes(), flags);
    QCOMPARE(d->kitNames().at(4), QString("Kit 5"));
    QVERIFY(a.events.isEmpty());
}

void TestSelectKitNo::cancelAnswersFalse()
{
    Answers a;
    QVector<int> flags(100, 0);
    auto d = prepared(flags, &a);
    // Cancel with every kit selected still sends no flags.
    QTest::mouseClick(child<QPushButton>(*d, "btnCancel"), Qt::LeftButton);
    // Cancel answers, and so does the close that follows: the same answer.
    QCOMPARE(a.events, QStringList({"false", "false"}));
    QVERIFY(a.flags.isEmpty());
    QVERIFY(!d->isVisible());
}

void TestSelectKitNo::escapeAfterAnEarlierOkAnswersFalse()
{
    Answers a;
    auto d = prepared(QVector<int>(100, 0), &a);
    QTest::mouseClick(child<QPushButton>(*d, "btnSure"), Qt::LeftButton);
    QCOMPARE(a.events, QStringList({"true", "flags"}));

    // The next save prepares the dialog again; Escape does not carry the
    // previous Ok over.
    a.events.clear();
    d->recvKitNameList(hundredNames());
    d->initKitIndex();
    // Feeds back the all-zero flags the dialog has just sent. The confirmed state is cleared by
    // the new preparation and not by these flags.
    d->recvKitIndexList(a.flags);
    QVERIFY(!d->isConfirmed());
    d->show();
    // Escape sends a single false, unlike Cancel, which sends two.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QCOMPARE(a.events, QStringList({"false"}));
    QVERIFY(!d->isVisible());

    // The window's close button ends the same way.
    a.events.clear();
    // Re-preparing with the names the dialog already holds is enough to clear the earlier answer.
    d->initKitIndex();
    d->show();
    // close() returns true, so the close is not refused.
    QVERIFY(d->close());
    QCOMPARE(a.events, QStringList({"false"}));
}

void TestSelectKitNo::answersArriveBeforeExecReturns()
{
    // The save's calling order: names, preparation, flags, exec; the window's
    // answer slots have run when exec returns.
    SelectKitNo d;
    bool isSaveClose = false;
    // Starts as all ones, is sent to the dialog as its flags, and is replaced by the vector the
    // dialog emits on Ok.
    QVector<int> windowFlags(100, 1);
    connect(&d, &SelectKitNo::sendIsClose, this, [&](bool v) { isSaveClose = v; });
    connect(&d, &SelectKitNo::sendKitIndexState, this, [&](QVector<int> f) { windowFlags = f; });
    d.recvKitNameList(hundredNames());
    d.initKitIndex();
    d.recvKitIndexList(windowFlags);
    // Fires once exec's event loop is running: it ticks rows 2 and 9 and presses Ok, which closes
    // the dialog and lets exec return.
    QTimer::singleShot(0, &d, [&d] {
        QStandardItem* group = d.listModel()->item(0, 0);
        group->child(2, 0)->setCheckState(Qt::Checked);
        group->child(9, 0)->setCheckState(Qt::Checked);
        d.findChild<QPushButton*>("btnSure")->click();
    });
    d.exec();
    QVERIFY(isSaveClose);
    QVector<int> expected(100, 1);
    // Rows 2 and 9 are the two ticked kits; every other kit keeps flag 1.
    expected[2] = expected[9] = 0;
    QCOMPARE(windowFlags, expected);
}

void TestSelectKitNo::chineseTexts()
{
    // The translator is installed only while the dialog is built and prepared. The texts are set
    // then, so removing it afterwards leaves them translated.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/cn.qm")));
    QCoreApplication::installTranslator(&translator);
    SelectKitNo d;
    d.recvKitNameList(hundredNames());
    d.initKitIndex();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(d.windowTitle(), QString::fromUtf8("保存文件"));
    QCOMPARE(d.listModel()->horizontalHeaderItem(0)->text(), QString::fromUtf8("音色组编号"));
    QCOMPARE(d.listModel()->horizontalHeaderItem(1)->text(), QString::fromUtf8("名称"));
    QCOMPARE(d.listModel()->item(0, 0)->text(), QString::fromUtf8("音色组列表"));
    QCOMPARE(child<QRadioButton>(d, "selAllRadioButton")->text(), QString::fromUtf8("全选"));
    QCOMPARE(child<QRadioButton>(d, "selEmpRadioButton")->text(), QString::fromUtf8("全不选"));
    QCOMPARE(child<QRadioButton>(d, "selPartRadioButton")->text(), QString::fromUtf8("选择"));
    QCOMPARE(child<QPushButton>(d, "btnSure")->text(), QString::fromUtf8("确定"));
    QCOMPARE(child<QPushButton>(d, "btnCancel")->text(), QString::fromUtf8("取消"));
    // The translated note keeps the number 10 and no longer contains the English word checked in
    // form().
    QVERIFY(child<QTextBrowser>(d, "textBrowser")->toPlainText().contains(QString::fromUtf8("10")));
    QVERIFY(!child<QTextBrowser>(d, "textBrowser")->toPlainText().contains(QStringLiteral("charecters")));
}

QTEST_MAIN(TestSelectKitNo)
#include "tst_selectkitno.moc"
