// The two appearance sets of the main page (Windows program) and the
// system's dark-mode setting; the macOS program's restyling on every palette
// change (the looks themselves are the tables of PaletteLook).
#include "app/appearance.h"

#include "app/mainwindow1.h"
#include "app/palettelook.h"
#include "editor/kitpagecontroller.h"
#include "editor/padpanelcontroller.h"
#include "platform/themequery.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QIcon>
#include <QStandardItemModel>

#if !ZQE_FLAVOUR_MAC

bool MainWindow1::isSystemDarkMode()
{
    return ThemeQuery::isDark(ThemeQuery::appsUseLightTheme());
}

void MainWindow1::checkTheme(bool mode)
{
    isDarkMode = mode;
    auto sheet = [mode](QWidget* w, const char* dark, const char* light) {
        w->setStyleSheet(QString::fromLatin1(mode ? dark : light));
    };
    auto icon = [mode](QAbstractButton* b, const char* dark, const char* light) {
        b->setIcon(QIcon(QString::fromLatin1(mode ? dark : light)));
    };

    sheet(ui->left_soundHHSet, "background-color: rgb(35, 35, 35); color: white; ",
        "background-color: rgb(236, 236, 236); color: black; ");
    sheet(ui->midStackedWidgetPad3, "background-color: rgb(35, 35, 35); color: white; ",
        "background-color: rgb(236, 236, 236); color: black; ");
    sheet(ui->rightHHSoundWidget, "background-color:rgb(35, 35, 35); color:white; ",
        "background-color: rgb(236, 236, 236); color:black; ");
    sheet(ui->waveGroup_widget, "background-color: rgb(35, 35, 35); color:white;",
        "background-color: rgb(236, 236, 236); color:black;");
    sheet(ui->waveGroupTreeView, "background-color: rgb(25, 25, 25); color:white;",
        "background-color: rgb(236, 236, 236);color:black;");
    sheet(ui->widget_7, "background-color: rgb(35, 35, 35); color:white;",
        "background-color: rgb(236, 236, 236);color:black;");
    icon(ui->addWaveGroup, ":/images/createSound2.png", ":/images/createSound1.png");
    icon(ui->addWaveFile, ":/images/waveImport2.png", ":/images/waveImport1.png");
    icon(ui->delWaveGroup, ":/images/del2.png", ":/images/del.png");
    sheet(ui->addWaveGroup, "border:none; color:white; QToolTip{background-color: white; color: black;}",
        "border:none; QToolTip{ background-color: rgb(236, 236, 236); color: black;}");
    sheet(ui->addWaveFile, "border:none; color:white; QToolTip{ background-color: white; color: black;}",
        "border:none; QToolTip{background-color: rgb(236, 236, 236); color: black;}");
    sheet(ui->delWaveGroup, "border:none; color:white; QToolTip{ background-color: white; color: black;}",
        "border:none; QToolTip{ background-color: rgb(236, 236, 236); color: black;}");
    sheet(ui->label, "background-color: rgb(35, 35, 35); color:white; ",
        "background-color: rgb(236, 236, 236); color:black; ");
    sheet(ui->kitListtreeView,
        " background-color: rgb(25, 25, 25); color:white; QHeadView{background-color: rgb(25, 25, 25); }",
        "background-color: rgb(236, 236, 236); color:black;");
    sheet(ui->widget_8, "background-color: rgb(35, 35, 35); color:white;",
        "background-color: rgb(236, 236, 236); color:black;");
    icon(ui->moveUpKit, ":/images/kitUp2.png", ":/images/kitUp1.png");
    icon(ui->moveDownKit, ":/images/kitDown2.png", ":/images/kitDown1.png");
    sheet(ui->label_3, "background-color: rgb(35, 35, 35); color:white;",
        "background-color: rgb(236, 236, 236); color:black;");
    sheet(ui->soundListTreeView, "background-color: rgb(25, 25, 25);color:white;",
        "background-color: rgb(236, 236, 236);color:black;");
    for (QWidget* w : {static_cast<QWidget*>(ui->bottomColorComboBox), static_cast<QWidget*>(ui->label_130),
             static_cast<QWidget*>(ui->workColorComboBox), static_cast<QWidget*>(ui->label_132),
             static_cast<QWidget*>(ui->pedalType), static_cast<QWidget*>(ui->pedalWidget),
             static_cast<QWidget*>(ui->groupBox_7), static_cast<QWidget*>(ui->padGroupBox),
             static_cast<QWidget*>(ui->widget_11), static_cast<QWidget*>(ui->widget_12)})
        sheet(w, "color:white;", "color:black;");
    icon(ui->btnClearHHWave, ":/images/clear2.png", ":/images/clear1.png");
    sheet(ui->rightWaveWidget,
        "background-color:rgb(35, 35, 35); color:white;border:none;border-left: 1px solid grey;border-bottom: 1px "
        "solid grey;",
        "background-color: rgb(236, 236, 236); color:black;border:none;border-left: 1px solid grey;border-bottom: "
        "1px solid grey;");
    sheet(ui->orderWidget, "background-color:rgb(35, 35, 35); color:white;",
        "background-color: rgb(236, 236, 236); color:black;  border:none; border-left: 1px solid grey;");
    sheet(ui->totalWaveTreeView,
        "TotalTreeView::item:selected{background-color: skyblue;}; "
        "TotalTreeView{background-color:rgb(25, 25, 25);color:white;border:1px solid black;outline:none;} ",
        "TotalTreeView::item:selected{background-color: skyblue;}; "
        "TotalTreeView{background-color: rgb(236, 236, 236); color:black;border:1px solid black;outline:none;} ");
    sheet(ui->totalWaveTreeView->header(), "background-color: rgb(25, 25, 25); color:white;",
        "::section{background-color: #f0f0f0;color:black;}");
    sheet(ui->rightWaveAdd, "background-color:rgb(35, 35, 35); color:white;",
        "background-color: rgb(236, 236, 236); color:black;");
    sheet(ui->rightwaveListIO,
        "background-color:rgb(35, 35, 35); color:white; font: 13pt 'PingFang SC'; border:none; border-left: 1px "
        "solid grey; border-top:1px solid grey;",
        "background-color: rgb(236, 236, 236); color:black; font: 13pt 'PingFang SC'; border:none; border-left: "
        "1px solid grey; border-top:1px solid grey;");
    sheet(ui->groupBox_5, "background-color:rgb(35, 35, 35); color:white;",
        "background-color: rgb(236, 236, 236); color:black;");
    icon(ui->tbtAddWave, ":/images/waveImport2.png", ":/images/waveImport1.png");
    icon(ui->tbtDel, ":/images/del2.png", ":/images/del.png");
    icon(ui->btnExportRightWave, ":/images/export_wave2.png", ":/images/export_wave.png");
    icon(ui->btnImportRightWave, ":/images/import_wave2.png", ":/images/import_wave.png");

    // Icons of the sounds of the local sound library and lock icons of the
    // sound list; a new icon is no edit of the item.
    if (PaletteLook::refreshSoundIcons(soundListItemModel, QIcon(Appearance::soundIcon(mode))) > 0)
        ui->waveGroupTreeView->viewport()->update();
    if (PaletteLook::refreshLockIcons(totalListItemModel, waveLoadKitAttrList, QIcon(Appearance::lockIcon(mode))) > 0)
        ui->totalWaveTreeView->viewport()->update();

    sheet(ui->left_soundHHSet, "background-color:rgb(35, 35, 35); color: white; border-right:1px solid grey;",
        "background-color: rgb(236, 236, 236); color: black;border-right:1px solid grey;");
    sheet(ui->label_3, "color:white; border: none; border-right:1px solid grey;",
        "color:black; border: none; border-right:1px solid grey;");
    sheet(ui->soundListTreeView,
        "QTreeView::item:selected { background-color: skyblue;  }; QTreeView{color:white;border-right:1px solid "
        "grey; };",
        "QTreeView::item:selected { background-color: skyblue;  }; QTreeView{color:black;border-right:1px solid "
        "grey; };");
    sheet(ui->midStackedWidgetPad3, "background-color:rgb(35, 35, 35); color: white;",
        "background-color: rgb(236, 236, 236); color: black;");
    for (QWidget* w : {static_cast<QWidget*>(ui->hhLayer1SpinBox), static_cast<QWidget*>(ui->hhLayer2SpinBox),
             static_cast<QWidget*>(ui->hhLayer3SpinBox), static_cast<QWidget*>(ui->midiCodeSpinBox),
             static_cast<QWidget*>(ui->waveAVolumeSpinBox), static_cast<QWidget*>(ui->waveBVolumeSpinBox),
             static_cast<QWidget*>(ui->waveAPitch), static_cast<QWidget*>(ui->waveBPitch)})
        sheet(w, "border:1px solid black; border-bottom:none;", "border: none; border-bottom:1px solid grey;");
    sheet(ui->rightHHSoundWidget, "background-color:rgb(35, 35, 35); color: white;",
        "background-color: rgb(236, 236, 236); color: black;");
    sheet(ui->kitVolumeSpinBox, "border:1px solid black; border-bottom:none;",
        "border: none; border-bottom:1px solid grey;");
    sheet(ui->kitTempoSpinBox, "border:1px solid black; border-bottom:none;",
        "border: none; border-bottom:1px solid grey;");
}

