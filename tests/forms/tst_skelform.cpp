// Behaviour of the main window form's frame that a table of properties
// cannot show: menus and their actions, the connection by name made last,
// the kit-chain controls and the play button's keyboard shortcut.
#include "ui_mainwindow1.h"

#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

namespace {

// A window with a few slots of the kinds the editor's window connects by name.
class NamedSlotsWindow : public QMainWindow {
    Q_OBJECT
public:
    int stackChanges = 0;
    int kitMoveClicks = 0;
    int chainNumbers = 0;

public slots:
    void on_stackedWidget_currentChanged(int) { ++stackChanges; }
    void on_btnKitMove_clicked() { ++kitMoveClicks; }
    void on_kitChainNoSpinBox_valueChanged(int) { ++chainNumbers; }
};

QStringList actionNames(const QWidget* w)
{
    QStringList out;
    for (QAction* a : w->actions())
        out << (a->menu() ? a->menu()->objectName() : a->objectName());
    return out;
}

} // namespace

class TestSkelForm : public QObject {
    Q_OBJECT

private slots:
    void menusHoldTheirActions()
    {
        QMainWindow w;
        Ui_MainWindow1 ui;
        ui.setupUi(&w);
        QCOMPARE(w.menuBar(), ui.menubar);
        QCOMPARE(w.statusBar(), ui.statusbar);
        QCOMPARE(actionNames(ui.menubar),
                 QStringList({QStringLiteral("menuFile"), QStringLiteral("menuEdit"), QStringLiteral("menuHelp")}));
        QCOMPARE(actionNames(ui.menuFile),
                 QStringList({QStringLiteral("actionExport_All"), QStringLiteral("actionImport_All")}));
        QCOMPARE(actionNames(ui.menuEdit),
                 QStringList({QStringLiteral("actionGlobal_Setting"), QStringLiteral("actionBack_to_main_interface"),
                              QStringLiteral("actionRenumber")}));
        QCOMPARE(actionNames(ui.menuHelp), QStringList({QStringLiteral("actionAbout_Tonvale_Editor")}));
        // "Sound Kit Interface" is in no menu and on no widget.
        QVERIFY(ui.actionKit_Setiing->associatedWidgets().isEmpty());
        QCOMPARE(ui.actionKit_Setiing->parent(), &w);
    }

    // connectSlotsByName runs last, so the index changes made while the form
    // is built reach no slot; later changes do.
    void connectionByNameComesLast()
    {
        NamedSlotsWindow w;
        Ui_MainWindow1 ui;
        ui.setupUi(&w);
        QCOMPARE(w.stackChanges, 0);
        QCOMPARE(w.chainNumbers, 0);
        ui.stackedWidget->setCurrentIndex(1);
        QCOMPARE(w.stackChanges, 1);
        ui.btnKitMove->click();
        QCOMPARE(w.kitMoveClicks, 1);
    }

    void kitChainControls()
    {
        QMainWindow w;
        Ui_MainWindow1 ui;
        ui.setupUi(&w);
        QCOMPARE(ui.rightTopStackedWidget->currentWidget(), ui.rightTopStackedWidgetPage1);
        ui.kitChainNoSpinBox->setValue(0);
        QCOMPARE(ui.kitChainNoSpinBox->value(), 1);
        ui.kitChainNoSpinBox->setValue(9);
        QCOMPARE(ui.kitChainNoSpinBox->value(), 8);
        // The two radio buttons exclude each other and start unselected.
        QVERIFY(!ui.rBtnKitChainOn->isChecked() && !ui.rBtnKitChainOff->isChecked());
        ui.rBtnKitChainOn->click();
        ui.rBtnKitChainOff->click();
        QVERIFY(!ui.rBtnKitChainOn->isChecked());
        QVERIFY(ui.rBtnKitChainOff->isChecked());
        // The save button of the chain bar shows its icon only in the
        // Windows program; the macOS one has no text to show.
        QVERIFY(ZQE_FLAVOUR_MAC ? ui.btnKitChainSave->text().isEmpty()
                                : ui.btnKitChainSave->toolButtonStyle() == Qt::ToolButtonIconOnly);
        // The chain number box keeps the style's right margin in the Windows
        // program; the macOS one sets 9.
        const QMargins m = ui.kitChainNoWidget1->layout()->contentsMargins();
        QCOMPARE(m.left(), 9);
        QCOMPARE(m.top(), 9);
        QCOMPARE(m.bottom(), 6);
        QCOMPARE(m.right(), ZQE_FLAVOUR_MAC ? 9 : w.style()->pixelMetric(QStyle::PM_LayoutRightMargin));
    }

    void splitterPanesInOrder()
    {
        QMainWindow w;
        Ui_MainWindow1 ui;
        ui.setupUi(&w);
        QCOMPARE(ui.splitter->widget(0), ui.leftWaveKitSec);
        QCOMPARE(ui.splitter->widget(1), ui.midWaveWidget);
        QCOMPARE(ui.splitter->widget(2), ui.rightWidget);
        QCOMPARE(ui.stackedWidget->widget(0), ui.main_ui);
        QCOMPARE(ui.stackedWidget->widget(1), ui.global_ui);
        QCOMPARE(ui.rightTopStackedWidget->widget(1), ui.kitChainWidget);
    }

    // The space bar clicks the play button while the window is active, also
    // when the focus is in another widget that does not use the space bar.
    void spaceBarPlays()
    {
        QMainWindow w;
        Ui_MainWindow1 ui;
        ui.setupUi(&w);
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            QSKIP("the platform does not activate windows");
        QSignalSpy clicked(ui.playBtn2, &QToolButton::clicked);
        // The kit bar page takes the focus but has no use for the space bar.
        ui.rightTopStackedWidgetPage1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), ui.rightTopStackedWidgetPage1);
        QTest::keyClick(w.windowHandle(), Qt::Key_Space);
        // A shortcut clicks the button with a short animation.
        QTRY_COMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(TestSkelForm)
#include "tst_skelform.moc"
