// Construction and teardown of the main window.
#include "app/mainwindow1.h"

#include "services/dialogservice.h"
#include "app/kitnumbervalidator.h"
#include "app/language.h"
#include "app/mainwindow1_form.h"
#include "app/mystyle.h"
#include "app/palettelook.h"
#include "app/picturepreload.h"
#include "app/rowroom.h"
#include "app/titleroom.h"
#include "editor/copykitfunc.h"
#include "editor/copypadfunc.h"
#include "editor/dropcontroller.h"
#include "device/moduleentry.h"
#include "services/driveprovider.h"
#include "device/modulewritethrough.h"
#include "kitfiles/kitimport.h"
#include "sounds/previewcontroller.h"
#include "sounds/previewsource.h"
#include "sounds/soundgroupfilelock.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QProgressDialog>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardItemModel>

namespace {

// Third pane of the splitter: its stretch factor and its share of quarters
// of the left pane's width.
#if ZQE_FLAVOUR_MAC
constexpr int RightPaneQuarters = 6;
#else
constexpr int RightPaneQuarters = 7;
#endif

} // namespace

MainWindow1::MainWindow1(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow1)
    , MIME_FORMAT(QStringLiteral("mimeformat"))
{
    // The form's style sheets find their pictures decoded.
    PicturePreload::Loader::finishPending();
#if ZQE_FLAVOUR_MAC
    {
        // The look's sheets go onto the form's widgets while they are made,
        // before they are polished; updateUI finds them in place.
        const PaletteLook::EarlySheets early(this, PaletteLook::isDark(QApplication::style()->standardPalette()));
        setupMainWindowForm(ui, this);
    }
#else
    setupMainWindowForm(ui, this);
#endif
#if !ZQE_FLAVOUR_MAC
    // Only the close handler ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
#endif
    setWindowTitle(QStringLiteral("Zeltor QMX Editor-V1.06(User)"));
    setAttribute(Qt::WA_DeleteOnClose);
#if ZQE_FLAVOUR_MAC
    // The window follows the light or dark look of the system.
    connect(qApp, &QGuiApplication::paletteChanged, this, &MainWindow1::updateUI);
    updateUI();
    ui->btnKitChain->setStyleSheet(QStringLiteral("background-color: black; color:white; border:1px solid white;"));
    ui->btnSoundKit->setStyleSheet(QStringLiteral("background-color: black; color:white; border:1px solid white;"));
    ui->btnKitMove->setStyleSheet(
        QStringLiteral("background-color: rgb(167, 167, 167); color:black; border:1px solid black;"));
#endif

    watcher = new QFutureWatcher<void>(this);
    // The tree views use this style until they are destroyed. As a child of
    // the window created after the form's widgets it is deleted after them.
    myStyle = new MyStyle(nullptr);
    myStyle->setParent(this);

    original_width = ui->waveGroupTreeView->geometry().width();
    original_kit_width = ui->kitListtreeView->geometry().width();
    right_original_width = ui->totalWaveTreeView->geometry().width();

    ui->menuFile->setTitle(tr("File"));
    ui->menuEdit->setHidden(true);
    ui->menuEdit->setVisible(false);
    ui->menuHelp->setTitle(tr("Manual"));
    ui->actionAbout_Tonvale_Editor->setText(tr("About Zeltor QMX Editor"));

    ui->defaultRbtn->setChecked(true);
    ui->rightwaveListIO->hide();
    ui->tbtAddWave->hide();

    ui->splitter->setChildrenCollapsible(false);
    ui->splitter->setStretchFactor(0, 4);
    ui->splitter->setStretchFactor(1, 15);
    ui->splitter->setStretchFactor(2, RightPaneQuarters);
    ui->splitter->setSizes({original_width, (original_width / 4) * 15, (original_width / 4) * RightPaneQuarters});

#if ZQE_FLAVOUR_MAC
    FontFamily = Language::isChinese(QLocale()) ? QStringLiteral("PingFang SC") : QStringLiteral("Tahoma");
    FontFamilyTxt = QStringLiteral("PingFang SC");
#else
    FontFamily = Language::isChinese(QLocale()) ? QStringLiteral("Microsoft YaHei") : QStringLiteral("Tahoma");
    FontFamilyTxt = QStringLiteral("Arial");
#endif
    initUIFont();

    fontSize_9 = 9;
    fontSize_12 = 12;
    fontSize_16 = 16;
    fontSize_20 = 20;

    initValueAndList();

    tempMainFlag = false;
    ui->stackedWidget->setCurrentIndex(0);

    for (QWidget* w : {static_cast<QWidget*>(ui->label_147), static_cast<QWidget*>(ui->hhLayer5SpinBox),
             static_cast<QWidget*>(ui->label_95), static_cast<QWidget*>(ui->label_32),
             static_cast<QWidget*>(ui->kitNoSpinBox), static_cast<QWidget*>(ui->kitNameLabel),
             static_cast<QWidget*>(ui->label_189), static_cast<QWidget*>(ui->tempoSync),
             static_cast<QWidget*>(ui->customRbtn), static_cast<QWidget*>(ui->label_19),
             static_cast<QWidget*>(ui->label_23), static_cast<QWidget*>(ui->label_24),
             static_cast<QWidget*>(ui->label_25), static_cast<QWidget*>(ui->effect1_no),
             static_cast<QWidget*>(ui->effect2_no), static_cast<QWidget*>(ui->effect3_no),
             static_cast<QWidget*>(ui->effect4_no)})
        w->hide();

    ui->kitNumber->setValidator(KitNumber::makeValidator(ui->kitNumber));
    ui->kitNumber->setText(QStringLiteral("1"));
    ui->kitNumber->setStyleSheet(QStringLiteral("QToolTip{background-color:white; color:black;}"));

    QFont nameFont;
    nameFont.setFamily(FontFamily);
    nameFont.setUnderline(true);
    nameFont.setBold(true);
    nameFont.setPointSize(15);
    ui->kitNameLineEdit->setFont(nameFont);

    initPadWidgetPoint();
    initHHWidgetPoint();
    initUi();

    // Local sound groups.
    soundListItemModel = new QStandardItemModel(ui->waveGroupTreeView);
    QTreeView* groups = ui->waveGroupTreeView;
    groups->setModel(soundListItemModel);
    soundListItemModel->setHorizontalHeaderLabels({tr("Name"), tr("File")});
    groups->setDefaultDropAction(Qt::CopyAction);
    groups->setDragEnabled(true);
    groups->setDragDropMode(QAbstractItemView::DragOnly);
    groups->setToolTipDuration(500);
    groups->setAnimated(true);
    groups->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    groups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    groups->setColumnHidden(1, true);
    groups->setColumnWidth(0, 240);
    soundListItemModel->setHeaderData(0, Qt::Horizontal, QStringList{tr("Name"), tr("File")}, Qt::EditRole);
    groups->header()->setStretchLastSection(false);
    groups->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar::vertical{width:10px; border:2px; border-radius:2px;}"));
    groups->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar::horizontal{height:10px; border:2px;border-radius:2px;}"));
    groups->setItemsExpandable(true);
    groups->expandAll();
    groups->setFocusPolicy(Qt::StrongFocus);
    groups->setStyle(myStyle);
    // The sound list, the groups panel with the groups of the sound group
    // file (written back when the window goes) and the preview player.
    initSoundPanels();
    initSoundPlay();

    // Drops onto the local sound page are routed by the window's event filter.
    ui->left_stackedSoundWidget->setAcceptDrops(true);
    ui->left_stackedSoundWidget->installEventFilter(this);

    setPadEventFilter();
    cf.initFileChunk();

    // The kit editor: the global page, then the kit page with the 100 new
    // kits, showing kit 1.
    initKitEditor();
    initGlobalSet();
    initKitSet();
    // The kit editor's pick list: its name checks are the sound panels'.
    connectPickList();
    initHHListItemModel();
    initKitChainSet();
    initDrops();
    // Opening kit files: IMPORT and the menu's "Import sound library".
    initKitImport();
    initModuleEntry();

    // Titles set above, in the fonts the style sheets give them, keep the
    // first rows of their boxes clear.
    TitleRoom::makeRoom(this);
    // The bottom player's rows (the sound's name over the times and the
    // position slider) keep their lines whole where its own minimum height
    // is too low for them.
    RowRoom::makeRoom(ui->bottomWaveWidget);

    makeTempFolders();
    if (!tempFoldersReady)
        return;
    initKitSave();

    initPadMenu();
    makeCopyDialogs();

    connect(this, SIGNAL(sendLabelSize(int, int)), this, SLOT(initDisplay(int, int)));
    // The preview copies go to the second temporary folder (the loop button
    // plays the picked sound itself once the folder is known).
    if (preview)
        preview->setPreviewFolder(&tmpDir2);

    auto* selectAll = new QShortcut(QKeySequence(QStringLiteral("Ctrl+A")), ui->waveGroupTreeView);
    selectAll->setContext(Qt::WindowShortcut);
    connect(selectAll, &QShortcut::activated, this, [this]() { ui->waveGroupTreeView->selectAll(); });
#if ZQE_FLAVOUR_MAC
    connect(this, SIGNAL(sendDragItem(bool)), this, SLOT(dragMoveItem(bool)));
    // A drag of several selected sounds runs the press handler first.
    connect(ui->waveGroupTreeView, SIGNAL(leftbuttonSignal(QModelIndex)), this,
        SLOT(on_waveGroupTreeView_pressed(QModelIndex)));
#endif
}

