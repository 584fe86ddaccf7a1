#pragma once
// The three kit effects and the Active FX of the kit settings view: type
// selectors, the hidden effect number selectors and three control rows each.
//
// Showing a kit sets the widgets only. The user's choice of a type fills the
// control rows from the kit's memory of that type; choosing "OFF" (or a type
// that leaves controls unused) writes 999 into those controls of the kit at
// once. Everything else reaches the kit through commitInto, which writes
// only the selectors and rows that changed since the kit was shown, so a
// stored type code that no item carries is kept.

#include "model/kiteffects.h"
#include "model/kitmodel.h"

#include <QObject>

class KitDocument;
class KitSelection;
class QComboBox;
class QLabel;
class QSpinBox;
class QWidget;

struct EffectWidgets {
    static constexpr int Effects = 4;  // kit effects 1 to 3, then the Active FX
    QWidget* dialogParent = nullptr;
    QComboBox* type[Effects] = {};     // kitEffect1 ... kitEffect3, activeFx
    QComboBox* number[Effects] = {};   // effect1_no ... effect4_no
    QSpinBox* control[Effects][KitEffects::CONTROLS] = {};
    QLabel* label[Effects][KitEffects::CONTROLS] = {};
};

class EffectsController : public QObject {
    Q_OBJECT

public:
    static constexpr int ActiveFx = 3;

    EffectsController(KitDocument& document, const KitSelection& selection, const EffectWidgets& widgets,
        QObject* parent = nullptr);

    // Start state: effect numbers 0, every type "OFF" with hidden rows.
    void initialise();

    // Shows the effects of kit kitIndex (0 to 99).
    void showKit(int kitIndex);
    // Writes into kit what the user changed since showKit.
    void commitInto(KitModel::soundKit& kit);

    // The user chose item index of effect's type selector (effect 0 to 3).
    void typeChosen(int effect, int index);
    // A control spin box changed to value: 0 to 511 is accepted and
    // remembered, 999 (unused) is left, anything else returns the box to the
    // last accepted value.
    void controlChanged(int effect, int control, int value);
    // Second receiver of every control change: a value of 512 or more other
    // than 999 is refused with a warning.
    void warnIfOutOfRange(int value);

    // The last accepted value of a control row (999 at start).
    int acceptedValue(int effect, int control) const { return accepted[effect][control]; }

    // See PadPanelController::connectWidgets.
    void connectWidgets();

private:
    void showType(int effect, int index, KitModel::soundKit* kitToClear);
    void setControl(int effect, int control, int value);
    KitEffects::KIT_EFFECT memoryValues(int kitIndex, int effect, int index) const;
    void takeSnapshot();

    KitDocument& doc;
    const KitSelection& selection;
    EffectWidgets w;
    int shownKit = -1;
    int accepted[EffectWidgets::Effects][KitEffects::CONTROLS];
    int shownType[EffectWidgets::Effects];
    int shownNumber[EffectWidgets::Effects];
    int shownControl[EffectWidgets::Effects][KitEffects::CONTROLS];
};
