// View switching between Preset Sounds, Kit Chain and Pad Settings, the menu
// actions, the manual and closing the window.
#include "app/mainwindow1.h"

#include "services/busyrun.h"
#include "services/dialogservice.h"
#include "app/language.h"
#include "editor/kitpagecontroller.h"
#include "model/kitedits.h"
#include "model/kitnamerule.h"
#include "model/kitnumber.h"
#include "model/unsavededits.h"
#include "platform/applicationquit.h"
#include "ui_mainwindow1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Looks of the three mode buttons: the pressed one grey, the others black.
struct ButtonSheets {
    const char* soundKit;
    const char* kitMove;
    const char* kitChain;
};

#if ZQE_FLAVOUR_MAC
const ButtonSheets PresetSoundsSheets = {
    "background-color: black; color:white; border:1px solid white;",
    "background-color: rgb(167, 167, 167); color:black; border:1px solid black;",
    "background-color: black; color:white; border:1px solid white;",
};
const ButtonSheets KitChainSheets = {
    "background-color: black; color:white;border:1px solid white;",
    "background-color: black; color:white;border:1px solid white;",
    "background-color: rgb(167, 167, 167); color:black;border:1px solid black;",
};
const ButtonSheets PadSettingsSheets = {
    "background-color: rgb(167, 167, 167); color:black;border:1px solid black;",
    "background-color: black; color:white;border:1px solid white;",
    "background-color: black; color:white;border:1px solid white;",
};
#else
const ButtonSheets PresetSoundsSheets = {
    "background-color: black; color:white; border:1px solid white;",
    "background-color: rgb(167, 167, 167); color:black; border:none;",
    "background-color: black; color:white; border:1px solid white;",
};
const ButtonSheets KitChainSheets = {
    "background-color: black;  color:white;border:1px solid white;",
    "background-color: black; color:white; border:1px solid white",
    "background-color: rgb(167, 167, 167);color:black; border: none; ",
};
const ButtonSheets PadSettingsSheets = {
    "background-color: rgb(167, 167, 167); color:black; border: none;",
    "background-color: black; color:white; border:1px solid white; ",
    "background-color: black; color:white; border:1px solid white;",
};
#endif

void applySheets(Ui_MainWindow1* ui, const ButtonSheets& sheets)
{
    ui->btnSoundKit->setStyleSheet(QString::fromLatin1(sheets.soundKit));
    ui->btnKitMove->setStyleSheet(QString::fromLatin1(sheets.kitMove));
    ui->btnKitChain->setStyleSheet(QString::fromLatin1(sheets.kitChain));
}

} // namespace

void MainWindow1::on_btnKitMove_clicked()
{
    stopPreviewConversion();
    ui->right_stackedWidgetPage1->setEnabled(true);

    if (dot == 2 && kitPage) {
        // Leaving Pad Settings: the view is committed into the kit it shows,
        // which the main page shows as well.
        kitPage->commitShown();
        dispPadList(kitAttrList, quint8(kitPage->shownKit() - 1));
    }

    kitChainUiFlag = false;
    ui->left_stackedWidget->setCurrentIndex(0);
    ui->midStackedWidget->setCurrentIndex(0);
    ui->rightTopStackedWidget->setCurrentIndex(0);
    ui->right_stackedWidget->setCurrentIndex(0);

    applySheets(ui, PresetSoundsSheets);
    ui->btnClear->show();
    ui->btnLoadFile->show();
    ui->btnSave->show();

    if (dot == 1) {
        // Leaving Kit Chain: the kit editor takes over the chains and names.
        emit sendKitChainInfo(kitChainList, kitChainNameList);
        if (!isUDiskFlag)
            emit sendUpdate(2, 0);
    }
    dot = 0;
}

void MainWindow1::on_btnKitChain_clicked()
{
    stopPreviewConversion();
    if (dot == 2 && kitPage) {
        // Leaving Pad Settings: the view is committed into the kit it shows,
        // which in USB device mode goes to the module (the kit chain view
        // shows no kit).
        kitPage->commitShown();
        if (!isUDiskFlag)
            emit sendUpdate(3, kitPage->shownKit());
    }

    kitChainUiFlag = true;
    ui->left_stackedWidget->setCurrentIndex(1);
    ui->midStackedWidget->setCurrentIndex(1);
    ui->rightTopStackedWidget->setCurrentIndex(1);
    ui->right_stackedWidget->setCurrentIndex(0);

    applySheets(ui, KitChainSheets);

    ui->right_stackedWidgetPage1->setEnabled(false);
    ui->totalWaveTreeView->clearSelection();
    updateKitChainNameList();

    dot = 1;
}