void MainWindow1::makeTempFolders()
{
    tempFoldersReady = false;
    // What a run that died left in the temporary folder goes once the
    // window is up, on a thread of its own.
    DeadFolderSweep::startAfterFirstPaint(this);
    // The program's text, then the system's reason and the folder TMPDIR
    // names.
    for (PrivateFolder* folder : {&tmpDir, &tmpDir2}) {
        if (!folder->make(&tempFolderFailure)) {
            disableTempFolderActions();
            DialogService::information(this, tr("Error"), tempFolderFailure);
            return;
        }
    }
    TempDirName = tmpDir.path();
    TempPlayDirName = TempDirName + QDir::separator() + QStringLiteral("play");
    TempDirName2 = tmpDir2.path();
    TempPlayDirName2 = TempDirName2 + QDir::separator() + QStringLiteral("PLAY");
    tempFoldersReady = true;
}

void MainWindow1::disableTempFolderActions()
{
    // Saving gathers its sounds in the temporary folder and needs the
    // kit-selection dialog; the kit copy needs its dialog. None of them
    // exists without the folders.
    ui->btnSave->setEnabled(false);
    ui->btnKitChainSave->setEnabled(false);
    ui->btnCopyKit->setEnabled(false);
}

MainWindow1::~MainWindow1()
{
    // The kit-name field finishes its edit when it loses the focus, which
    // its deletion below may cause: the window no longer listens.
    disconnect(ui->kitNameLineEdit, nullptr, this, nullptr);
    // The module's workers end (and are waited for) before the pages they
    // report to go.
    moduleQueue.renameOnModule = nullptr;
    delete moduleWrite;
    moduleWrite = nullptr;
    // The groups are written here, after the write the autosave runs (if
    // any), whatever it still holds; then the group file is free for the
    // next editor.
    if (soundListAutosave) {
        QString reason;
        if (soundListAutosave->finish(&reason) == SoundGroupAutosave::Result::Failed)
            qWarning().noquote() << "The sound group file" << soundListFileName << "could not be written:" << reason;
    }
    soundListLock.reset();
    // The drops, the panels and the preview go before the objects they point at.
    delete drops;
    drops = nullptr;
    delete soundGroups;
    soundGroups = nullptr;
    delete soundListPage;
    soundListPage = nullptr;
    delete preview;
    preview = nullptr;
    previewSource.reset();
    delete copy_pad;
    copy_pad = nullptr;
    delete kitCopy;
    kitCopy = nullptr;
    delete dialog;
    dialog = nullptr;
    delete usbDialog;
    usbDialog = nullptr;
    delete curTreeView;
    curTreeView = nullptr;
    delete ui;
    ui = nullptr;
}
