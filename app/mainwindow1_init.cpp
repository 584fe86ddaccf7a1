// Window initialisation: start values, fonts, texts over the form's and the
// widget groups through which the pads and hi-hat layers are addressed.
#include "app/mainwindow1.h"

#include "platform/themequery.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>

// Every mode button, list button and label named here gets one font of family FontFamily at the
// default size; the QToolTip sheets give only those buttons' tooltips a white background with
// black text, leaving their own look to the form.
void MainWindow1::initUIFont()
{
    QFont font;
    font.setFamily(FontFamily);

    ui->btnKitMove->setFont(font);
    ui->btnSoundKit->setFont(font);
    ui->btnKitChain->setFont(font);
    ui->btnClear->setFont(font);
    ui->btnClear->setStyleSheet(QStringLiteral("QToolTip { background-color: white; color: black;}"));
    ui->btnLoadFile->setFont(font);
    ui->btnLoadFile->setStyleSheet(QStringLiteral("QToolTip { background-color: white; color: black;}"));
    ui->btnSave->setFont(font);
    ui->btnSave->setStyleSheet(QStringLiteral("QToolTip { background-color: white; color: black;}"));
    ui->btnKitChainSave->setStyleSheet(QStringLiteral("QToolTip { background-color: white; color: black;}"));
    ui->btnRenameKit->setStyleSheet(QStringLiteral("QToolTip { background-color: white; color: black;}"));
    ui->btnCopyKit->setStyleSheet(QStringLiteral("QToolTip{background-color:white; color:black;}"));
    ui->upPageBtn->setStyleSheet(QStringLiteral("QToolTip{background-color:white; color:black;}"));
    ui->downPageBtn->setStyleSheet(QStringLiteral("QToolTip{background-color:white; color:black;}"));
    ui->kitNumberLabel_2->setFont(font);
    ui->label_33->setFont(font);
    ui->label_34->setFont(font);
    ui->rBtnKitChainOff->setFont(font);
    ui->rBtnKitChainOn->setFont(font);
    ui->songLabel2->setFont(font);
    // The picked sound's name is drawn shortened in the room the row gives
    // it (ElidedLabel); the row keeps the height of a line of text in this
    // font, as with the form's "SAMPLE", whatever name is picked.
    ui->songLabel2->setMinimumHeight(ui->songLabel2->fontMetrics().height());
    ui->addWaveGroup->setFont(font);
    ui->addWaveFile->setFont(font);
    ui->delWaveGroup->setFont(font);
    ui->moveUpKit->setFont(font);
    ui->moveDownKit->setFont(font);
    ui->defaultRbtn->setFont(font);
    ui->kitRbtn->setFont(font);
    ui->upRbtn->setFont(font);
    ui->DownRbtn->setFont(font);
    ui->waveInfoShow->setFont(font);
    ui->tbtAddWave->setFont(font);
    ui->tbtDel->setFont(font);
    ui->btnImportRightWave->setFont(font);
    ui->btnExportRightWave->setFont(font);

    // The headings use a bold copy of the same font, so changing the family above changes both;
    // only outside the Mac flavour is their size fixed at 10 points.
    QFont heading = font;
    heading.setBold(true);
#if !ZQE_FLAVOUR_MAC
    heading.setPointSize(10);
#endif
    ui->label->setFont(heading);
    ui->left_waveList_label->setFont(heading);
    ui->right_waveList_label->setFont(heading);
    ui->label_3->setFont(heading);
}

// Puts the window into its start state: empty sound, metronome and kit lists, hidden Renumber,
// Global Setting and Back actions, and the flags the other parts of the window read.
void MainWindow1::initValueAndList()
{
    // Select Disk window of the module connection: created by the module code.

    savePath.clear();

    waveLoadKitAttrList.clear();
    waveIndexList.clear();
    waveList.clear();
    waveAttrList.clear();
    clickList.clear();
    clickSetList.clear();
    kitAttrList.clear();
    kitIndexList.clear();

    // The codec's file kind (curFlag) is 0, a BIN, whenever no load or save
    // runs: each sets its own kind for its length only (FileKindScope).
    index = 0;
    wave_index = 0;
    dot = 0;
    isYesOrNo = false;

    // These three menu actions stay hidden until some other part of the window shows them.
    ui->actionRenumber->setVisible(false);
    ui->actionGlobal_Setting->setVisible(false);
    ui->actionBack_to_main_interface->setVisible(false);

    // kitChainUiFlag decides in initDisplay whether original_kit_width follows the new width;
    // isUDiskFlag true is the mode outside USB device mode, in which closeEvent asks only when
    // edits are unsaved; backFlag false keeps "BACK" out of a saved BIN's identity chunk; dot 0
    // marks the Preset Sounds view.
    kitChainUiFlag = false;
    isUDiskFlag = true;
    backFlag = false;
    playerStrate = 0;

    // chunkID holds the RIFF tag in the integer form cf.str2int gives it.
    chunkID = cf.str2int(QStringLiteral("RIFF"));

#if ZQE_FLAVOUR_MAC
    // Only the Mac flavour records whether the style's standard window colour counts as dark.
    isDarkMode = ThemeQuery::isDarkWindowColor(QApplication::style()->standardPalette().color(QPalette::Window));
#endif
}

