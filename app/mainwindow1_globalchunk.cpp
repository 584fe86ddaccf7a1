// The global chunk of a saved BIN or global INI, built from the global
// settings: the window's records and the global page's value texts.
#include "app/mainwindow1.h"

#include "model/soundorder.h"
#include "ui_mainwindow1.h"

void MainWindow1::setGlobalFileChunk()
{
    NEW_FILE_GLOBAL_CHUNK& g = cf.new_globalChunk;

    // Master effects.
    g.editing_effect = curEditEffect;
    g.effect_off = curEffectOFF;
    for (int i = 0; i < KitModel::MASTER_EFFECT_COUNT; ++i) {
        g.effect[i].param1 = meffChunk1[i].param1;
        g.effect[i].param2 = meffChunk1[i].param2;
        g.effect[i].param3 = meffChunk1[i].param3;
        g.effect[i].no = meffChunk1[i].no;
    }

    // Metronome sound: its number on the page, its positions from the
    // metronome records.
    ui->clickSoundNoSpinBox->setRange(1, KitModel::CLICK_WAVE_COUNT);
    if (clickFlag) {
        const int n = ui->clickSoundNoSpinBox->value() - 1;
        clckChunk.clickSoundNo = quint8(n);
        // Sounds that share one file may have been gathered into one record.
        const QVector<int> records = KitModel::metronomeRecords(clickList, clickSetList.size());
        const int r = n < records.size() ? records.at(n) : n;
        if (r >= 0 && r < clickSetList.size()) {
            clckChunk.click_startCluster = clickSetList.at(r).start_cluster;
            clckChunk.click_waveLength = clickSetList.at(r).wave_length;
        }
    } else {
        clckChunk.clickSoundNo = 0;
        clckChunk.click_startCluster = 0;
        clckChunk.click_waveLength = 0;
    }

    // Metronome, audio, MIDI and display values from the page's texts.
    KitModel::GlobalPageTexts page;
    page.clickInterval = ui->clickInterval->text();
    page.clickPan = ui->clickPan->text();
    page.clickVolume = ui->clickVolume->text();
    page.clickOutput = ui->clickOutput->text();
    page.audioVolume = ui->audioVolume->text();
    page.btAudioVolume = ui->btAudioVolume->text();
    page.systanGain = ui->systanGain->text();
    page.audioOutput = ui->audioOutput->text();
    page.globalCH = ui->globalCH->text();
    page.midiExtCtrl = ui->midiExtCtrl->text();
    page.midiSync = ui->midiSync->text();
    page.softThru = ui->softThru->text();
    page.pcSw = ui->pcSwLabel->text();
    page.ccSw = ui->ccSwLabel->text();
    page.fxCtrl1CC = ui->fxCtrl1CCLabel->text();
    page.fxCtrl2CC = ui->fxCtrl2CCLabel->text();
    page.lcdContrast = ui->lcdContrast->text();
    page.tempoIndicate = ui->tempoIndicateLabel->text();
    page.ledType = ui->ledTypeComboBox->currentText();
    page.ledLogoIndex = ui->ledLogoComboBox->currentIndex();
    KitModel::readGlobalPage(page, clckChunk, audoChunk, midiChunk, lcedChunk);
    KitModel::copyGlobalRecords(g, clckChunk, audoChunk, midiChunk, lcedChunk);

    // Kit chains.
    KitModel::copyKitChains(g.kc, kitChainList);

    // Trigger attributes of the inputs.
    for (int i = 0; i < padTrigList1.size() && i < PAD_NUM_MAX; ++i) {
        const M_PAD_FS_TRIG_ATTR& t = padTrigList1.at(i);
        g.pfta[i].type = t.type;
        g.pfta[i].sensivity = t.sensivity;
        g.pfta[i].curve = t.curve;
        g.pfta[i].mask_time = t.mask_time;
        g.pfta[i].retrig_level = t.retrig_level;
        g.pfta[i].anti_cross = t.anti_cross;
        g.pfta[i].rim_gain = t.rim_gain;
        g.pfta[i].dynamic_range = t.dynamic_range;
    }

    // Recording and loop.
    g.rec_level = curRecLevel;
    g.auto_state = curAutoState;
    g.loop_click = curLoopClick;
    g.loop_qtz = curLoopQtz;
    g.loop_meas = curLoopMeas;
    g.loop_meas_index = curLoopMeasIndex;
    g.rec_pad = curRecPad;
    g.reserved[0] = 0;
    g.reserved[1] = 0;
}
