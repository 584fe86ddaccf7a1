#pragma once
// The global page: its start state, the trigger attributes of the chosen
// input and the chosen master-effect slot. The page keeps the metronome,
// audio, MIDI and display values as label texts; pageTexts() reads them back
// for the global chunk builder.

#include "model/globalload.h"
#include "model/globalsettings.h"

#include <QObject>

class KitDocument;
class QComboBox;
class QLabel;
class QSpinBox;

struct GlobalPageWidgets {
    QLabel* version = nullptr;
    QLabel* editEffect = nullptr;   // labEditEffect
    QLabel* effectOff = nullptr;    // labEffectOFF
    QComboBox* masterEffect = nullptr;
    QLabel* effectNo = nullptr;     // effectType, caption "Effect No:"
    QLabel* effectCtrl[3] = {};
    QComboBox* input = nullptr;     // globalPadComboBox
    QLabel* type = nullptr;         // labType
    QLabel* sensivity = nullptr;    // labSensivity
    QLabel* curve = nullptr;        // curveLabel
    QLabel* maskTime = nullptr;     // maskTimeLabel
    QLabel* retrigLevel = nullptr;  // labRetrigLevel
    QLabel* antiCross = nullptr;    // antiCrossLabel
    QLabel* threshold = nullptr;    // thresholdLabel
    QLabel* dynamicRange = nullptr; // labDynamicRange
    QLabel* recLevel = nullptr;
    QLabel* autoState = nullptr;
    QLabel* loopClick = nullptr;
    QLabel* loopQtz = nullptr;
    QLabel* loopMeas = nullptr;
    QLabel* loopMeasIndex = nullptr;
    QLabel* recPad = nullptr;
    QSpinBox* clickSoundNo = nullptr;
    QLabel* clickName = nullptr;
    QLabel* clickInterval = nullptr;
    QLabel* clickPan = nullptr;
    QLabel* clickVolume = nullptr;
    QLabel* clickOutput = nullptr;
    QLabel* audioVolume = nullptr;
    QLabel* btAudioVolume = nullptr;
    QLabel* systanGain = nullptr;
    QLabel* audioOutput = nullptr;
    QLabel* globalCH = nullptr;
    QLabel* midiExtCtrl = nullptr;
    QLabel* midiSync = nullptr;
    QLabel* softThru = nullptr;
    QLabel* pcSw = nullptr;
    QLabel* ccSw = nullptr;
    QLabel* fxCtrl1CC = nullptr;
    QLabel* fxCtrl2CC = nullptr;
    QLabel* lcdContrast = nullptr;
    QComboBox* ledType = nullptr;
    QComboBox* ledLogo = nullptr;
    QLabel* tempoIndicate = nullptr;
};

class GlobalPageController : public QObject {
    Q_OBJECT

public:
    GlobalPageController(KitDocument& document, const GlobalPageWidgets& widgets, QObject* parent = nullptr);

    // The page's start state and the document's default global values:
    // master effects, recording and loop values, trigger attributes of the
    // 19 inputs; input 1 is shown.
    void initialise();

    // Shows the trigger attributes of input index (0 to 18) from the list of
    // the layout in use; nothing for another index.
    void showInput(int index);
    // Shows master-effect slot index (0 to 63); nothing for another index.
    void showMasterEffect(int index);

    // After a file's global settings reached the document: the texts of the
    // load (an absent one leaves its widget as it is), then master-effect
    // slot 1 and input PAD1 of the layout in use. The selectors keep their
    // current entries.
    void showLoaded(const GlobalLoad::Texts& texts);

    // The value texts as the page shows them, for the global chunk builder.
    KitModel::GlobalPageTexts pageTexts() const;

    // See PadPanelController::connectWidgets.
    void connectWidgets();

private:
    KitDocument& doc;
    GlobalPageWidgets w;
};