// Builds the table through which input i+1 is addressed: its group box and its layer A and B
// labels, in the order of the form's pads 1 to 19.
void MainWindow1::initPadWidgetPoint()
{
    const strPadWidgetGroup pads[PAD_NUM_MAX] = {
        {ui->groupPad1, ui->labPad01a, ui->labPad01b},
        {ui->groupPad2, ui->labPad02a, ui->labPad02b},
        {ui->groupPad3, ui->labPad03a, ui->labPad03b},
        {ui->groupPad4, ui->labPad04a, ui->labPad04b},
        {ui->groupPad5, ui->labPad05a, ui->labPad05b},
        {ui->groupPad6, ui->labPad06a, ui->labPad06b},
        {ui->groupPad7, ui->labPad07a, ui->labPad07b},
        {ui->groupPad8, ui->labPad08a, ui->labPad08b},
        {ui->groupPad9, ui->labPad09a, ui->labPad09b},
        {ui->groupPad10, ui->labPad10a, ui->labPad10b},
        {ui->groupPad11, ui->labPad11a, ui->labPad11b},
        {ui->groupPad12, ui->labPad12a, ui->labPad12b},
        {ui->groupPad13, ui->labPad13a, ui->labPad13b},
        {ui->groupPad14, ui->labPad14a, ui->labPad14b},
        {ui->groupPad15, ui->labPad15a, ui->labPad15b},
        {ui->groupPad16, ui->labPad16a, ui->labPad16b},
        {ui->groupPad17, ui->labPad17a, ui->labPad17b},
        // The foot switches have layer A only.
        {ui->groupPad18, ui->labPad18a, nullptr},
        {ui->groupPad19, ui->labPad19a, nullptr},
    };
    // setPadEventFilter and initPadDisplayStyle read this table, so it must be filled before
    // either of them runs.
    for (int i = 0; i < PAD_NUM_MAX; ++i)
        padWidgetGroup[i] = pads[i];
}

// Same for the hi-hat: entry i holds layer i+1's group box and name label.
void MainWindow1::initHHWidgetPoint()
{
    const strHHWidgetGroup layers[HH_NUM_MAX] = {
        {ui->hh_wave1_groupBox, ui->hh_wave1_name},
        {ui->hh_wave2_groupBox, ui->hh_wave2_name},
        {ui->hh_wave3_groupBox, ui->hh_wave3_name},
        {ui->hh_wave4_groupBox, ui->hh_wave4_name},
        {ui->hh_wave5_groupBox, ui->hh_wave5_name},
    };
    for (int i = 0; i < HH_NUM_MAX; ++i)
        hhWidgetGroup[i] = layers[i];
}

