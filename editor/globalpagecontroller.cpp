/*
 * Sets the global page's labels and selectors and the document's global defaults, and shows one
 * entry at a time of the trigger-attribute and master-effect lists. initialise writes matching
 * start values into the document and the labels, adds default trigger attributes to the list of
 * the layout in use, shows input 0 and notifies listeners. showInput and showMasterEffect,
 * connected to the two selectors by connectWidgets, format one document entry into label texts.
 * showLoaded applies a file load's optional texts, and pageTexts reads the labels back, since the
 * labels hold these values for the chunk builder.
 */
#include "editor/globalpagecontroller.h"

#include "model/globalpage.h"
#include "model/kitdocument.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// An empty text keeps the label's previous text, so an attribute without a formatted text still
// shows what the last input showed.
void setIfAny(QLabel* label, const QString& text)
{
    if (!text.isEmpty())
        label->setText(text);
}

} // namespace

GlobalPageController::GlobalPageController(KitDocument& document, const GlobalPageWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , w(widgets)
{
}

void GlobalPageController::connectWidgets()
{
    connect(w.input, qOverload<int>(&QComboBox::currentIndexChanged), this, &GlobalPageController::showInput);
    connect(w.masterEffect, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &GlobalPageController::showMasterEffect);
}

void GlobalPageController::initialise()
{
    w.version->setText(QStringLiteral("1.01"));
    doc.curEditEffect = 0;
    doc.curEffectOFF = 0;
    w.editEffect->setText(QStringLiteral("0"));
    w.effectOff->setText(QStringLiteral("0"));
    // Every master-effect slot gets zero parameters and the number GlobalPage::ABSENT.
    for (KitModel::M_NEW_MASTER_EFFECT& slot : doc.meffChunk1) {
        slot.param1 = slot.param2 = slot.param3 = 0;
        slot.no = GlobalPage::ABSENT;
    }

    // Each document value gets a matching label text; for example curAutoState 1 is shown as "ON".
    doc.curRecLevel = 60;
    doc.curAutoState = 1;
    doc.curLoopClick = 1;
    doc.curLoopQtz = 1;
    doc.curLoopMeas = 1;
    doc.curLoopMeasIndex = 0;
    doc.curRecPad = 0;
    w.recLevel->setText(QStringLiteral("60"));
    w.autoState->setText(QStringLiteral("ON"));
    w.loopClick->setText(QStringLiteral("1"));
    w.loopQtz->setText(QStringLiteral("1"));
    w.loopMeas->setText(QStringLiteral("1"));
    w.loopMeasIndex->setText(QStringLiteral("0"));
    w.recPad->setText(QStringLiteral("0"));

    {
        // Blocked so no receiver of the spin box reacts to its start range and value.
        const QSignalBlocker block(w.clickSoundNo);
        w.clickSoundNo->setRange(1, KitModel::CLICK_WAVE_COUNT);
        w.clickSoundNo->setValue(1);
    }
    // Names click sound 1 only when the click list has entries; otherwise the label keeps its
    // text.
    if (!doc.clickList.isEmpty())
        w.clickName->setText(doc.clickList.first().name);

    const KitModel::GlobalPageTexts t = GlobalPage::startTexts();
    w.clickInterval->setText(t.clickInterval);
    w.clickPan->setText(t.clickPan);
    w.clickOutput->setText(t.clickOutput);
    w.clickVolume->setText(t.clickVolume);
    w.audioVolume->setText(t.audioVolume);
    w.btAudioVolume->setText(t.btAudioVolume);
    w.systanGain->setText(t.systanGain);
    w.audioOutput->setText(t.audioOutput);
    w.globalCH->setText(t.globalCH);
    w.midiExtCtrl->setText(t.midiExtCtrl);
    w.midiSync->setText(t.midiSync);
    w.softThru->setText(t.softThru);
    w.pcSw->setText(t.pcSw);
    w.ccSw->setText(t.ccSw);
    w.fxCtrl1CC->setText(t.fxCtrl1CC);
    w.fxCtrl2CC->setText(t.fxCtrl2CC);
    w.lcdContrast->setText(t.lcdContrast);
    w.ledType->setCurrentIndex(1);
    w.ledLogo->setCurrentText(QCoreApplication::translate("MainWindow1", "ColorFul"));
    // The item chosen by text is replaced by the start texts' index.
    w.ledLogo->setCurrentIndex(t.ledLogoIndex);
    w.tempoIndicate->setText(t.tempoIndicate);

    // The trigger attributes of the layout in use.
    if (doc.globalSize >= GlobalPage::CURRENT_GLOBAL_SIZE)
        doc.padTrigList1 += GlobalPage::defaultTrigAttrs();
    else
        doc.padTrigList += GlobalPage::defaultOldTrigAttrs();
    // Input 0 is read from whichever list globalSize selects, after the defaults were added to it.
    showInput(0);
    doc.notifyGlobalChanged();
}

void GlobalPageController::showInput(int index)
{
    GlobalPage::TrigAttrTexts t;
    // A globalSize of at least CURRENT_GLOBAL_SIZE uses padTrigList1; a smaller one uses
    // padTrigList. An index outside the chosen list changes nothing.
    if (doc.globalSize >= GlobalPage::CURRENT_GLOBAL_SIZE) {
        if (index < 0 || index >= doc.padTrigList1.size())
            return;
        t = GlobalPage::trigAttrTexts(doc.padTrigList1.at(index));
    } else {
        if (index < 0 || index >= doc.padTrigList.size())
            return;
        t = GlobalPage::trigAttrTexts(doc.padTrigList.at(index));
    }
    setIfAny(w.type, t.type);
    setIfAny(w.sensivity, t.sensivity);
    setIfAny(w.curve, t.curve);
    setIfAny(w.maskTime, t.maskTime);
    setIfAny(w.retrigLevel, t.retrigLevel);
    setIfAny(w.antiCross, t.antiCross);
    setIfAny(w.threshold, t.threshold);
    setIfAny(w.dynamicRange, t.dynamicRange);
}

void GlobalPageController::showMasterEffect(int index)
{
    if (index < 0 || index >= KitModel::MASTER_EFFECT_COUNT)
        return;
    // meffChunk1 is indexed directly, which the range check above keeps in bounds.
    const GlobalPage::MasterEffectTexts t = GlobalPage::masterEffectTexts(doc.meffChunk1[index]);
    for (int i = 0; i < 3; ++i)
        w.effectCtrl[i]->setText(t.ctrl[i]);
    w.effectNo->setText(t.no);
}

void GlobalPageController::showLoaded(const GlobalLoad::Texts& t)
{
    // A missing text, or a label the widget set left null, leaves that widget as it is.
    auto set = [](QLabel* label, const std::optional<QString>& text) {
        if (label && text)
            label->setText(*text);
    };
    set(w.version, t.version);
    set(w.editEffect, t.editEffect);
    set(w.effectOff, t.effectOff);
    if (t.clickSoundNo) {
        // Blocked so the spin box's receivers do not react to the loaded number.
        const QSignalBlocker block(w.clickSoundNo);
        w.clickSoundNo->setValue(*t.clickSoundNo);
    }
    set(w.clickName, t.clickName);
    set(w.clickInterval, t.clickInterval);
    set(w.clickPan, t.clickPan);
    set(w.clickVolume, t.clickVolume);
    set(w.clickOutput, t.clickOutput);
    set(w.audioVolume, t.audioVolume);
    set(w.btAudioVolume, t.btAudioVolume);
    set(w.systanGain, t.systanGain);
    set(w.audioOutput, t.audioOutput);
    set(w.globalCH, t.globalCH);
    set(w.midiExtCtrl, t.midiExtCtrl);
    set(w.midiSync, t.midiSync);
    set(w.softThru, t.softThru);
    set(w.pcSw, t.pcSw);
    set(w.ccSw, t.ccSw);
    set(w.fxCtrl1CC, t.fxCtrl1CC);
    set(w.fxCtrl2CC, t.fxCtrl2CC);
    set(w.lcdContrast, t.lcdContrast);
    // Taken only when the box has an item with that text.
    if (t.ledType && w.ledType->findText(*t.ledType) >= 0)
        w.ledType->setCurrentText(*t.ledType);
    // A logo the box has no item for leaves the box as it is.
    if (t.ledLogoIndex && *t.ledLogoIndex >= 0 && *t.ledLogoIndex < w.ledLogo->count())
        w.ledLogo->setCurrentIndex(*t.ledLogoIndex);
    set(w.tempoIndicate, t.tempoIndicate);
    set(w.recLevel, t.recLevel);
    set(w.autoState, t.autoState);
    set(w.loopClick, t.loopClick);
    set(w.loopQtz, t.loopQtz);
    set(w.loopMeas, t.loopMeas);
    set(w.loopMeasIndex, t.loopMeasIndex);
    set(w.recPad, t.recPad);

    // Otherwise slot 0 is formatted from meffChunk1, so the page shows what the document now holds
    // rather than texts from the load.
    if (t.masterEffectName || t.clearEffectControls) {
        // The old layout: the master effect's name and no control values.
        set(w.effectNo, t.masterEffectName);
        for (QLabel* label : w.effectCtrl)
            label->clear();
    } else {
        showMasterEffect(0);
    }
    // Input 0 comes from the list of the layout the load left in globalSize.
    showInput(0);
    doc.notifyGlobalChanged();
}

KitModel::GlobalPageTexts GlobalPageController::pageTexts() const
{
    // The LED type is read as the selector's text and the logo as its index, the forms in which
    // initialise and showLoaded set them.
    KitModel::GlobalPageTexts t;
    t.clickInterval = w.clickInterval->text();
    t.clickPan = w.clickPan->text();
    t.clickVolume = w.clickVolume->text();
    t.clickOutput = w.clickOutput->text();
    t.audioVolume = w.audioVolume->text();
    t.btAudioVolume = w.btAudioVolume->text();
    t.systanGain = w.systanGain->text();
    t.audioOutput = w.audioOutput->text();
    t.globalCH = w.globalCH->text();
    t.midiExtCtrl = w.midiExtCtrl->text();
    t.midiSync = w.midiSync->text();
    t.softThru = w.softThru->text();
    t.pcSw = w.pcSw->text();
    t.ccSw = w.ccSw->text();
    t.fxCtrl1CC = w.fxCtrl1CC->text();
    t.fxCtrl2CC = w.fxCtrl2CC->text();
    t.lcdContrast = w.lcdContrast->text();
    t.tempoIndicate = w.tempoIndicate->text();
    t.ledType = w.ledType->currentText();
    t.ledLogoIndex = w.ledLogo->currentIndex();
    return t;
}