void MainWindow1::on_btnSoundKit_clicked()
{
    stopPreviewConversion();
#if ZQE_FLAVOUR_MAC
    // Finishes an edit of the kit name before the view changes.
    ui->kitNumber->setFocus();
#endif
    kitChainUiFlag = false;
    ui->right_stackedWidgetPage1->setEnabled(true);

    // An empty or out-of-range kit number names no kit: nothing is written.
    const int n = KitNumber::parse(ui->kitNumber->text());
    if (n >= 1) {
        storeKitNameOfField(n);
        updateKitNo(n);
    }

    ui->rightTopStackedWidget->setCurrentIndex(0);
    ui->left_stackedWidget->setCurrentIndex(2);
    ui->midStackedWidget->setCurrentIndex(2);
    ui->right_stackedWidget->setCurrentIndex(1);

    applySheets(ui, PadSettingsSheets);
    ui->btnClear->hide();
    ui->btnLoadFile->hide();
    ui->btnSave->show();

    if (!isUDiskFlag && n >= 1)
        emit sendUpdate(3, n);
    dot = 2;
}

void MainWindow1::storeKitNameOfField(int kitNumber)
{
    const int k = kitNumber - 1;
    if (k < 0 || k >= kitAttrList.size())
        return;
    const QString name = ui->kitNameLineEdit->text();
    // The field holding the kit's own name is no rename.
    bool changed = false;
    if (KitEdits::renameKit(*doc, k, name, &changed) != KitNameRule::Verdict::Ok)
        ui->kitNameLineEdit->setText(kitAttrList[k].kit_name);
    else if (changed)
        doc->notifyKitChanged(k);
}

void MainWindow1::on_actionGlobal_Setting_triggered()
{
    stopPreviewConversion();
    ui->stackedWidget->setCurrentIndex(1);
}

void MainWindow1::on_actionBack_to_main_interface_triggered()
{
    stopPreviewConversion();
    if (kitPage) {
        kitPage->commitShown();
        dispPadList(kitAttrList, quint8(kitPage->shownKit() - 1));
    }
    ui->stackedWidget->setCurrentIndex(0);
}

void MainWindow1::on_actionKit_Setiing_triggered()
{
    stopPreviewConversion();
    ui->stackedWidget->setCurrentIndex(1);
}

void MainWindow1::on_actionAbout_Tonvale_Editor_triggered()
{
    openHtmlFile();
}

QString MainWindow1::manualFileName(int language)
{
    if (language != 0)
        return QStringLiteral("ZELTOR QMX EDITOR_CH.htm");
#if ZQE_FLAVOUR_MAC
    return QStringLiteral("ZELTOR QMX EDITOR_EN.htm");
#else
    return QStringLiteral("ZELTOR QMX EDITOR_En.htm");
#endif
}

void MainWindow1::openHtmlFile()
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + manualFileName(cnOrEn);
    // Some desktops report success for a file that is not there; ask first.
    const bool opened = QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        DialogService::warning(this, tr("Error"), tr("The default browser failed to open it."), QMessageBox::Ok);
}

void MainWindow1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    const int w = ui->waveGroupTreeView->width();
    ui->waveGroupTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int p = (ui->splitter->width() / 25) * 4;
    if (w != original_width)
        ui->left_top->setFixedSize(p, ui->topSectionWidget->height());
}

void MainWindow1::closeEvent(QCloseEvent* event)
{
    if (BusyRun::active()) {
        // A save or an export runs on the stack below this handler: the
        // window must outlive it. It goes on (it writes and shows its
        // result as usual); the close is handled as any close once the run
        // has ended; a second one meanwhile joins it.
        event->ignore();
        if (!closeHeld) {
            closeHeld = true;
            BusyRun::later(this, [this] {
                closeHeld = false;
                close();
            });
        }
        return;
    }
    // A preview's conversion is not worth the wait: stopped first, with
    // nothing said, whatever the answer below.
    stopPreviewConversion();
    // The question of USB device mode; outside it (no module holds the
    // edits) asked when edits since the last open or save would be lost,
    // those still held by the shown pages included.
    if (isUDiskFlag)
        commitShownPages();
    const bool ask = !isUDiskFlag || (unsavedEdits && unsavedEdits->any());
    if (ask) {
        const int answer = DialogService::question(
            this, tr("Confirm"), tr("Quit?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    // The groups' last write, while the window can still say why it failed.
    finishSoundListWrites();
    if (isUDiskFlag) {
        ApplicationQuit::quit();
        event->accept();
        return;
    }
    // Both programs leave the module its change and order lists.
    leaveDeviceMode(false);
    ApplicationQuit::quit();
    event->accept();
}
