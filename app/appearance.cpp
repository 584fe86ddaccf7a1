// The two appearance sets of the main page (Windows program) and the
// system's dark-mode setting.
#include "app/appearance.h"

#include "app/mainwindow1.h"
#include "platform/themequery.h"
#include "ui_mainwindow1.h"

#include <QHeaderView>
#include <QIcon>
#include <QStandardItemModel>

namespace Appearance {

QString soundIcon(bool dark)
{
    return dark ? QStringLiteral(":/images/song16x16.png") : QStringLiteral(":/images/song16x16_2.png");
}

QString lockIcon(bool dark)
{
    return dark ? QStringLiteral(":/images/lock2.png") : QStringLiteral(":/images/lock.png");
}

quint16 listEntryNumber(const QString& text)
{
    return quint16(text.toUInt() & 0xFFFFu);
}

} // namespace Appearance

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

    // Icons of the sounds of the local sound library.
    if (soundListItemModel) {
        const int rows = soundListItemModel->rowCount(QModelIndex());
        const QIcon song(Appearance::soundIcon(mode));
        for (int r = 0; r < rows; ++r) {
            QStandardItem* group = soundListItemModel->item(r, 0);
            if (!group)
                continue;
            for (int c = 0; c < group->rowCount(); ++c) {
                if (QStandardItem* sound = group->child(c, 0))
                    sound->setIcon(song);
            }
        }
        if (rows > 0)
            emit soundListItemModel->dataChanged(
                soundListItemModel->index(0, 0), soundListItemModel->index(rows - 1, 0), {Qt::DecorationRole});
    }

    // Lock icons of the sound list.
    if (totalListItemModel) {
        const QIcon lock(Appearance::lockIcon(mode));
        if (QStandardItem* root = totalListItemModel->item(0, 0)) {
            for (int c = 0; c < root->rowCount(); ++c) {
                QStandardItem* entry = root->child(c, 0);
                if (!entry)
                    continue;
                const quint16 n = Appearance::listEntryNumber(entry->text());
                for (const SOUND_INDEX& s : qAsConst(waveLoadKitAttrList)) {
                    if (s.wave_No != n)
                        continue;
                    if (s.wave_lock == 0)
                        entry->setIcon(lock);
                    break;
                }
            }
        }
        const int rows = totalListItemModel->rowCount();
        if (rows > 0)
            emit totalListItemModel->dataChanged(
                totalListItemModel->index(0, 0), totalListItemModel->index(rows - 1, 0), {Qt::DecorationRole});
    }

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

#endif
