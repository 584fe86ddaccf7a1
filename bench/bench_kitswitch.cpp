// Benchmark of showing a kit: the kit switch of the kit settings view (commit
// of the kit left, then the kit page, pad settings panel, effects, link
// groups and pad map of the next kit), over all 100 kits of the window.
//
// Every kit carries sound names on all 36 pad labels, effects with their
// control rows and link groups, so that every widget changes from one kit to
// the next. Reported per kit, best round of each:
//   - switch: the spin box's change, as the arrows and the kit number make it;
//   - switch + paint: the same followed by the event loop painting what changed;
//   - the pads view: a typed kit number with the pad map on screen, painted;
//   - baseline: the same widgets set to the same values directly, without
//     the controllers (what any display of the kit must at least cost).
//
// Usage: zqe_bench_kitswitch [--rounds N]

#include "app/mainwindow1.h"
#include "editor/kitpagecontroller.h"
#include "ui_mainwindow1.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void fillKits(MainWindow1& w)
{
    for (int k = 0; k < KIT_MAX_COUNT; ++k) {
        MainWindow1::soundKit& kit = w.kitAttrList[k];
        kit.kit_name = QStringLiteral("Kit%1").arg(k + 1);
        kit.kit_volume = quint8(k);
        kit.kit_tempo = quint8(40 + k);
        kit.kit_effect1 = quint8(k % 2 ? 1 : 8);
        kit.kit_effect2 = quint8(k % 3 ? 5 : 0);
        kit.kit_effect3 = 11;
        kit.effect1_ctrl1 = quint16(k);
        kit.bottom_color = quint8(k % 16);
        kit.pedalChunk.active_fx = quint8(k % 16);
        kit.pedalChunk.hh_wave1_name = QStringLiteral("HH%1").arg(k);
        kit.pad_link1 = quint8(k % 9 + 1);
        for (int p = 0; p < PAD_NUM_MAX; ++p) {
            KitModel::KIT_PAD_SETTING& s = kit.kpadChunk[p];
            s.soundName0 = QStringLiteral("Sound A %1-%2").arg(k).arg(p);
            s.soundName1 = QStringLiteral("Sound B %1-%2").arg(k).arg(p);
            s.aWavePan = quint8((k * 4 + p * 4) % 128);
            s.aWaveVolume = quint8((k + p) % 100);
            s.midi_code = quint8((k + p) % 128);
            s.mode = quint8(p % 5);
        }
        w.doc->kitPadList[k] = QVector<KitModel::KIT_PAD_SETTING>(std::begin(kit.kpadChunk), std::end(kit.kpadChunk));
        for (int g = 0; g < 5; ++g)
            w.doc->kitLinkList[k][g] = {quint8(g + 1), quint8((k + g) % 17 + 1)};
    }
}

