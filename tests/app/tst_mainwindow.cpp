// The main window shell: construction, start state, views, menus, manual,
// close, appearance and the faults mended on the way.
#include "apptests.h"

#include "app/language.h"
#include "app/mainwindow1.h"
#include "app/mystyle.h"
#include "app/palettelook.h"
#include "app/startup.h"
#include "app/windowplacement.h"
#include "device/devicedetector.h"
#include "model/kitchains.h"
#include "model/kitedits.h"
#include "model/unsavededits.h"
#include "services/privatetemp.h"
#include "tests/support/closeinloop.h"
#include "tests/support/scripteddialogs.h"
#include "ui_mainwindow1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScopedPointer>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

// Kept as a plain bool rather than tested with the preprocessor, so both branches of each check
// compile in every flavour while only the one for this platform runs. Where the window's texts,
// fonts or style sheets differ by platform, the expected values differ with it.
const bool Mac = ZQE_FLAVOUR_MAC;

// Receives the URLs the window hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the slot below, in the order it arrived. The manual test expects none
    // while the page is missing and exactly one, the local file's URL, once the page exists.
    QList<QUrl> urls;
public slots:
    // QDesktopServices::setUrlHandler calls this slot by its name, so it must stay called "open"
    // to match the string given when the handler is registered. While it is registered, openUrl
    // for the file scheme lands here and no browser is started.
    void open(const QUrl& url) { urls << url; }
};

// A style sheet that marks the pressed mode button.
bool isGrey(const QString& sheet)
{
    // A plain substring test on the grey colour as written in the window's sheets, spaces
    // included. A sheet that spelled the colour without the spaces would count as not grey, and
    // the one-grey-button check in viewSwitch would fail.
    return sheet.contains(QLatin1String("rgb(167, 167, 167)"));
}

} // namespace

// init builds a fresh window and scripted dialogs before each test function, and cleanup deletes
// them afterwards. A test that deletes the window itself, or leaves it to delete itself on close,
// sets w to nullptr first, so cleanup's delete does nothing.
class TestMainWindow : public QObject {
    Q_OBJECT

    ScriptedDialogs* dialogs = nullptr;
    // Owned by the test while it is set. The close tests move it into a QPointer and clear this
    // pointer, because the window deletes itself on close.
    MainWindow1* w = nullptr;

    void newWindow()
    {
        delete w;
        w = new MainWindow1;
    }

    // The model holds 100 kits once the kit editor has filled it.
    void fillKits()
    {
        // Gives the kit list its full size and the same name in every slot. Tests that address
        // kits by number then work on known data: kit 7 is index 6, and every other slot still
        // reads "New Kit" afterwards.
        w->kitAttrList.resize(KIT_MAX_COUNT);
        for (int i = 0; i < KIT_MAX_COUNT; ++i)
            w->kitAttrList[i].kit_name = QStringLiteral("New Kit");
    }

    // A snapshot of the kit names in list order. Comparing one taken before a click with one taken
    // after proves that no kit anywhere was written, not only the kit the test aimed at.
    QStringList kitNames() const
    {
        QStringList names;
        for (const auto& k : w->kitAttrList)
            names << k.kit_name;
        return names;
    }

private slots:
    // The C locale as default makes the window build its English texts and fonts. The scripted
    // dialogs exist before the window, so the messages the window shows while it is being built
    // are already recorded.
    void init()
    {
        QLocale::setDefault(QLocale::c());
        dialogs = new ScriptedDialogs;
        w = new MainWindow1;
    }

    // The window goes first, while the scripted dialogs it may still use during teardown exist.
    // The locale and the global language value are reset because the manual and translation tests
    // change them, and both outlive a single test function.
    void cleanup()
    {
        delete w;
        w = nullptr;
        delete dialogs;
        dialogs = nullptr;
        QLocale::setDefault(QLocale::c());
        // The manual test sets this global language value to 0, 1 or 5; putting it back to 1 keeps
        // that choice from carrying into the next test function.
        cnOrEn = 1;
    }