#else

void MainWindow1::updateUI()
{
    isDarkMode = PaletteLook::isDark(QApplication::style()->standardPalette());
    const bool dark = isDarkMode;

    // A widget that already has its sheet is left alone: a new sheet, even
    // the same one, re-polishes the widget's whole subtree.
    for (const PaletteLook::Row& row : PaletteLook::styleSheets()) {
        QWidget* w = findChild<QWidget*>(row.object);
        const QString sheet = row.value(dark);
        if (w && w->styleSheet() != sheet)
            w->setStyleSheet(sheet);
    }
    for (const QString& name : PaletteLook::logoLabels()) {
        if (QLabel* logo = findChild<QLabel*>(name)) {
            logo->setAlignment(Qt::AlignHCenter);
            logo->setScaledContents(true);
        }
    }
    // The form gives the buttons the light icons; pictures are decoded only
    // when the look of the icons changes.
    if (buttonIconsDark != dark) {
        for (const PaletteLook::Row& row : PaletteLook::buttonIcons()) {
            if (QAbstractButton* b = findChild<QAbstractButton*>(row.object))
                b->setIcon(QIcon(row.value(dark)));
        }
        buttonIconsDark = dark;
    }

    // The item icons; the models do not exist yet during construction. A
    // new icon is no edit of the item: no name changes, no message.
    if (PaletteLook::refreshSoundIcons(soundListItemModel, QIcon(Appearance::soundIcon(dark))) > 0)
        ui->waveGroupTreeView->viewport()->update();
    if (PaletteLook::refreshLockIcons(totalListItemModel, waveLoadKitAttrList, QIcon(Appearance::lockIcon(dark))) > 0)
        ui->totalWaveTreeView->viewport()->update();
    // Rows the lists make from now on take the icons of this look.
    if (soundListPage)
        soundListPage->setLockIcon(QIcon(Appearance::lockIcon(dark)));
    if (soundGroups)
        soundGroups->setSoundIcon(QIcon(Appearance::soundIcon(dark)));

    // The pad panel's selectors take the look's sheets from now on.
    if (kitPage) {
        kitPage->padPanel().setStateSheets(
            PaletteLook::padSelectorDisabledSheet(dark), PaletteLook::padSelectorEnabledSheet(dark));
    }
}

#endif