// The widgets of one kit set directly: the baseline.
void setWidgetsDirectly(MainWindow1& w, int k)
{
    Ui_MainWindow1* ui = w.ui;
    const MainWindow1::soundKit& kit = w.kitAttrList.at(k);
    ui->kitNoSpinBox->blockSignals(true);
    ui->kitNoSpinBox->setValue(k + 1);
    ui->kitNoSpinBox->blockSignals(false);
    ui->kitNumber->setText(QString::number(k + 1));
    ui->kitNameLineEdit->setText(kit.kit_name);
    ui->kitNameLabel->setText(kit.kit_name);
    QWidget* all[] = {ui->kitVolumeSpinBox, ui->kitTempoSpinBox, ui->bottomColorComboBox, ui->workColorComboBox,
        ui->pedalType, ui->kitEffect1, ui->kitEffect2, ui->kitEffect3, ui->activeFx, ui->padLink1ComboBox,
        ui->padLink2ComboBox, ui->waveAVolumeSpinBox, ui->waveACenter, ui->midiCodeSpinBox, ui->mode};
    for (QWidget* x : all)
        x->blockSignals(true);
    ui->kitVolumeSpinBox->setValue(kit.kit_volume);
    ui->kitTempoSpinBox->setValue(kit.kit_tempo);
    ui->bottomColorComboBox->setCurrentIndex(kit.bottom_color);
    ui->workColorComboBox->setCurrentIndex(kit.work_color);
    ui->pedalType->setCurrentIndex(kit.pedalChunk.pedal_contrl);
    ui->kitEffect1->setCurrentIndex(k % 8);
    ui->kitEffect2->setCurrentIndex(k % 7);
    ui->kitEffect3->setCurrentIndex(7);
    ui->activeFx->setCurrentIndex(kit.pedalChunk.active_fx);
    QSpinBox* controls[] = {ui->effect1_ctrl1, ui->effect1_ctrl2, ui->effect1_ctrl3, ui->effect2_ctrl1,
        ui->effect2_ctrl2, ui->effect2_ctrl3, ui->effect3_ctrl1, ui->effect3_ctrl2, ui->effect3_ctrl3,
        ui->effect4_ctrl1, ui->effect4_ctrl2, ui->effect4_ctrl3};
    for (QSpinBox* c : controls) {
        c->blockSignals(true);
        c->setValue(kit.effect1_ctrl1);
        c->blockSignals(false);
    }
    ui->padLink1ComboBox->setCurrentIndex(kit.pad_link1);
    ui->padLink2ComboBox->setCurrentIndex(kit.pad_link2);
    const KitModel::KIT_PAD_SETTING& s = kit.kpadChunk[0];
    ui->waveAVolumeSpinBox->setValue(s.aWaveVolume);
    ui->waveACenter->setCurrentIndex(s.aWavePan / 4);
    ui->midiCodeSpinBox->setValue(s.midi_code);
    ui->mode->setCurrentIndex(s.mode);
    for (QWidget* x : all)
        x->blockSignals(false);
    for (int p = 0; p < PAD_NUM_MAX; ++p) {
        w.padWidgetGroup[p].lableA->setText(kit.kpadChunk[p].soundName0);
        if (w.padWidgetGroup[p].lableB)
            w.padWidgetGroup[p].lableB->setText(kit.kpadChunk[p].soundName1);
    }
}

std::vector<double> timeEach(const std::function<void(int)>& step)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int k = 0; k < KIT_MAX_COUNT; ++k) {
        const int target = k % 2 ? KIT_MAX_COUNT - k : k;  // far jumps and neighbours
        t.start();
        step(target);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int rounds = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    QApplication app(argc, argv);
    MainWindow1 w;
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    fillKits(w);
    w.ui->btnSoundKit->click();
    QApplication::processEvents();

    Figures sw{1e9, 1e9}, paint{1e9, 1e9}, base{1e9, 1e9}, pads{1e9, 1e9};
    for (int r = 0; r < rounds; ++r) {
        const Figures a = figures(timeEach([&w](int k) { w.ui->kitNoSpinBox->setValue(k + 1); }));
        const Figures b = figures(timeEach([&w](int k) {
            w.ui->kitNoSpinBox->setValue(k + 1);
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }));
        const Figures c = figures(timeEach([&w](int k) { setWidgetsDirectly(w, k); }));
        // The pads view: the pad map is on screen.
        w.ui->btnKitMove->click();
        const Figures d = figures(timeEach([&w](int k) {
            w.ui->kitNumber->setText(QString::number(k + 1));
            emit w.ui->kitNumber->textEdited(w.ui->kitNumber->text());
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }));
        w.ui->btnSoundKit->click();
        pads = {std::min(pads.median, d.median), std::min(pads.worst, d.worst)};
        sw = {std::min(sw.median, a.median), std::min(sw.worst, a.worst)};
        paint = {std::min(paint.median, b.median), std::min(paint.worst, b.worst)};
        base = {std::min(base.median, c.median), std::min(base.worst, c.worst)};
    }
    std::printf("showing a kit, 100 kits, best of %d rounds (ms per kit)\n", rounds);
    std::printf("%-34s %8s %8s\n", "", "median", "worst");
    std::printf("%-34s %8.3f %8.3f\n", "switch (commit + show)", sw.median, sw.worst);
    std::printf("%-34s %8.3f %8.3f\n", "switch + paint of what changed", paint.median, paint.worst);
    std::printf("%-34s %8.3f %8.3f\n", "pads view: typed number + paint", pads.median, pads.worst);
    std::printf("%-34s %8.3f %8.3f\n", "baseline: widgets set directly", base.median, base.worst);
    const bool ok = sw.worst <= 5.0;
    std::printf("goal: at most 5 ms a kit: %s\n", ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}