    void titleAndBehaviour()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Zeltor QMX Editor-V1.06(User)"));
        // Closing deletes the window. This is why the close tests hand it over to a QPointer and
        // flush deferred deletions before checking that the pointer is null.
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        // Outside macOS, closing the last window does not quit the application through Qt's own
        // rule. closeOfflineEndsTheEventLoop checks that the event loop still ends once the window
        // closes.
        if (!Mac)
            QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(w->watcher);
        QCOMPARE(w->watcher->parent(), w);
        QCOMPARE(w->MIME_FORMAT, QStringLiteral("mimeformat"));
        QVERIFY(dialogs->messages.isEmpty());
        // In an ordinary environment both temporary folders can be made. withoutTemporaryFolders
        // covers the case where they cannot.
        QVERIFY(w->tempDirsReady());
    }

    void placementOnThePrimaryScreen()
    {
        WindowPlacement::Screen screen;
        // Fails when no primary screen is found, for example on a platform plugin that reports
        // none. The comparison below would then have nothing to compare against.
        QVERIFY(WindowPlacement::primaryScreen(&screen));
        Startup::placeWindow(w);
        // placeWindow must give exactly the rectangle windowRect computes for that screen. The
        // empty-rectangle check after it keeps two zero-sized results from matching by accident.
        QCOMPARE(w->geometry(), WindowPlacement::windowRect(screen));
        QVERIFY(!w->geometry().isEmpty());
    }

    void signalTypesAreRegistered()
    {
        // These are the names registered by Startup::registerSignalTypes, which main calls before
        // any test class runs. QMetaType::type returns UnknownType for a name that was never
        // registered, and the name is printed when a check fails.
        for (const char* name : {"QVector<QString>", "QVector<int>", "QList<QPersistentModelIndex>",
                 "QAbstractItemModel::LayoutChangeHint", "QItemSelection"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
    }

    void menus()
    {
        QCOMPARE(w->ui->menuFile->title(), QStringLiteral("File"));
        QCOMPARE(w->ui->menuHelp->title(), QStringLiteral("Manual"));
        QCOMPARE(w->ui->actionAbout_Tonvale_Editor->text(), QStringLiteral("About Zeltor QMX Editor"));
        // The Edit menu's popup is hidden, its entry in the menu bar is not.
        QVERIFY(w->ui->menuEdit->isHidden());
        QVERIFY(w->ui->menuEdit->menuAction()->isVisible());
        // File, Edit and Manual. The Edit menu counts because its entry in the menu bar stays
        // visible even though its popup is hidden.
        QCOMPARE(w->ui->menubar->actions().size(), 3);
        QVERIFY(!w->ui->actionRenumber->isVisible());
        QVERIFY(!w->ui->actionGlobal_Setting->isVisible());
        QVERIFY(!w->ui->actionBack_to_main_interface->isVisible());
        QVERIFY(w->ui->actionAbout_Tonvale_Editor->isVisible());
        QVERIFY(w->ui->actionExport_All->isVisible());
        QVERIFY(w->ui->actionImport_All->isVisible());
        // The kit-setting action is in none of the three menus, yet menuActions triggers it
        // directly, which works without a menu.
        for (QMenu* m : {w->ui->menuFile, w->ui->menuEdit, w->ui->menuHelp})
            QVERIFY(!m->actions().contains(w->ui->actionKit_Setiing));
    }

    void startState()
    {
        // Which of the three views is showing: 0 is Preset Sounds, 1 is Kit Chain and 2 is Pad
        // Settings, as the rows of viewSwitch_data show.
        QCOMPARE(w->dot, quint8(0));
        QVERIFY(!w->kitChainUiFlag);
        // True means the window is not in USB device mode. The tests that need the module set it
        // to false, and then the window emits sendUpdate and always asks before closing.
        QVERIFY(w->isUDiskFlag);
        QCOMPARE(w->ui->stackedWidget->currentIndex(), 0);
        QCOMPARE(w->ui->left_stackedWidget->currentIndex(), 0);
        QCOMPARE(w->ui->midStackedWidget->currentIndex(), 0);
        QCOMPARE(w->ui->rightTopStackedWidget->currentIndex(), 0);
        QCOMPARE(w->ui->right_stackedWidget->currentIndex(), 0);
        QVERIFY(w->ui->defaultRbtn->isChecked());
        QVERIFY(w->ui->rightwaveListIO->isHidden());
        QVERIFY(w->ui->tbtAddWave->isHidden());
        // Each widget is cast to QWidget* so the initializer list has one element type. The object
        // name is the failure message, so a check that fails names the widget that is shown.
        for (QWidget* h : {static_cast<QWidget*>(w->ui->label_147), static_cast<QWidget*>(w->ui->hhLayer5SpinBox),
                 static_cast<QWidget*>(w->ui->label_95), static_cast<QWidget*>(w->ui->label_32),
                 static_cast<QWidget*>(w->ui->kitNoSpinBox), static_cast<QWidget*>(w->ui->kitNameLabel),
                 static_cast<QWidget*>(w->ui->label_189), static_cast<QWidget*>(w->ui->tempoSync),
                 static_cast<QWidget*>(w->ui->customRbtn), static_cast<QWidget*>(w->ui->label_19),
                 static_cast<QWidget*>(w->ui->label_23), static_cast<QWidget*>(w->ui->label_24),
                 static_cast<QWidget*>(w->ui->label_25), static_cast<QWidget*>(w->ui->effect1_no),
                 static_cast<QWidget*>(w->ui->effect2_no), static_cast<QWidget*>(w->ui->effect3_no),
                 static_cast<QWidget*>(w->ui->effect4_no)})
            QVERIFY2(h->isHidden(), qPrintable(h->objectName()));
        // isVisibleTo(w) rather than isVisible(), because the window itself is not shown in this
        // test; it asks whether the button would show once the window is.
        QVERIFY(w->ui->btnClear->isVisibleTo(w));
        QVERIFY(w->ui->btnLoadFile->isVisibleTo(w));
        QVERIFY(w->ui->btnSave->isVisibleTo(w));
        QVERIFY(w->ui->btnSave->isEnabled());
        QVERIFY(w->ui->btnCopyKit->isEnabled());

        // Preset Sounds grey, the other two black.
        if (Mac) {
            // The exact sheets differ between platforms only in spacing and the border part. Both
            // are compared as whole strings, so any change to a sheet's text fails here even when
            // it looks the same.
            QCOMPARE(w->ui->btnKitMove->styleSheet(),
                QStringLiteral("background-color: rgb(167, 167, 167); color:black;"));
            QCOMPARE(w->ui->btnKitChain->styleSheet(),
                QStringLiteral("background-color: black; color:white; border:1px solid white;"));
            QCOMPARE(w->ui->btnSoundKit->styleSheet(),
                QStringLiteral("background-color: black; color:white; border:1px solid white;"));
        } else {
            QCOMPARE(w->ui->btnKitMove->styleSheet(),
                QStringLiteral("background-color: rgb(167, 167, 167); color:black; border-none; "));
            QCOMPARE(w->ui->btnKitChain->styleSheet(),
                QStringLiteral("background-color: black; color:white; border:1px solid white;"));
            QCOMPARE(w->ui->btnSoundKit->styleSheet(),
                QStringLiteral("background-color:black; color:white; border:1px solid white;"));
        }

        QCOMPARE(w->chunkID, quint32(0x46464952));
        // A global flag that the window's start leaves at 0.
        QCOMPARE(curFlag, 0);
        // The kit page set-up made the 100 new kits.
        QCOMPARE(w->kitAttrList.size(), KIT_MAX_COUNT);
        QVERIFY(!w->isYesOrNo);
    }

    void initialTexts()
    {
        QCOMPARE(w->ui->right_waveList_label->text(), QStringLiteral("SOUND LIBRARY"));
        QCOMPARE(w->ui->label_3->text(), QStringLiteral("SOUND LIBRARY"));
        QCOMPARE(w->ui->upRbtn->text(), QStringLiteral("ASC"));
        QCOMPARE(w->ui->DownRbtn->text(), QStringLiteral("DESC"));
        QCOMPARE(w->ui->upRbtn->toolTip(), QStringLiteral("Ascending Order"));
        QCOMPARE(w->ui->DownRbtn->toolTip(), QStringLiteral("Descending Order"));
        QCOMPARE(w->ui->kitRbtn->text(), QStringLiteral("KIT"));
        QCOMPARE(w->ui->defaultRbtn->text(), QStringLiteral("DEFAULT"));
        QCOMPARE(w->ui->label_33->text(), QStringLiteral("KIT CHIAN \r\nFUNCTION"));
        QCOMPARE(w->ui->groupBox_5->title(), QStringLiteral("Sound Kit Setting"));
        QCOMPARE(w->ui->groupBox_7->title(), QStringLiteral("HH Setting"));
        QCOMPARE(w->ui->padGroupBox->title(), QStringLiteral("Pad Setting"));
        QCOMPARE(w->ui->label_27->text(), QStringLiteral("Version"));
        QCOMPARE(w->ui->label_156->text(), QStringLiteral("Metronome Setting:"));
        QCOMPARE(w->ui->label_155->text(), QStringLiteral("Metronome Sound List:"));
        QCOMPARE(w->ui->btnImportClickWave->toolTip(), QStringLiteral("Import click sound"));
        QCOMPARE(w->ui->btnDelClick->toolTip(), QStringLiteral("Delete click sound"));
        QCOMPARE(w->ui->btnGlobal->text(), QStringLiteral("Export Global"));
        QCOMPARE(w->ui->btnCopyKit->toolTip(), QStringLiteral("Kit Copy"));
        QCOMPARE(w->ui->masterEffectComboBox->maxVisibleItems(), 10);
        QVERIFY(w->ui->kitListtreeView->isAnimated());
        // Both sliders must carry one and the same sheet. Only its first and last rules are
        // pinned, so the rules in between may change without failing this test.
        const QString slider = w->ui->waveHorizontalSlider2->styleSheet();
        QCOMPARE(w->ui->volumeHorizontalSlider2->styleSheet(), slider);
        QVERIFY(slider.startsWith(QLatin1String("QSlider::groove:horizontal{height:2px;")));
        QVERIFY(slider.endsWith(QLatin1String("QSlider::sub-page:horizontal{background:#4C85FB; border:0px; "
                                              "border-radius:1px;}")));
        QCOMPARE(w->ui->btnClear->styleSheet(), QStringLiteral("QToolTip { background-color: white; color: black;}"));
        QCOMPARE(w->ui->btnCopyKit->styleSheet(), QStringLiteral("QToolTip{background-color:white; color:black;}"));
    }

    void fonts()
    {
        // Under the C locale set in init. chineseAndEnglishTexts shows that a Chinese locale gives
        // another family, so this expectation holds only because of init.
        const QString family = w->FontFamily;
        QCOMPARE(family, QStringLiteral("Tahoma"));  // the tests run under the C locale
        QCOMPARE(w->FontFamilyTxt, Mac ? QStringLiteral("PingFang SC") : QStringLiteral("Arial"));
        if (!Mac)  // the macOS form's mode-button box sets its font by style sheet
            QCOMPARE(w->ui->btnKitMove->font().family(), family);
        // In the macOS program the look's style sheet of the import/export
        // bar gives its buttons their font.
        QCOMPARE(w->ui->btnExportRightWave->font().family(), Mac ? QStringLiteral("PingFang SC") : family);
        // The label takes the family chosen at runtime, so the check compares against FontFamily
        // rather than a fixed name.
        QCOMPARE(w->ui->label->font().family(), family);
        QVERIFY(w->ui->label->font().bold());
        if (!Mac)
            QCOMPARE(w->ui->right_waveList_label->font().pointSize(), 10);
        const QFont name = w->ui->kitNameLineEdit->font();
        QCOMPARE(name.family(), family);
        QVERIFY(name.underline());
        QVERIFY(name.bold());
        QCOMPARE(name.pointSize(), 15);
        QCOMPARE(w->fontSize_9, quint16(9));
        QCOMPARE(w->fontSize_20, quint16(20));
    }

    void kitNumberField()
    {
        QLineEdit* field = w->ui->kitNumber;
        // The field starts at kit 1, matching currentKitNum 0 as seen in
        // presetSoundsTakesTheKitOfThePadSettings, which shows the field one above the zero-based
        // number.
        QCOMPARE(field->text(), QStringLiteral("1"));
        QCOMPARE(field->styleSheet(), QStringLiteral("QToolTip{background-color:white; color:black;}"));
        auto* v = qobject_cast<const QRegExpValidator*>(field->validator());
        QVERIFY(v);
        // Parented to the field, so the validator is freed together with it.
        QCOMPARE(v->parent(), static_cast<QObject*>(field));
        // Accepts 1 to 99 without a leading zero, or exactly 100. "0", "07" and "101" are outside
        // it, which is why padSettingsWithoutKitNumberWritesNothing uses them.
        QCOMPARE(v->regExp().pattern(), QStringLiteral("^([1-9][0-9]{0,1}|100)$"));
        QCOMPARE(v->regExp().caseSensitivity(), Qt::CaseSensitive);
        // Typing goes through the rule.
        field->clear();
        // A typed "0" can never begin a match, so the validator refuses the keystroke and the
        // field stays empty.
        QTest::keyClicks(field, QStringLiteral("0"));
        QCOMPARE(field->text(), QString());
        QTest::keyClicks(field, QStringLiteral("100"));
        QCOMPARE(field->text(), QStringLiteral("100"));
        field->clear();
        // Traced one key at a time: "1" and "10" are accepted. "101" can be neither 100 nor a
        // prefix of it, so that key is refused. The last "1" would again make "101" and is refused
        // too, which leaves "10".
        QTest::keyClicks(field, QStringLiteral("1011"));
        QCOMPARE(field->text(), QStringLiteral("10"));
    }

    void splitterAndLists()
    {
        // The three panes share the splitter in the ratio 4 : 15 : 7, or 4 : 15 : 6 in the macOS
        // program.
        const int quarters = Mac ? 6 : 7;
        QCOMPARE(w->ui->leftWaveKitSec->sizePolicy().horizontalStretch(), 4);
        QCOMPARE(w->ui->midWaveWidget->sizePolicy().horizontalStretch(), 15);
        QCOMPARE(w->ui->rightWidget->sizePolicy().horizontalStretch(), quarters);
        QVERIFY(!w->ui->splitter->childrenCollapsible());

        QTreeView* groups = w->ui->waveGroupTreeView;
        QCOMPARE(groups->model(), static_cast<QAbstractItemModel*>(w->soundListItemModel));
        // The model is parented to the view, so it goes when the view is destroyed.
        QCOMPARE(w->soundListItemModel->parent(), static_cast<QObject*>(groups));
        QCOMPARE(groups->dragDropMode(), QAbstractItemView::DragOnly);
        QCOMPARE(groups->defaultDropAction(), Qt::CopyAction);
        QVERIFY(groups->dragEnabled());
        // Column 1 holds the file, titled "File" as checked below, and stays hidden; only the
        // names in column 0 show.
        QVERIFY(groups->isColumnHidden(1));
        QCOMPARE(groups->columnWidth(0), 240);
        QCOMPARE(groups->focusPolicy(), Qt::StrongFocus);
        // Style sheets of the view and its parents wrap the view's own style;
        // taken out of the window and without its sheet it shows it again.
        QWidget* parent = groups->parentWidget();
        // Clearing the view's own sheet and lifting it out of the window removes every sheet that
        // could wrap its style. style() then returns the custom style object as it was set.
        groups->setStyleSheet(QString());
        groups->setParent(nullptr);
        QCOMPARE(groups->style(), static_cast<QStyle*>(w->myStyle));
        // Put back under the same parent, so the window's destruction still frees the view and
        // later checks see the normal widget tree.
        groups->setParent(parent);
        QCOMPARE(groups->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!groups->header()->stretchLastSection());
        QCOMPARE(w->soundListItemModel->headerData(1, Qt::Horizontal).toString(), QStringLiteral("File"));

        // The left sound page accepts drops, as the pad groups below do.
        QVERIFY(w->ui->left_stackedSoundWidget->acceptDrops());
    }

    void widgetGroups()
    {
        for (int i = 0; i < PAD_NUM_MAX; ++i) {
            const auto& g = w->padWidgetGroup[i];
            QVERIFY(g.group && g.lableA);
            // Names are 1-based and the A label is zero-padded to two digits: index 0 gives
            // "groupPad1" and "labPad01a", index 9 gives "groupPad10" and "labPad10a".
            QCOMPARE(g.group->objectName(), QStringLiteral("groupPad%1").arg(i + 1));
            QCOMPARE(g.lableA->objectName(), QStringLiteral("labPad%1a").arg(i + 1, 2, 10, QLatin1Char('0')));
            QVERIFY(g.group->acceptDrops());
            // Only the first EXTEND_INPUT_NUM pads have a B label; past that point the pointer is
            // null.
            if (i < EXTEND_INPUT_NUM)
                QCOMPARE(g.lableB->objectName(), QStringLiteral("labPad%1b").arg(i + 1, 2, 10, QLatin1Char('0')));
            else
                QVERIFY2(!g.lableB, "the foot switches have no B label");
        }
        for (int i = 0; i < HH_NUM_MAX; ++i) {
            // Hi-hat groups are numbered from 1 without padding: index 0 gives "hh_wave1_groupBox"
            // and "hh_wave1_name".
            QCOMPARE(w->hhWidgetGroup[i].group->objectName(), QStringLiteral("hh_wave%1_groupBox").arg(i + 1));
            QCOMPARE(w->hhWidgetGroup[i].lableA->objectName(), QStringLiteral("hh_wave%1_name").arg(i + 1));
        }
    }

    void padDisplayStyle()
    {
        w->initPadDisplayStyle();
        for (int i = 0; i < PAD_NUM_MAX; ++i) {
            // The first NORMAL_PAD_NUM pads use 14-point labels and the rest 11 points. A B label,
            // where one exists, gets the same size as its A label.
            const int points = i < NORMAL_PAD_NUM ? 14 : 11;
            QLabel* a = w->padWidgetGroup[i].lableA;
            QCOMPARE(a->font().pointSize(), points);
            QCOMPARE(a->font().family(), w->FontFamilyTxt);
            QCOMPARE(a->palette().color(QPalette::WindowText), QColor(Qt::white));
            // White text on a translucent background, in the runtime text family rather than
            // FontFamily.
            QVERIFY(a->testAttribute(Qt::WA_TranslucentBackground));
            if (QLabel* b = w->padWidgetGroup[i].lableB)
                QCOMPARE(b->font().pointSize(), points);
        }
    }

    // Each view: its pages, its button looks (exact style sheets), the
    // buttons of the kit bar and the sound list's state.
    void viewSwitch_data()
    {
        QTest::addColumn<QString>("button");
        // Expected currentIndex of the four stacked widgets, in this order.
        QTest::addColumn<QVector<int>>("pages");  // left, mid, rightTop, right
        // Expected whole style sheets of the three mode buttons, in this order, which is not the
        // order the buttons appear in the row names.
        QTest::addColumn<QStringList>("sheets");  // btnSoundKit, btnKitMove, btnKitChain
        QTest::addColumn<bool>("listEnabled");
        // The expected value of the window's dot after the switch.
        QTest::addColumn<int>("dot");
        // The rows differ between platforms in spacing, border text and a trailing semicolon,
        // because each program writes its own sheets. They are compared literally, so they must
        // match character for character.
        if (Mac) {
            QTest::newRow("Preset Sounds")
                << "btnKitMove" << QVector<int>{0, 0, 0, 0}
                << QStringList{"background-color: black; color:white; border:1px solid white;",
                       "background-color: rgb(167, 167, 167); color:black; border:1px solid black;",
                       "background-color: black; color:white; border:1px solid white;"}
                << true << 0;
            QTest::newRow("Kit Chain")
                << "btnKitChain" << QVector<int>{1, 1, 1, 0}
                << QStringList{"background-color: black; color:white;border:1px solid white;",
                       "background-color: black; color:white;border:1px solid white;",
                       "background-color: rgb(167, 167, 167); color:black;border:1px solid black;"}
                << false << 1;
            QTest::newRow("Pad Settings")
                << "btnSoundKit" << QVector<int>{2, 2, 0, 1}
                << QStringList{"background-color: rgb(167, 167, 167); color:black;border:1px solid black;",
                       "background-color: black; color:white;border:1px solid white;",
                       "background-color: black; color:white;border:1px solid white;"}
                << true << 2;
        } else {
            QTest::newRow("Preset Sounds")
                << "btnKitMove" << QVector<int>{0, 0, 0, 0}
                << QStringList{"background-color: black; color:white; border:1px solid white;",
                       "background-color: rgb(167, 167, 167); color:black; border:none;",
                       "background-color: black; color:white; border:1px solid white;"}
                << true << 0;
            QTest::newRow("Kit Chain")
                << "btnKitChain" << QVector<int>{1, 1, 1, 0}
                << QStringList{"background-color: black;  color:white;border:1px solid white;",
                       "background-color: black; color:white; border:1px solid white",
                       "background-color: rgb(167, 167, 167);color:black; border: none; "}
                << false << 1;
            QTest::newRow("Pad Settings")
                << "btnSoundKit" << QVector<int>{2, 2, 0, 1}
                << QStringList{"background-color: rgb(167, 167, 167); color:black; border: none;",
                       "background-color: black; color:white; border:1px solid white; ",
                       "background-color: black; color:white; border:1px solid white;"}
                << true << 2;
        }
    }
    // Each row starts from all three views in turn, the view under test included. That covers the
    // nine transitions between views, among them clicking the button of the view already shown.
    void viewSwitch()
    {
        QFETCH(QString, button);
        QFETCH(QVector<int>, pages);
        QFETCH(QStringList, sheets);
        QFETCH(bool, listEnabled);
        QFETCH(int, dot);
        // The Pad Settings switch stores the kit name field into the kit list, so the list is
        // given its full size and known names first.
        fillKits();
        // From every view to the one under test.
        for (const char* from : {"btnKitMove", "btnKitChain", "btnSoundKit"}) {
            w->findChild<QAbstractButton*>(QLatin1String(from))->click();
            w->findChild<QAbstractButton*>(button)->click();
            const QString where = QStringLiteral("from %1").arg(QLatin1String(from));
            // The message names the starting view, so a failed transition shows which of the three
            // went wrong.
            QVERIFY2(w->ui->left_stackedWidget->currentIndex() == pages[0], qPrintable(where));
            QVERIFY2(w->ui->midStackedWidget->currentIndex() == pages[1], qPrintable(where));
            QVERIFY2(w->ui->rightTopStackedWidget->currentIndex() == pages[2], qPrintable(where));
            QVERIFY2(w->ui->right_stackedWidget->currentIndex() == pages[3], qPrintable(where));
            QCOMPARE(w->ui->btnSoundKit->styleSheet(), sheets[0]);
            QCOMPARE(w->ui->btnKitMove->styleSheet(), sheets[1]);
            QCOMPARE(w->ui->btnKitChain->styleSheet(), sheets[2]);
            // Each bool adds 0 or 1, so the sum counts the grey buttons; exactly one mode button
            // may be marked as pressed.
            const int grey = isGrey(sheets[0]) + isGrey(sheets[1]) + isGrey(sheets[2]);
            QCOMPARE(grey, 1);
            // The sound list page is disabled only while Kit Chain is shown.
            QCOMPARE(w->ui->right_stackedWidgetPage1->isEnabled(), listEnabled);
            QCOMPARE(int(w->dot), dot);
            // The Kit Chain flag follows the view: true exactly when dot is 1.
            QCOMPARE(w->kitChainUiFlag, dot == 1);
            // Switching views stays on the main page of the outer stack.
            QCOMPARE(w->ui->stackedWidget->currentIndex(), 0);
        }
        // Only the last transition, from Pad Settings, leaves its mark on the file buttons here.
        // Kit Chain keeps the state of the view before it, which
        // kitChainLeavesFileButtonsAsTheyWere covers.
        if (dot == 0) {
            QVERIFY(w->ui->btnClear->isVisibleTo(w));
            QVERIFY(w->ui->btnLoadFile->isVisibleTo(w));
            QVERIFY(w->ui->btnSave->isVisibleTo(w));
        } else if (dot == 2) {
            QVERIFY(!w->ui->btnClear->isVisibleTo(w));
            QVERIFY(!w->ui->btnLoadFile->isVisibleTo(w));
            QVERIFY(w->ui->btnSave->isVisibleTo(w));
        }
        QVERIFY(dialogs->messages.isEmpty());
    }

    void kitChainLeavesFileButtonsAsTheyWere()
    {
        // Pad Settings hides Clear and Load File. Kit Chain entered from there keeps them hidden;
        // entered from Preset Sounds it keeps them shown.
        w->ui->btnSoundKit->click();
        w->ui->btnKitChain->click();
        // isHidden() reports an explicit hide even though the window itself was never shown.
        QVERIFY(w->ui->btnClear->isHidden());
        QVERIFY(w->ui->btnLoadFile->isHidden());
        QVERIFY(!w->ui->btnSave->isHidden());
        w->ui->btnKitMove->click();
        w->ui->btnKitChain->click();
        QVERIFY(!w->ui->btnClear->isHidden());
        QVERIFY(!w->ui->btnLoadFile->isHidden());
    }

    void kitChainClearsTheSoundListSelection()
    {
        // Parented to the window so it goes with it. The view uses this one-row model instead of
        // its own so there is a selection to lose.
        auto* model = new QStandardItemModel(w);
        model->appendRow(new QStandardItem(QStringLiteral("1")));
        w->ui->totalWaveTreeView->setModel(model);
        w->ui->totalWaveTreeView->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select);
        QVERIFY(w->ui->totalWaveTreeView->selectionModel()->hasSelection());
        w->ui->btnKitChain->click();
        QVERIFY(!w->ui->totalWaveTreeView->selectionModel()->hasSelection());
    }

    void leavingKitChainHandsOverTheChains()
    {
        // QSignalSpy stores the signal's arguments as QVariants, which needs the chain vector
        // registered under the name the signal is declared with.
        qRegisterMetaType<QVector<MainWindow1::KIT_CHAIN>>("QVector<KIT_CHAIN>");
        QSignalSpy chains(w, &MainWindow1::sendKitChainInfo);
        QSignalSpy updates(w, &MainWindow1::sendUpdate);
        w->kitChainNameList = {QStringLiteral("K1"), QStringLiteral("K2")};
        w->ui->btnKitChain->click();
        // Entering Kit Chain sends nothing; the chains are handed over only when the view is left.
        QCOMPARE(chains.count(), 0);
        w->ui->btnKitMove->click();
        QCOMPARE(chains.count(), 1);
        // Argument 1 of the signal carries the chain names as they stood when Kit Chain was left.
        QCOMPARE(chains.at(0).at(1).value<QVector<QString>>(), w->kitChainNameList);
        QCOMPARE(updates.count(), 0);  // offline
        w->ui->btnKitMove->click();
        // Clicking Preset Sounds while it is already shown does not send the chains again.
        QCOMPARE(chains.count(), 1);

        // In USB device mode the chains go to the module as well.
        w->isUDiskFlag = false;
        w->ui->btnKitChain->click();
        w->ui->btnKitMove->click();
        QCOMPARE(chains.count(), 2);
        QCOMPARE(updates.count(), 1);
        // In USB device mode, leaving Kit Chain also asks for an update with the arguments 2 and
        // 0.
        QCOMPARE(updates.at(0).at(0).toInt(), 2);
        QCOMPARE(updates.at(0).at(1).toInt(), 0);
    }

    void padSettingsStoresTheKitName()
    {
        fillKits();
        // Kit number 7 is index 6 in the list.
        w->ui->kitNumber->setText(QStringLiteral("7"));
        w->ui->kitNameLineEdit->setText(QStringLiteral("Rock 7"));
        w->ui->btnSoundKit->click();
        QCOMPARE(w->kitAttrList[6].kit_name, QStringLiteral("Rock 7"));
        // Also when the name was not changed since.
        w->kitAttrList[6].kit_name = QStringLiteral("Other");
        // The second click stores the field's text again and overwrites the other name, even
        // though Pad Settings is already shown and the field has not changed.
        w->ui->btnSoundKit->click();
        QCOMPARE(w->kitAttrList[6].kit_name, QStringLiteral("Rock 7"));
        // Only index 6 changed; the other KIT_MAX_COUNT - 1 slots keep their name.
        QCOMPARE(kitNames().count(QStringLiteral("New Kit")), KIT_MAX_COUNT - 1);
    }

    void padSettingsOnline()
    {
        fillKits();
        QSignalSpy updates(w, &MainWindow1::sendUpdate);
        w->ui->kitNumber->setText(QStringLiteral("12"));
        w->ui->btnSoundKit->click();
        // Offline, the switch sends no update.
        QCOMPARE(updates.count(), 0);
        w->isUDiskFlag = false;
        w->ui->btnSoundKit->click();
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.at(0).at(0).toInt(), 3);
        // The update is sent with 3 and the kit number as typed, 12, not the zero-based index 11.
        QCOMPARE(updates.at(0).at(1).toInt(), 12);
        // No kit number: nothing to write to the module either.
        w->ui->kitNumber->clear();
        w->ui->btnSoundKit->click();
        // With an empty number field, the view switch sends no update either.
        QCOMPARE(updates.count(), 1);
    }

    // Fault: an empty kit number stored the name into kit index -1.
    void padSettingsWithoutKitNumberWritesNothing_data()
    {
        QTest::addColumn<QString>("number");
        // Each value lies outside the field's validator pattern. setText puts it in regardless, as
        // program code can.
        QTest::newRow("empty") << "";
        QTest::newRow("0") << "0";
        QTest::newRow("101") << "101";
        QTest::newRow("leading zero") << "07";
        QTest::newRow("text") << "abc";
    }
    void padSettingsWithoutKitNumberWritesNothing()
    {
        QFETCH(QString, number);
        fillKits();
        const QStringList before = kitNames();
        w->ui->kitNumber->setText(number);  // bypasses the validator, as programs can
        w->ui->kitNameLineEdit->setText(QStringLiteral("Nowhere"));
        w->ui->btnSoundKit->click();
        QCOMPARE(kitNames(), before);
        QCOMPARE(w->kitAttrList.size(), KIT_MAX_COUNT);
        // The view still changes to Pad Settings; only the store into the kit list is left out.
        QCOMPARE(int(w->dot), 2);
    }

    void padSettingsWithoutKitsWritesNothing()
    {
        // An empty kit list with a valid number: nothing is stored and the list does not grow to
        // take kit 5.
        w->kitAttrList.clear();
        w->ui->kitNumber->setText(QStringLiteral("5"));
        w->ui->btnSoundKit->click();
        QVERIFY(w->kitAttrList.isEmpty());
        QCOMPARE(int(w->dot), 2);
    }

    // Fault: the name stored on the view switch bypassed the kit-name rule.
    void padSettingsAppliesTheKitNameRule_data()
    {
        QTest::addColumn<QString>("name");
        // Each of these names is refused by the kit-name rule the window applies: blank, too long,
        // a character outside the rule, or a trailing blank.
        QTest::newRow("blank") << "";
        QTest::newRow("eleven characters") << "ABCDEFGHIJK";
        QTest::newRow("bad character") << "Kit!";
        QTest::newRow("ends with blank") << "Kit ";
    }
    void padSettingsAppliesTheKitNameRule()
    {
        QFETCH(QString, name);
        fillKits();
        // Kit 3 is index 2, given a name the rule accepts so that a refused edit has something to
        // keep.
        w->kitAttrList[2].kit_name = QStringLiteral("Jazz");
        w->ui->kitNumber->setText(QStringLiteral("3"));
        w->ui->kitNameLineEdit->setText(name);
        w->ui->btnSoundKit->click();
        QCOMPARE(w->kitAttrList[2].kit_name, QStringLiteral("Jazz"));
        // A refused name is not stored, and the field is set back to the stored name.
        QCOMPARE(w->ui->kitNameLineEdit->text(), QStringLiteral("Jazz"));
        QCOMPARE(int(w->dot), 2);
    }

    // One current kit: the kit number field and the settings view's spin box
    // show it on every view, whichever of them changed it.
    void presetSoundsTakesTheKitOfThePadSettings()
    {
        // The field and the settings view's spin box show one current kit: a change in either
        // shows at once in the other.
        w->ui->kitNumber->setText(QStringLiteral("4"));
        w->ui->btnSoundKit->click();
        w->ui->kitNoSpinBox->setValue(9);
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("9"));
        w->ui->btnKitMove->click();
        // Switching to Preset Sounds takes the spin box's 9 as the zero-based kit number 8.
        QCOMPARE(int(w->currentKitNum), 8);
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("9"));
        w->ui->kitNoSpinBox->setValue(20);
        w->ui->btnKitMove->click();
        // The spin box changed while Preset Sounds was already shown is also taken over by a click
        // on its button: 20 gives index 19.
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("20"));
        QCOMPARE(int(w->currentKitNum), 19);
    }

    void menuActions()
    {
        w->ui->btnKitChain->click();
        // The global settings page is index 1 of the outer stack, the main page index 0.
        w->ui->actionGlobal_Setting->trigger();
        QCOMPARE(w->ui->stackedWidget->currentIndex(), 1);
        w->ui->kitNoSpinBox->setValue(42);
        w->ui->actionBack_to_main_interface->trigger();
        QCOMPARE(w->ui->stackedWidget->currentIndex(), 0);
        // Going back to the main page takes the spin box's 42 into the kit field and makes the
        // current kit index 41.
        QCOMPARE(w->ui->kitNumber->text(), QStringLiteral("42"));
        QCOMPARE(int(w->currentKitNum), 41);
        w->ui->actionKit_Setiing->trigger();
        // Triggered directly, since this action is in no menu.
        QCOMPARE(w->ui->stackedWidget->currentIndex(), 1);
        // The menu actions leave the view and its buttons alone.
        QCOMPARE(int(w->dot), 1);
        QCOMPARE(w->ui->left_stackedWidget->currentIndex(), 1);
    }

    void manual_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        // Any value other than 0 gives the Chinese page, so 5 does too.
        QTest::newRow("Chinese") << 1 << "ZELTOR QMX EDITOR_CH.htm";
        QTest::newRow("other value") << 5 << "ZELTOR QMX EDITOR_CH.htm";
        // Only the English file name's case differs between the two programs.
        QTest::newRow("English") << 0 << (Mac ? "ZELTOR QMX EDITOR_EN.htm" : "ZELTOR QMX EDITOR_En.htm");
    }
    void manual()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        QCOMPARE(MainWindow1::manualFileName(language), file);
        // The window reads the global language value when the menu action is triggered.
        cnOrEn = language;
        // The page lies beside the test executable. It is removed first, so the first trigger
        // finds no page.
        const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + file;
        QFile::remove(path);

        UrlCatcher catcher;
        // From here until the handler is removed, every file URL the window opens reaches the
        // catcher instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

        // Fault: a missing manual was reported as opened.
        w->ui->actionAbout_Tonvale_Editor->trigger();
        QVERIFY(catcher.urls.isEmpty());
        // A missing page gives one warning, with the window as its parent, and no URL is opened.
        QCOMPARE(dialogs->messages.size(), 1);
        const DialogService::Message& m = dialogs->messages[0];
        QCOMPARE(m.icon, DialogService::Icon::Warning);
        QCOMPARE(m.parent, static_cast<QWidget*>(w));
        QCOMPARE(m.title, QStringLiteral("Error"));
        QCOMPARE(m.text, QStringLiteral("The default browser failed to open it."));
        QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        f.close();
        dialogs->messages.clear();
        w->ui->actionAbout_Tonvale_Editor->trigger();
        // Removed before the page file, so no later file URL reaches a catcher that is about to go
        // out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QFile::remove(path);
        QCOMPARE(catcher.urls.size(), 1);
        // The window opens the page by its local file URL, built from the same path.
        QCOMPARE(catcher.urls[0], QUrl::fromLocalFile(path));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void manualPagesLieBesideThePrograms()
    {
        // The pages shipped with the Windows and macOS programs in the build's bin folder. Each
        // must be larger than 1000 bytes, so an empty or stub file fails.
        const QDir bin(QStringLiteral(ZQE_TEST_BINARY_DIR "/bin"));
        const QStringList pages{bin.filePath("win/ZELTOR QMX EDITOR_CH.htm"), bin.filePath("win/ZELTOR QMX EDITOR_En.htm"),
                                bin.filePath("mac/ZELTOR QMX EDITOR_CH.htm"), bin.filePath("mac/ZELTOR QMX EDITOR_EN.htm")};
        for (const QString& f : pages)
            QVERIFY2(QFileInfo(f).size() > 1000, qPrintable(f));
    }

    void labelSizeSignal()
    {
        w->kitChainUiFlag = false;
        const int kitWidth = w->original_kit_width;
        // Emitted by the test itself, which Qt 5 allows because signals are public. The second
        // argument chooses the pane: 0 gives the left sound widget a fixed 200 and the right width
        // 300, without touching the kit width.
        emit w->sendLabelSize(300, 0);
        QCOMPARE(w->ui->left_stackedSoundWidget->minimumWidth(), 200);
        QCOMPARE(w->ui->left_stackedSoundWidget->maximumWidth(), 200);
        QCOMPARE(w->ui->left_top->maximumWidth(), 200);
        QCOMPARE(w->original_width, 200);
        QCOMPARE(w->original_kit_width, kitWidth);
        QCOMPARE(w->right_original_width, 300);

        w->kitChainUiFlag = true;
        // With the Kit Chain flag set and pane 1, the box, the left width and the kit width all
        // take 301, and the right width becomes 450.
        emit w->sendLabelSize(301, 1);
        QCOMPARE(w->ui->left_top->maximumWidth(), 301);
        QCOMPARE(w->original_width, 301);
        QCOMPARE(w->original_kit_width, 301);
        QCOMPARE(w->right_original_width, 450);

        // Pane 3 changes none of the widths: they stay at 301 and 450.
        emit w->sendLabelSize(500, 3);
        QCOMPARE(w->ui->left_top->maximumWidth(), 301);
        QCOMPARE(w->original_width, 301);
        QCOMPARE(w->right_original_width, 450);
    }

    void repaintFixesTheModeButtonBox()
    {
        // Shown and exposed, so that repaint() actually runs the window's paint handling.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int before = w->ui->left_top->maximumWidth();
        // While the stored left width equals the tree's actual width, repainting leaves the box's
        // maximum width alone.
        w->original_width = w->ui->waveGroupTreeView->width();
        w->repaint();
        QCOMPARE(w->ui->left_top->maximumWidth(), before);
        QCOMPARE(w->ui->waveGroupTreeView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        w->original_width = w->ui->waveGroupTreeView->width() + 1;
        w->repaint();
        // A different width makes the repaint size the box from the splitter, with integer
        // division: a 1000-pixel splitter gives 1000 / 25 = 40, times 4, so 160. The box's height
        // follows the top section's.
        QCOMPARE(w->ui->left_top->maximumWidth(), (w->ui->splitter->width() / 25) * 4);
        QCOMPARE(w->ui->left_top->maximumHeight(), w->ui->topSectionWidget->height());
    }

    void ctrlASelectsEveryLocalSound()
    {
        auto* group = new QStandardItem(QStringLiteral("Drums"));
        group->appendRow(new QStandardItem(QStringLiteral("Kick")));
        group->appendRow(new QStandardItem(QStringLiteral("Snare")));
        w->soundListItemModel->appendRow(group);
        // Extended selection and expanded groups, so that the select-all reaches each visible row,
        // the sounds inside the group included.
        w->ui->waveGroupTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        w->ui->waveGroupTreeView->expandAll();
        w->show();
        // Active, so a shortcut bound to the window receives the key.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(w->ui->waveGroupTreeView->selectionModel()->selectedIndexes().isEmpty());
        // Pressed on the window, far from the list (a line edit with the
        // focus keeps Ctrl+A for its own text).
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        // The group "Default" of the start, "Drums" and its two sounds.
        QCOMPARE(w->ui->waveGroupTreeView->selectionModel()->selectedRows().size(), 4);
    }

    void temporaryFolders()
    {
        // Two separate folders exist while the window lives.
        QVERIFY(QFileInfo(w->TempDirName).isDir());
        QVERIFY(QFileInfo(w->TempDirName2).isDir());
        QVERIFY(w->TempDirName != w->TempDirName2);
        // Both say which run made them, so a later run can remove them
        // should this one die.
        for (const QString& folder : {w->TempDirName, w->TempDirName2}) {
            QString id;
            QVERIFY2(PrivateTemp::parseName(QFileInfo(folder).fileName(), &id), qPrintable(folder));
            QCOMPARE(id, PrivateTemp::runId());
            // Both lie directly in the system temporary folder that QDir reports.
            QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        }
        QCOMPARE(w->TempPlayDirName, w->TempDirName + QDir::separator() + QStringLiteral("play"));
        // The second play folder is spelled in capitals and exists from the start. The first one's
        // lower-case play folder is never made, as checked below.
        QCOMPARE(w->TempPlayDirName2, w->TempDirName2 + QDir::separator() + QStringLiteral("PLAY"));
        // The save gathers into the first folder itself: its "play" is not
        // made, and a cleaner that removes the empty folders in the
        // temporary folder leaves the save's folder intact (a save checks
        // it before every conversion).
        QVERIFY(!QFileInfo::exists(w->TempPlayDirName));
        // QDir::rmdir removes only empty folders, so this loop acts like a cleaner of empty
        // folders inside the first temporary folder.
        QDirIterator empties(w->TempDirName, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        while (empties.hasNext())
            QDir().rmdir(empties.next());
        // After that sweep, the save's folder check still finds it intact.
        QVERIFY(w->tmpDir.intact());
        QVERIFY(QFileInfo(w->TempPlayDirName2).isDir());
        // A file in the second play folder, so deleting the window has to remove a folder that is
        // not empty.
        QFile f(w->TempPlayDirName2 + QStringLiteral("/x.wav"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString one = w->TempDirName;
        const QString two = w->TempDirName2;
        delete w;
        w = nullptr;
        // Deleting the window removes both folders with everything in them.
        QVERIFY(!QFileInfo::exists(one));
        QVERIFY(!QFileInfo::exists(two));
    }

    // Faults: without temporary folders Save and Kit Copy stayed reachable
    // although their dialogs do not exist; a TMPDIR naming a missing folder
    // put the folders in the working folder, silently.
    void withoutTemporaryFolders_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("error");
        // A "folder" that is a file: no folder can be made in it, not even
        // by root.
        QTest::newRow("a file") << false << int(ENOTDIR);
        QTest::newRow("a missing folder") << true << int(ENOENT);
    }

    void withoutTemporaryFolders()
    {
        QFETCH(bool, missing);
        QFETCH(int, error);
        delete w;
        w = nullptr;
        dialogs->messages.clear();
        QTemporaryFile notAFolder;
        QVERIFY(notAFolder.open());
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QDir(base.path()).mkpath(QStringLiteral("work"));
        // The folder named by TMPDIR: either the path of an existing file, or a path in the
        // scratch folder that nobody creates.
        const QString named = missing ? QDir(base.path()).filePath(QStringLiteral("missing")) : notAFolder.fileName();
        const QString work = QDir(base.path()).filePath(QStringLiteral("work"));
        const QByteArray saved = qgetenv("TMPDIR");
        const QString savedCurrent = QDir::currentPath();
        qputenv("TMPDIR", QFile::encodeName(named));
        // An empty working folder, so anything the window writes to its working folder when no
        // temporary folder can be made shows up in the listing below.
        QVERIFY(QDir::setCurrent(work));
        w = new MainWindow1;
        // Listed before the working folder is restored, hidden and system entries included.
        QStringList inWork = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The Windows program keeps its sound group file, and the lock it
        // holds on it while it runs, in its working folder.
        inWork.removeAll(QStringLiteral("soundlist.xml.lock"));
        // The working folder and TMPDIR are restored before any check that could end the function
        // early. A failed QCOMPARE returns at once and would otherwise leave both changed for the
        // tests that follow.
        QDir::setCurrent(savedCurrent);
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
        // Nothing in the working folder, nothing made in the one named.
        QCOMPARE(inWork, QStringList());
        if (missing)
            QVERIFY(!QFileInfo::exists(named));

        QVERIFY(!w->tempDirsReady());
        // Exactly one message, given while the window was being built.
        QCOMPARE(dialogs->messages.size(), 1);
        // A copy: the list is cleared below, before m.text is compared.
        const DialogService::Message m = dialogs->messages[0];
        QCOMPARE(m.icon, DialogService::Icon::Information);
        QCOMPARE(m.parent, static_cast<QWidget*>(w));
        QCOMPARE(m.title, QStringLiteral("Error"));
        // The program's text, the system's reason, the folder named.
        QCOMPARE(m.text, QStringLiteral("Failed to create temporary directory!\n") + qt_error_string(error)
                             + QStringLiteral("\nTemporary folder (TMPDIR): ") + QDir::toNativeSeparators(named));
        QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        QVERIFY(!w->ui->btnSave->isEnabled());
        QVERIFY(!w->ui->btnKitChainSave->isEnabled());
        QVERIFY(!w->ui->btnCopyKit->isEnabled());
        // No shortcut is created at all when the folders are missing.
        QVERIFY(w->findChildren<QShortcut*>().isEmpty());
        // The name stays empty, so nothing can mistake the working folder for the temporary one.
        QVERIFY(w->TempDirName.isEmpty());

        // File > Export All, which stays enabled, says it again.
        dialogs->messages.clear();
        QVERIFY(w->ui->actionExport_All->isEnabled());
        w->ui->actionExport_All->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs->messages[0].text, m.text);
        // Export All stops at the message and never asks for a file.
        QVERIFY(dialogs->fileRequests.isEmpty());

        // The window works otherwise and closes cleanly.
        w->ui->btnSoundKit->click();
        QVERIFY(w->ui->btnSave->isVisibleTo(w));
        // Pad Settings still shows Save, but Save stays disabled.
        QVERIFY(!w->ui->btnSave->isEnabled());
        const int width = w->original_width;
        emit w->sendLabelSize(300, 0);
        // In this state the label-size signal leaves the stored width as it was; in
        // labelSizeSignal the same emit sets it to 200.
        QCOMPARE(w->original_width, width);
    }

    // Fault: the focus-frame style was freed while the views still used it.
    void styleOutlivesTheViews()
    {
        QStringList order;
        // A QPointer becomes null once the style is destroyed, which is how each view's
        // destruction can record whether the style still existed.
        QPointer<QStyle> style = w->myStyle;
        QVERIFY(style);
        // Two more views are given the same style object, so three views depend on it.
        w->ui->kitListtreeView->setStyle(w->myStyle);
        w->ui->totalWaveTreeView->setStyle(w->myStyle);
        // The QPointer is captured by value. The lambda sees its current state when the views are
        // destroyed, not the state when the lambda was made.
        auto note = [&order, style](const QString& name) {
            order << name + (style ? QStringLiteral(" (style alive)") : QStringLiteral(" (style gone)"));
        };
        for (QWidget* v : {static_cast<QWidget*>(w->ui->waveGroupTreeView),
                 static_cast<QWidget*>(w->ui->kitListtreeView), static_cast<QWidget*>(w->ui->totalWaveTreeView)}) {
            const QString name = v->objectName();
            // Each view's destroyed signal records its own name, with whether the style was still
            // alive at that moment.
            connect(v, &QObject::destroyed, [note, name]() { note(name); });
        }
        connect(style.data(), &QObject::destroyed, [&order]() { order << QStringLiteral("style"); });
        delete w;
        w = nullptr;
        QVERIFY(!style);
        // Three views and the style. The style must be the last entry, destroyed after every view.
        QCOMPARE(order.size(), 4);
        QCOMPARE(order.last(), QStringLiteral("style"));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(order[i].endsWith(QLatin1String("(style alive)")), qPrintable(order.join(", ")));
    }

    void teardownFreesTheProgressDialogs()
    {
        // Top-level dialogs with no parent, assigned to the window's two members. Deleting the
        // window must free both, which the QPointers show by becoming null.
        QPointer<QProgressDialog> a = new QProgressDialog;
        QPointer<QProgressDialog> b = new QProgressDialog;
        w->dialog = a;
        w->usbDialog = b;
        delete w;
        w = nullptr;
        QVERIFY(!a);
        QVERIFY(!b);
    }

    void closeOfflineEndsTheEventLoop()
    {
        QPointer<MainWindow1> window = w;
        // The window deletes itself on close, so cleanup must not delete it a second time.
        w = nullptr;  // the window deletes itself
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        bool timedOut = false;
        // Closes the window inside an event loop. The return value 0 and no timeout show that the
        // loop ended on its own.
        const int rc = CloseInLoop::run(window, &timedOut);
        QVERIFY2(!timedOut, "the event loop did not end");
        QCOMPARE(rc, 0);
        QVERIFY(dialogs->messages.isEmpty());  // offline, no edits: no question
        // The self-deletion is posted as a DeferredDelete event. Sending it now lets the QPointer
        // show that the window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    // The question before the window closes: in USB device mode always;
    // outside it when an edit is not saved, those the shown pages still
    // hold included. No keeps the window (and the edit), a second close
    // asks again, Yes quits. A cancelled or failed Select Disk leaves the
    // edits marked; a page only shown, or a field left as it was, is no
    // edit.
    void closeAsksFirst_data()
    {
        // Steps separated by "|", run in order by closeAsksFirst.
        QTest::addColumn<QString>("setup");
        // Whether a close is expected to ask first.
        QTest::addColumn<bool>("asks");
        QTest::newRow("USB device mode") << "online" << true;
        QTest::newRow("offline, with an edit not saved") << "rename" << true;
        QTest::newRow("an edit, Select Disk cancelled") << "rename|cancel" << true;
        QTest::newRow("an edit, Select Disk OK on its default entry") << "rename|default" << true;
        QTest::newRow("an edit, Select Disk OK on a folder that is no module") << "rename|folder" << true;
        QTest::newRow("an edit, Select Disk window closed") << "rename|close detector" << true;
        QTest::newRow("kit volume held by the shown page") << "page|volume" << true;
        QTest::newRow("kit tempo held by the shown page") << "page|tempo" << true;
        QTest::newRow("work colour held by the shown page") << "page|colour" << true;
        QTest::newRow("effect parameter held by the shown page") << "page|effect" << true;
        QTest::newRow("pad panel field held by the shown page") << "page|pad" << true;
        QTest::newRow("page edit, then Select Disk cancelled") << "page|volume|cancel" << true;
        QTest::newRow("kit name still being typed") << "typing" << true;
        QTest::newRow("kit settings page shown, nothing changed") << "page" << false;
        QTest::newRow("page shown, nothing changed, Select Disk cancelled") << "page|cancel" << false;
        QTest::newRow("kit-name field left as it was") << "same name" << false;
        // The page buttons (and the Global Settings pages of the menu) only
        // show pages.
        QTest::newRow("Kit Chain shown, then Preset Sounds")
            << "click btnKitChain|click btnKitMove" << false;
        QTest::newRow("Kit Chain shown, then Pad Settings")
            << "click btnKitChain|click btnSoundKit|click btnKitMove" << false;
        QTest::newRow("every page button from every page")
            << "click btnKitMove|click btnSoundKit|click btnSoundKit|click btnKitChain|click btnKitChain"
               "|click btnSoundKit|click btnKitMove|click btnKitChain|click btnKitMove|click btnKitMove"
            << false;
        QTest::newRow("Global Settings shown, then the main page")
            << "click actionGlobal_Setting|click actionBack_to_main_interface|click actionKit_Setiing"
               "|click actionBack_to_main_interface"
            << false;
        QTest::newRow("Kit Chain shown and left, then Select Disk cancelled")
            << "click btnKitChain|click btnKitMove|cancel" << false;
        QTest::newRow("a chain switched on, then Preset Sounds")
            << "click btnKitChain|chain on|click btnKitMove" << true;
        QTest::newRow("a chain switched on and confirmed, while on Kit Chain")
            << "click btnKitChain|chain on|confirm chain" << true;
    }
    void closeAsksFirst()
    {
        QFETCH(QString, setup);
        QFETCH(bool, asks);
        const QStringList steps = setup.split(QLatin1Char('|'));
        QPointer<MainWindow1> window = w;
        w = nullptr;
        QVERIFY(window->isUDiskFlag);
        // The "online" step puts the window into USB device mode before it is shown.
        window->isUDiskFlag = !steps.contains(QStringLiteral("online"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTemporaryDir noModule;
        QVERIFY(noModule.isValid());
        // -1 means the volume was not changed; otherwise the new value, checked on the kit and on
        // the page after No.
        int volume = -1;
        // A copy of kit 1 taken when Pad Settings appeared. After the close it must differ,
        // showing that the close took in the page's fields.
        KitModel::soundKit shown;  // kit 1 as the page showed it
        for (const QString& step : steps) {
            if (step == QLatin1String("rename")) {
                window->ui->kitNameLineEdit->setText(QStringLiteral("Edited"));
                // editingFinished commits the typed name to kit 1, which is what the close must
                // then see as unsaved.
                emit window->ui->kitNameLineEdit->editingFinished();
                QCOMPARE(window->kitAttrList.at(0).kit_name, QStringLiteral("Edited"));
            } else if (step == QLatin1String("typing")) {
                QApplication::setActiveWindow(window);
                QVERIFY(QTest::qWaitForWindowActive(window));
                window->ui->kitNameLineEdit->setFocus();
                QVERIFY(window->ui->kitNameLineEdit->hasFocus());
                // Typed with focus and never finished: the kit list still has the old name, so
                // only the close itself can take in this edit.
                window->ui->kitNameLineEdit->setText(QStringLiteral("Typed"));
                QCOMPARE(window->kitAttrList.at(0).kit_name, QStringLiteral("New Kit"));
            } else if (step == QLatin1String("same name")) {
                window->ui->kitNameLineEdit->setFocus();
                // Finishing the edit with the text unchanged stores nothing and counts as no edit.
                emit window->ui->kitNameLineEdit->editingFinished();
                QCOMPARE(window->kitAttrList.at(0).kit_name, QStringLiteral("New Kit"));
            } else if (step.startsWith(QLatin1String("click "))) {
                const QString name = step.mid(6);
                // An action by that object name is triggered; otherwise a button by that name is
                // clicked. An unknown name fails with the name as its message.
                if (auto* action = window->findChild<QAction*>(name)) {
                    action->trigger();
                } else {
                    auto* button = window->findChild<QAbstractButton*>(name);
                    QVERIFY2(button, qPrintable(name));
                    button->click();
                }
            } else if (step == QLatin1String("chain on")) {
                // A chain can be switched on only on the Kit Chain page, left page index 1.
                QCOMPARE(window->ui->left_stackedWidget->currentIndex(), 1);
                window->ui->kitChainNoSpinBox->setValue(3);
                window->ui->rBtnKitChainOn->click();
                // Three chain entries are on after the switch.
                QCOMPARE(KitChains::chainOn(window->kitChainList), 3);
            } else if (step == QLatin1String("confirm chain")) {
                window->ui->btnSureKitChain->click();
            } else if (step == QLatin1String("page")) {
                // With the effect step, kit 1 first gets an effect with parameters, then the shown
                // pages are committed and the unsaved edits cleared. The baseline then already
                // holds that effect, and the later parameter change is the only edit.
                if (steps.contains(QStringLiteral("effect"))) {
                    // An effect with parameters, saved before the page edit.
                    window->ui->kitEffect1->setCurrentText(QStringLiteral("DELAY"));
                    window->commitShownPages();
                    window->unsavedEdits->clear();
                }
                window->ui->btnSoundKit->click();
                QCOMPARE(window->ui->left_stackedWidget->currentIndex(), 2);
                shown = window->kitAttrList.at(0);
            } else if (step == QLatin1String("volume")) {
                // Ten below the shown value; the field's range allows this.
                volume = window->ui->kitVolumeSpinBox->value() - 10;
                window->ui->kitVolumeSpinBox->setValue(volume);
            } else if (step == QLatin1String("tempo")) {
                window->ui->kitTempoSpinBox->setValue(window->ui->kitTempoSpinBox->value() + 10);
            } else if (step == QLatin1String("colour")) {
                // The next entry, with the modulo wrapping the last one back to the first: with 5
                // entries, index 4 becomes 0.
                window->ui->workColorComboBox->setCurrentIndex((window->ui->workColorComboBox->currentIndex() + 1)
                                                               % window->ui->workColorComboBox->count());
            } else if (step == QLatin1String("effect")) {
                window->ui->effect1_ctrl1->setValue(300);
            } else if (step == QLatin1String("pad")) {
                window->ui->waveAVolumeSpinBox->setValue(window->ui->waveAVolumeSpinBox->value() - 1);
            } else if (step == QLatin1String("cancel") || step == QLatin1String("default")
                       || step == QLatin1String("close detector")) {
                // The File menu's Select Disk, then its own buttons.
                window->actionSelectDisk->trigger();
                QVERIFY(window->myDetector->isVisible());
                if (step == QLatin1String("close detector")) {
                    window->myDetector->close();
                } else {
                    auto* entries = window->myDetector->findChild<QComboBox*>(QStringLiteral("comboBox"));
                    QVERIFY(entries);
                    // The first entry of the device window's list.
                    entries->setCurrentIndex(0);
                    auto* button = window->myDetector->findChild<QPushButton*>(
                        step == QLatin1String("cancel") ? QStringLiteral("btnCancel") : QStringLiteral("btnOk"));
                    QVERIFY(button);
                    button->click();
                }
                QVERIFY(!window->myDetector->isVisible());
                // Cancel, OK on the first entry, or closing the device window all leave the window
                // outside USB device mode.
                QVERIFY(window->isUDiskFlag);
            } else if (step == QLatin1String("folder")) {
                // What Ok sends for a listed drive that holds no module.
                emit window->myDetector->sendCurFilePath(noModule.path());
                QVERIFY(window->isUDiskFlag);
                QVERIFY(!dialogs->messages.isEmpty());  // the entry's own message
            }
        }
        // Messages from the steps are dropped, so the counts below cover only the close.
        dialogs->messages.clear();

        if (asks) {
            // The scripted dialogs answer the next question with No.
            dialogs->answers << QMessageBox::No;
            // close() returns false when the close is refused; the window stays shown.
            QVERIFY(!window->close());
            QVERIFY(window->isVisible());
            QCOMPARE(dialogs->messages.size(), 1);
            const DialogService::Message& m = dialogs->messages[0];
            QCOMPARE(m.icon, DialogService::Icon::Question);
            QCOMPARE(m.title, QStringLiteral("Confirm"));
            QCOMPARE(m.text, QStringLiteral("Quit?"));
            QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
            QCOMPARE(m.defaultButton, QMessageBox::No);
            // No keeps every edit, in the document and on the page.
            const QString name = steps.contains(QStringLiteral("rename"))   ? QStringLiteral("Edited")
                                 : steps.contains(QStringLiteral("typing")) ? QStringLiteral("Typed")
                                                                            : QString();
            if (!name.isEmpty()) {
                QCOMPARE(window->kitAttrList.at(0).kit_name, name);
                QCOMPARE(window->ui->kitNameLineEdit->text(), name);
            }
            if (volume >= 0) {
                QCOMPARE(int(window->kitAttrList.at(0).kit_volume), volume);
                QCOMPARE(window->ui->kitVolumeSpinBox->value(), volume);
            }
            // The close took in what the shown page held.
            if (steps.contains(QStringLiteral("page")))
                QVERIFY(!KitEdits::sameKit(shown, window->kitAttrList.at(0)));
            if (!steps.contains(QStringLiteral("online"))) {
                // A second close after No asks again.
                dialogs->answers << QMessageBox::No;
                QVERIFY(!window->close());
                QCOMPARE(dialogs->messages.size(), 2);
                QCOMPARE(dialogs->messages[1].text, QStringLiteral("Quit?"));
                dialogs->messages.removeLast();
            }
            dialogs->answers << QMessageBox::Yes;
        }
        bool timedOut = false;
        // Yes answers the last question and the window closes, which ends the loop with 0.
        QCOMPARE(CloseInLoop::run(window, &timedOut), 0);
        QVERIFY(!timedOut);
        // With a question: the first No and the final Yes. Without one: nothing.
        QCOMPARE(dialogs->messages.size(), asks ? 2 : 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    void str2CharArray()
    {
        char field[16];
        // Filled with 'x' first, so padding the function does not write would show.
        std::memset(field, 'x', sizeof field);
        w->str2CharArray(QStringLiteral("Snare"), field, 16);
        // A 5-character name fills the rest of the 16 bytes with zeros.
        QCOMPARE(QByteArray(field, 16), QByteArray("Snare") + QByteArray(11, '\0'));

        w->str2CharArray(QStringLiteral("ABCDEFGHIJKLMNOPQRST"), field, 16);
        // A name longer than the field is cut to its first 16 bytes, with no terminating zero.
        QCOMPARE(QByteArray(field, 16), QByteArray("ABCDEFGHIJKLMNOP"));

        // A character outside Latin-1 does not cut the name at a zero byte:
        // a name that cannot be stored leaves the field empty (the callers
        // that know a fallback name store that one instead).
        w->str2CharArray(QString::fromUtf8("Kick\xE9\xBC\x93" "2"), field, 16);
        QCOMPARE(QByteArray(field, 16), QByteArray(16, '\0'));

        w->str2CharArray(QString::fromUtf8("caf\xC3\xA9"), field, 16);
        // A Latin-1 character is stored as its single Latin-1 byte, not as its two UTF-8 bytes.
        QCOMPARE(QByteArray(field, 4), QByteArray("caf\xE9"));
    }

    void chineseAndEnglishTexts()
    {
        // Without the compiled-in translation file, the Chinese expectations below could not hold.
        QVERIFY2(QFile::exists(QStringLiteral(":/cn.qm")), "the Chinese translation is compiled in");
        delete w;
        w = nullptr;

        QTranslator chinese;
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // choose returns 1 for a Chinese locale and loads the translator; 0 for English, as below.
        QCOMPARE(Language::choose(&chinese, QLocale()), 1);
        QCoreApplication::installTranslator(&chinese);
        // The window takes its texts while it is being built, so the translator can be removed
        // right after and the texts stay translated.
        w = new MainWindow1;
        QCoreApplication::removeTranslator(&chinese);
        QCOMPARE(w->ui->btnKitMove->text(), QString::fromUtf8("预设\n音色"));
        QCOMPARE(w->ui->btnKitChain->text(), QString::fromUtf8("音色\n组链"));
        if (!Mac)
            QCOMPARE(w->ui->btnSoundKit->text(), QString::fromUtf8("打击垫\n设置"));
        QCOMPARE(w->ui->label_33->text(), QString::fromUtf8("音色组\n链功能"));
        // The chain switches keep their English text in the Chinese build.
        QCOMPARE(w->ui->rBtnKitChainOn->text(), QStringLiteral("ON"));
        QCOMPARE(w->ui->rBtnKitChainOff->text(), QStringLiteral("OFF"));
        QCOMPARE(w->FontFamily, Mac ? QStringLiteral("PingFang SC") : QStringLiteral("Microsoft YaHei"));

        delete w;
        w = nullptr;
        QTranslator english;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(Language::choose(&english, QLocale()), 0);
        QCoreApplication::installTranslator(&english);
        w = new MainWindow1;
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(w->ui->btnKitMove->text(), QStringLiteral("Preset \n Sounds"));
        // English keeps the form's own texts, the kit chain label included.
        QCOMPARE(w->ui->label_33->text(), QStringLiteral("KIT CHIAN \r\nFUNCTION"));
        QCOMPARE(w->ui->menuFile->title(), QStringLiteral("File"));
        QCOMPARE(w->FontFamily, QStringLiteral("Tahoma"));
    }

#if !ZQE_FLAVOUR_MAC
    // The looks file of the two sets names widgets of the form, each once,
    // and pictures the program carries; every widget differs between them.
    void appearanceSetsNameTheFormsWidgets()
    {
        // Both sets come from one looks file in the program's resources.
        const QString file = QStringLiteral(":/looks/win.json");
        const QVector<PaletteLook::Row> sheets = PaletteLook::readRows(file, QStringLiteral("sheets"));
        const QVector<PaletteLook::Row> icons = PaletteLook::readRows(file, QStringLiteral("icons"));
        // 41 sheet rows and 10 icon rows. Adding or removing a row means changing these counts.
        QCOMPARE(sheets.size(), 41);
        QCOMPARE(icons.size(), 10);
        QSet<QString> seen;
        for (const PaletteLook::Row& row : sheets) {
            // Each object name appears only once in a set.
            QVERIFY2(!seen.contains(row.object), qPrintable(row.object));
            seen.insert(row.object);
            QVERIFY2(!row.dark.isEmpty() && !row.light.isEmpty() && row.dark != row.light, qPrintable(row.object));
            QString name = row.object;
            if (name.endsWith(QStringLiteral(".header"))) {
                // A name ending in ".header" (7 characters) stands for the header of the tree view
                // with the rest of the name.
                name.chop(7);
                QVERIFY2(w->findChild<QTreeView*>(name), qPrintable(row.object));
            } else {
                QVERIFY2(w->findChild<QWidget*>(name), qPrintable(row.object));
            }
        }
        seen.clear();
        for (const PaletteLook::Row& row : icons) {
            QVERIFY2(!seen.contains(row.object), qPrintable(row.object));
            seen.insert(row.object);
            QVERIFY2(w->findChild<QAbstractButton*>(row.object), qPrintable(row.object));
            // Both pictures of an icon row must exist as files or resources and be different
            // pictures.
            QVERIFY2(QFile::exists(row.dark) && QFile::exists(row.light) && row.dark != row.light,
                qPrintable(row.object));
        }
        // The palette look's pad selector sheets (the macOS program's) are
        // read from its file too.
        for (bool dark : {true, false}) {
            QVERIFY(!PaletteLook::padSelectorDisabledSheet(dark).isEmpty());
            QVERIFY(!PaletteLook::padSelectorEnabledSheet(dark).isEmpty());
        }
    }

    void appearanceSets()
    {
        // checkTheme is called by name through the meta-object system, and invokeMethod returns
        // false if no such invokable method exists. true selects the dark set.
        QVERIFY(QMetaObject::invokeMethod(w, "checkTheme", Q_ARG(bool, true)));
        QVERIFY(w->isDarkMode);
        QCOMPARE(w->ui->left_soundHHSet->styleSheet(),
            QStringLiteral("background-color:rgb(35, 35, 35); color: white; border-right:1px solid grey;"));
        QCOMPARE(w->ui->totalWaveTreeView->header()->styleSheet(),
            QStringLiteral("background-color: rgb(25, 25, 25); color:white;"));
        QCOMPARE(w->ui->pedalType->styleSheet(), QStringLiteral("color:white;"));

        // false selects the light set. Only a few widgets are checked, by their whole sheets.
        QVERIFY(QMetaObject::invokeMethod(w, "checkTheme", Q_ARG(bool, false)));
        QVERIFY(!w->isDarkMode);
        QCOMPARE(w->ui->left_soundHHSet->styleSheet(),
            QStringLiteral("background-color: rgb(236, 236, 236); color: black;border-right:1px solid grey;"));
        QCOMPARE(w->ui->midStackedWidgetPad3->styleSheet(),
            QStringLiteral("background-color: rgb(236, 236, 236); color: black;"));
        QCOMPARE(w->ui->rightHHSoundWidget->styleSheet(),
            QStringLiteral("background-color: rgb(236, 236, 236); color: black;"));
        QCOMPARE(w->ui->label_3->styleSheet(), QStringLiteral("color:black; border: none; border-right:1px solid grey;"));
        QCOMPARE(w->ui->soundListTreeView->styleSheet(),
            QStringLiteral("QTreeView::item:selected { background-color: skyblue;  }; QTreeView{color:black;"
                           "border-right:1px solid grey; };"));
        QCOMPARE(w->ui->totalWaveTreeView->header()->styleSheet(),
            QStringLiteral("::section{background-color: #f0f0f0;color:black;}"));
        QCOMPARE(w->ui->kitTempoSpinBox->styleSheet(), QStringLiteral("border: none; border-bottom:1px solid grey;"));
        QCOMPARE(w->ui->waveBPitch->styleSheet(), QStringLiteral("border: none; border-bottom:1px solid grey;"));
        QCOMPARE(w->ui->pedalType->styleSheet(), QStringLiteral("color:black;"));
    }

    void appearanceIcons()
    {
        auto* group = new QStandardItem(QStringLiteral("Drums"));
        auto* kick = new QStandardItem(QStringLiteral("Kick"));
        group->appendRow(kick);
        w->soundListItemModel->appendRow(group);

        // Parented to the window, so it is freed with it even after the member is cleared below.
        w->totalListItemModel = new QStandardItemModel(w);
        auto* root = new QStandardItem(QStringLiteral("SOUND"));
        w->totalListItemModel->appendRow(root);
        // Which rows get an icon follows the entries below. "70000" matches the entry for 4464,
        // which is 70000 - 65536, the value 70000 takes when kept to 16 bits. For 9, the first of
        // its two entries decides.
        const QStringList numbers = {"3", "70000", "8", "9"};
        for (const QString& n : numbers)
            root->appendRow(new QStandardItem(n));
        auto sound = [](quint16 no, quint8 lock) {
            MainWindow1::SOUND_INDEX s{};
            s.wave_No = no;
            s.wave_lock = lock;
            return s;
        };
        // 3 locked, 4464 locked, 8 not, 9 first listed as not locked.
        w->waveLoadKitAttrList = {sound(3, 0), sound(4464, 0), sound(8, 1), sound(9, 1), sound(9, 0)};

        // A new icon is no edit: the models emit no change (a
        // QStandardItemModel would turn any into itemChanged).
        QSignalSpy changed(w->totalListItemModel, &QAbstractItemModel::dataChanged);
        QSignalSpy groupsChanged(w->soundListItemModel, &QAbstractItemModel::dataChanged);
        // Switching the set gives the matching sounds their icons.
        QVERIFY(QMetaObject::invokeMethod(w, "checkTheme", Q_ARG(bool, true)));
        QVERIFY(!kick->icon().isNull());
        QVERIFY(!root->child(0)->icon().isNull());
        QVERIFY(!root->child(1)->icon().isNull());
        QVERIFY(root->child(2)->icon().isNull());
        QVERIFY(root->child(3)->icon().isNull());
        // A new icon reaches no view as a data change, so nothing reacting to item changes sees an
        // edit.
        QVERIFY(changed.isEmpty());
        QVERIFY(groupsChanged.isEmpty());

        // Without list models the sets still apply.
        w->totalListItemModel = nullptr;
        QVERIFY(QMetaObject::invokeMethod(w, "checkTheme", Q_ARG(bool, false)));
    }

#else
    // In the macOS program, dark mode follows the style's standard palette: a window colour with
    // lightness below 128 counts as dark.
    void darkModeFollowsThePalette()
    {
        const QColor window = QApplication::style()->standardPalette().color(QPalette::Window);
        QCOMPARE(w->isDarkMode, window.lightness() < 128);
    }
#endif
};

// Enters the class among the tests that the runner in tst_main.cpp executes. With
// ZQE_APP_TEST_CLASS=TestMainWindow, it runs alone.
ZQE_APP_TEST(TestMainWindow);

#include "tst_mainwindow.moc"