// Sets the texts, tooltips and style sheets the window shows at start; the grey Kit Move button
// matches the Preset Sounds view that dot 0 stands for.
void MainWindow1::initUi()
{
    // The kit-chain switch lies on the black bar: the form styles only the
    // selected button (a blue dot in a white ring); the other one shows a
    // white ring of the same size.
    for (QRadioButton* b : {ui->rBtnKitChainOn, ui->rBtnKitChainOff}) {
        // The rule is appended so the form's sheet for the checked button stays; a 12px indicator
        // with a 1px border is 14px across, so a radius of 7px makes it a circle.
        b->setStyleSheet(b->styleSheet()
            + QStringLiteral("QRadioButton::indicator:unchecked\n{\n\twidth: 12px;\n\theight: 12px;\n"
                             "\tborder: 1px solid white;\n\tborder-radius: 7px;\n}\n"));
    }
    ui->right_waveList_label->setText(tr("SOUND LIBRARY"));
    ui->upRbtn->setText(tr("ASC"));
    ui->DownRbtn->setText(tr("DESC"));
    ui->upRbtn->setToolTip(tr("Ascending Order"));
    ui->DownRbtn->setToolTip(tr("Descending Order"));
    ui->kitRbtn->setText(tr("KIT"));
    ui->defaultRbtn->setText(tr("DEFAULT"));
    // The \r\n breaks the label over two lines.
    ui->label_33->setText(tr("KIT CHIAN \r\nFUNCTION"));
    ui->groupBox_5->setTitle(tr("Sound Kit Setting"));
    ui->groupBox_7->setTitle(tr("HH Setting"));
    ui->padGroupBox->setTitle(tr("Pad Setting"));
    ui->label_3->setText(tr("SOUND LIBRARY"));
    ui->label_27->setText(tr("Version"));
    ui->label_156->setText(tr("Metronome Setting:"));
    ui->label_155->setText(tr("Metronome Sound List:"));
    ui->btnImportClickWave->setToolTip(tr("Import click sound"));
    ui->btnDelClick->setToolTip(tr("Delete click sound"));
    ui->btnGlobal->setText(tr("Export Global"));
    ui->btnCopyKit->setToolTip(tr("Kit Copy"));
#if ZQE_FLAVOUR_MAC
    ui->btnKitMove->setStyleSheet(QStringLiteral("background-color: rgb(167, 167, 167); color:black;"));
#else
    ui->btnKitMove->setStyleSheet(QStringLiteral("background-color: rgb(167, 167, 167); color:black; border-none; "));
    ui->btnKitChain->setStyleSheet(QStringLiteral("background-color: black; color:white; border:1px solid white;"));
    ui->btnSoundKit->setStyleSheet(QStringLiteral("background-color:black; color:white; border:1px solid white;"));
#endif
    // Only the kit tree's vertical scroll bar is narrowed to 10px.
    ui->kitListtreeView->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar::vertical{width:10px; border:2px; border-radius:2px;}"));
    ui->kitListtreeView->setAnimated(true);
    ui->masterEffectComboBox->setMaxVisibleItems(10);

    // The groove is 2px high; the 12px handle with radius 6px is a circle, and its -5px vertical
    // margin lets it stand out 5px above and below the groove (2 + 5 + 5 = 12); the sub-page
    // paints the part left of the handle blue.
    const QString sliderStyle = QStringLiteral(
        "QSlider::groove:horizontal{height:2px; left:0px; right:0px; border:0px; border-radius:1px; "
        "background:rgb(255,255,255);}"
        "            "
        "QSlider::handle:horizontal{width:12px; background:rgb(222,233,244); border-radius:6px; margin:-5px 0px;}"
        "            "
        "QSlider::sub-page:horizontal{background:#4C85FB; border:0px; border-radius:1px;}");
    ui->waveHorizontalSlider2->setStyleSheet(sliderStyle);
    ui->volumeHorizontalSlider2->setStyleSheet(sliderStyle);
}

// Each input's group box accepts drops and sends its events to this window's eventFilter; the loop
// dereferences every group, so initPadWidgetPoint must have run.
void MainWindow1::setPadEventFilter()
{
    for (const strPadWidgetGroup& pad : padWidgetGroup) {
        pad.group->setAcceptDrops(true);
        pad.group->installEventFilter(this);
    }
}

void MainWindow1::initPadDisplayStyle()
{
    QFont font;
    font.setFamily(FontFamilyTxt);
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::white);

    // The lambda shares one font by reference: each call sets the size first, then the label takes
    // the font as it is at that moment.
    auto style = [&](QLabel* label, int points) {
        font.setPointSize(points);
        label->setFont(font);
        label->setPalette(palette);
        label->setAttribute(Qt::WA_TranslucentBackground);
    };
    for (int i = 0; i < PAD_NUM_MAX; ++i) {
        // Inputs below NORMAL_PAD_NUM get 14 points, the rest 11.
        const int points = i < NORMAL_PAD_NUM ? 14 : 11;
        style(padWidgetGroup[i].lableA, points);
        // Layer B labels of the last two entries are nullptr, so this bound must leave them out or
        // style would dereference null.
        if (i < EXTEND_INPUT_NUM)
            style(padWidgetGroup[i].lableB, points);
    }
}

// Sizes the left part from width wd. With flag 0 it takes two thirds, rounded down: wd 700 gives
// 700/3 = 233, then 466, and right_original_width is 700. With flag 1 or 2 it takes wd itself and
// the right width is wd/2*3: wd 466 gives 699. Any other flag changes nothing.
void MainWindow1::initDisplay(int wd, int flag)
{
    const int height = ui->topSectionWidget->height();
    if (flag == 0) {
        const int w = (wd / 3) * 2;
        ui->left_stackedSoundWidget->setFixedWidth(w);
        ui->left_top->setFixedSize(w, height);
        // paintEvent compares the wave group tree's width with original_width and, when they
        // differ, sets left_top to 4/25 of the splitter's width.
        original_width = w;
        if (kitChainUiFlag)
            original_kit_width = w;
        right_original_width = wd;
    } else if (flag == 1 || flag == 2) {
        ui->left_top->setFixedSize(wd, height);
        original_width = wd;
        if (kitChainUiFlag)
            original_kit_width = wd;
        right_original_width = (wd / 2) * 3;
    }
}
