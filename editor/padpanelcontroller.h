#pragma once
// The pad settings panel of the kit settings view: shows one of the 19 inputs
// of the current kit and commits the panel back into it.
//
// A commit writes only what the user changed on the panel since the pad was
// shown: a stored value that its widget cannot show (a pan between two
// items, a mode the list does not offer, a velocity above the box's range)
// stays as stored. Every commit also writes the fixed fields of a pad: its
// input number, pitch cents 50 and zero start clusters and lengths; those
// alone are no edit: the document hears of a commit only when it changed
// one of the pad's values.

#include <QObject>
#include <QString>

class KitDocument;
class KitSelection;
class QComboBox;
class QLabel;
class QSpinBox;

struct PadPanelWidgets {
    QComboBox* padNo = nullptr;        // "PAD1" ... "FS2"
    QSpinBox* midiCode = nullptr;
    QComboBox* midiChannel = nullptr;  // "1" ... "16", "Global CH"
    QLabel* midiGate = nullptr;
    QLabel* extCtrl = nullptr;
    QLabel* padOutput = nullptr;
    QLabel* tempoSync = nullptr;
    QLabel* waveAName = nullptr;
    QLabel* waveBName = nullptr;
    QSpinBox* waveAVolume = nullptr;
    QSpinBox* waveBVolume = nullptr;
    QComboBox* waveAPan = nullptr;
    QComboBox* waveBPan = nullptr;
    QSpinBox* waveAPitch = nullptr;
    QSpinBox* waveBPitch = nullptr;
    QComboBox* waveADecay = nullptr;
    QComboBox* waveBDecay = nullptr;
    QComboBox* muteGroup = nullptr;
    QComboBox* mode = nullptr;
    QComboBox* loop = nullptr;
    QComboBox* trigType = nullptr;
    QSpinBox* velocity = nullptr;
    QComboBox* dynamic = nullptr;
    QComboBox* polyMono = nullptr;
};

class PadPanelController : public QObject {
    Q_OBJECT

public:
    PadPanelController(KitDocument& document, const KitSelection& selection, const PadPanelWidgets& widgets,
        QObject* parent = nullptr);

    // Style sheets of the loop, trigger type and velocity boxes while
    // disabled and enabled.
    void setStateSheets(const QString& disabled, const QString& enabled);

    // The panel's start state: pad 0 of kit 1 with the values of a new kit.
    void initialise();

    // The user chose pad index in the selector: the panel is committed into
    // the pad it showed, then pad index is shown.
    void padChosen(int index);
    // Shows pad index of the current kit without committing the panel.
    void showPad(int index);
    // The sound names of the pad shown again from the document, when it is a
    // pad of kit index (the document changed its sounds); nothing else moves.
    void showSoundNames(int kitIndex);
    // Commits the panel into the pad it shows (nothing when it shows none).
    void commit();
    // The user chose a position of the mode list.
    void modeChosen(int position);

    // The pad shown, 0 to 18.
    int currentPad() const { return shownPad; }
    // Whether the mode list is the foot switches' two-item list.
    bool footSwitchList() const { return footSwitch; }

    // Connects the widgets' change signals to the handlers above. The window
    // does not call this: its form connects the same signals by name to
    // slots that forward here.
    void connectWidgets();

signals:
    // A commit changed the record of pad pad of kit kitIndex.
    void padCommitted(int kitIndex, int pad);

private:
    struct Shown {
        int padNo = -1;
        int midiCode = 0;
        int midiChannel = -1;
        QString midiGate, extCtrl, padOutput, tempoSync;
        int aVolume = 0, bVolume = 0;
        int aPan = -1, bPan = -1;
        int aPitch = 0, bPitch = 0;
        int aDecay = -1, bDecay = -1;
        int muteGroup = -1;
        QString mode;
        int loop = -1;
        int trigType = -1;
        int velocity = 0;
        int dynamic = -1;
        int polyMono = -1;
    };

    Shown current() const;
    void setModeList(bool footSwitchInput);
    void applyModeRule(int position, bool forceValues);
    void setEnabledState(QWidget* w, bool enabled);

    KitDocument& doc;
    const KitSelection& selection;
    PadPanelWidgets w;
    QString disabledSheet;
    QString enabledSheet;
    Shown shown;
    int shownKit = -1;   // kit index of the pad shown, -1 for none
    int shownPad = 0;
    bool footSwitch = false;
};
