/*
 * Keeps the kit settings view's four effect rows (kit effects 1 to 3, then the Active FX) in step
 * with one kit record of the document. showKit copies a kit's type codes, effect numbers and
 * control values into the widgets under signal blockers and snapshots what they show. commitInto
 * later writes back only the widgets that differ from that snapshot, then snapshots again.
 * typeChosen and controlChanged, reached through the connections connectWidgets makes, refill rows
 * from the document's per-kit memory of a type and keep in accepted the value a refused entry
 * returns to.
 */
#include "editor/effectscontroller.h"

#include "services/dialogservice.h"
#include "editor/kitselection.h"
#include "model/kitdocument.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace KitEffects;

namespace {

// The stored fields of one effect of a kit record.
struct EffectFields {
    quint8* type;
    quint8* number;
    quint16* control[CONTROLS];
};

// The pointers point into k and live as long as that record. Effects 0 to 2 map to the kit_effectN
// fields; any other index, the Active FX (3) among them, maps to the pedal chunk's active fields.
EffectFields fields(KitModel::soundKit& k, int effect)
{
    KitModel::PEDAL_SETTING& p = k.pedalChunk;
    switch (effect) {
    case 0:
        return {&k.kit_effect1, &k.effect1_no, {&k.effect1_ctrl1, &k.effect1_ctrl2, &k.effect1_ctrl3}};
    case 1:
        return {&k.kit_effect2, &k.effect2_no, {&k.effect2_ctrl1, &k.effect2_ctrl2, &k.effect2_ctrl3}};
    case 2:
        return {&k.kit_effect3, &k.effect3_no, {&k.effect3_ctrl1, &k.effect3_ctrl2, &k.effect3_ctrl3}};
    default:
        return {&p.active_fx, &p.active_no,
            {&p.active_effectCtrl1, &p.active_effectCtrl2, &p.active_effectCtrl3}};
    }
}

// Selector index of a stored type: the kit effects map their codes, the
// Active FX stores its index. -1 when no item carries the code.
int typeIndex(int effect, int code)
{
    if (effect == EffectsController::ActiveFx)
        return activeFxKnown(code) ? code : -1;
    return kitEffectIndex(code);
}

// Null when the index names no type. For the Active FX that is an unknown index; for a kit effect
// it is an index outside 0 to KIT_EFFECT_TYPES-1. showType treats null as "no type" and shows all
// three rows with the form's captions.
const EffectType* typeOf(int effect, int index)
{
    if (effect == EffectsController::ActiveFx)
        return activeFxKnown(index) ? &activeFxType(index) : nullptr;
    return index >= 0 && index < KIT_EFFECT_TYPES ? &kitEffectType(index) : nullptr;
}

QString caption(int effect, int control)
{
    // Effect and control are passed 1-based. The text is translated in the same "MainWindow1"
    // context as the window's other strings.
    const QByteArray source = formCaption(effect + 1, control + 1).toLatin1();
    return QCoreApplication::translate("MainWindow1", source.constData());
}

} // namespace

EffectsController::EffectsController(
    KitDocument& document, const KitSelection& kitSelection, const EffectWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , selection(kitSelection)
    , w(widgets)
{
    // Every row starts with nothing shown (-1) and UNUSED_CONTROL accepted, until initialise or
    // showKit takes a snapshot.
    for (int e = 0; e < EffectWidgets::Effects; ++e) {
        shownType[e] = -1;
        shownNumber[e] = -1;
        for (int c = 0; c < CONTROLS; ++c) {
            accepted[e][c] = UNUSED_CONTROL;
            shownControl[e][c] = -1;
        }
    }
}

void EffectsController::connectWidgets()
{
    for (int e = 0; e < EffectWidgets::Effects; ++e) {
        connect(w.type[e], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, e](int index) { typeChosen(e, index); });
        for (int c = 0; c < CONTROLS; ++c) {
            connect(w.control[e][c], qOverload<int>(&QSpinBox::valueChanged), this,
                [this, e, c](int value) { controlChanged(e, c, value); });
        }
    }
    // After the per-row receivers, as the window connects it.
    for (int e = 0; e < EffectWidgets::Effects; ++e) {
        // Qt calls the receivers of one signal in connection order. So for each box the warning
        // runs after controlChanged has already returned a refused value to the last accepted one.
        for (int c = 0; c < CONTROLS; ++c) {
            connect(w.control[e][c], qOverload<int>(&QSpinBox::valueChanged), this,
                &EffectsController::warnIfOutOfRange);
        }
    }
}

void EffectsController::initialise()
{
    for (int e = 0; e < EffectWidgets::Effects; ++e) {
        // The blockers keep typeChosen from running, since it would write into a kit. showType
        // with no kit changes the widgets only.
        const QSignalBlocker block(w.type[e]);
        const QSignalBlocker blockNumber(w.number[e]);
        w.number[e]->setCurrentIndex(0);
        w.type[e]->setCurrentIndex(0);
        showType(e, 0, nullptr);
    }
    // The snapshot taken here means commitInto writes nothing until the user changes a widget.
    shownKit = selection.index();
    takeSnapshot();
}

KIT_EFFECT EffectsController::memoryValues(int kitIndex, int effect, int index) const
{
    // effectList gives one list per kit, each indexed by type. A type index past the end of the
    // stored list falls back to the type's defaults. No list, no type, or a kit outside 0 to
    // KIT_MAX_COUNT-1 gives a default-constructed KIT_EFFECT.
    const QVector<KIT_EFFECT>* lists = doc.effectList(effect);
    const EffectType* t = typeOf(effect, index);
    if (!lists || !t || kitIndex < 0 || kitIndex >= KitModel::KIT_MAX_COUNT)
        return KIT_EFFECT();
    const QVector<KIT_EFFECT>& list = lists[kitIndex];
    return index < list.size() ? list.at(index) : t->defaultValues();
}

void EffectsController::setControl(int effect, int control, int value)
{
    // Blocking keeps controlChanged and warnIfOutOfRange silent, so a stored out-of-range value is
    // shown without a warning. Reading value() back remembers what the box actually holds after
    // any clamping to its range.
    const QSignalBlocker block(w.control[effect][control]);
    w.control[effect][control]->setValue(value);
    // A value the program shows counts as accepted: a refused entry returns
    // to it.
    accepted[effect][control] = w.control[effect][control]->value();
}

void EffectsController::showType(int effect, int index, KitModel::soundKit* kitToClear)
{
    const EffectType* t = typeOf(effect, index);
    for (int c = 0; c < CONTROLS; ++c) {
        QSpinBox* box = w.control[effect][c];
        QLabel* label = w.label[effect][c];
        // With no type every row stays visible and enabled; with a type, only the controls it
        // uses. Unused rows get UNUSED_CONTROL in the widget, and also in kitToClear when one is
        // given.
        const bool used = !t || t->uses(c);
        box->setEnabled(used);
        box->setVisible(used);
        label->setVisible(used);
        if (t && used) {
            label->setText(t->labels[c]);
        } else {
            // No type or an unused control: the form's caption.
            label->setText(caption(effect, c));
        }
        if (!used) {
            setControl(effect, c, UNUSED_CONTROL);
            // Only typeChosen passes a kit, so showing a kit never alters the document.
            if (kitToClear)
                *fields(*kitToClear, effect).control[c] = UNUSED_CONTROL;
        }
    }
}

void EffectsController::showKit(int kitIndex)
{
    // A kit index outside the document's list leaves shownKit and the widgets as they are.
    if (kitIndex < 0 || kitIndex >= doc.kitAttrList.size())
        return;
    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    shownKit = kitIndex;
    for (int e = 0; e < EffectWidgets::Effects; ++e) {
        const EffectFields f = fields(kit, e);
        // A code no item carries gives -1, so the selector shows no item. commitInto skips a
        // negative index, so the stored code survives.
        const int index = typeIndex(e, *f.type);
        {
            const QSignalBlocker block(w.type[e]);
            w.type[e]->setCurrentIndex(index);
        }
        {
            // A stored 10 or 255 is effect number 0.
            const int no = *f.number;
            const QSignalBlocker block(w.number[e]);
            // Example: stored number 3 on a five-item selector picks item 3. A number of 5 or more
            // gives -1, which commitInto skips, keeping the stored number.
            w.number[e]->setCurrentIndex(no == 10 || no == 255 ? 0 : (no < w.number[e]->count() ? no : -1));
        }
        // The controls are set before showType, which then overwrites the unused ones in the
        // widgets only.
        for (int c = 0; c < CONTROLS; ++c)
            setControl(e, c, *f.control[c]);
        showType(e, index, nullptr);
    }
    takeSnapshot();
}

void EffectsController::takeSnapshot()
{
    for (int e = 0; e < EffectWidgets::Effects; ++e) {
        shownType[e] = w.type[e]->currentIndex();
        shownNumber[e] = w.number[e]->currentIndex();
        for (int c = 0; c < CONTROLS; ++c)
            shownControl[e][c] = w.control[e][c]->value();
    }
}

void EffectsController::commitInto(KitModel::soundKit& kit)
{
    for (int e = 0; e < EffectWidgets::Effects; ++e) {
        const EffectFields f = fields(kit, e);
        const int index = w.type[e]->currentIndex();
        // A type is written only when its selector changed and has an item. The Active FX stores
        // the index itself; kit effects store kitEffectCode's code, and a negative code writes
        // nothing.
        if (index != shownType[e] && index >= 0) {
            const int code = e == ActiveFx ? index : kitEffectCode(index);
            if (code >= 0)
                *f.type = quint8(code);
        }
        const int number = w.number[e]->currentIndex();
        if (number != shownNumber[e] && number >= 0)
            *f.number = quint8(number);
        for (int c = 0; c < CONTROLS; ++c) {
            const int value = w.control[e][c]->value();
            if (value != shownControl[e][c])
                *f.control[c] = quint16(value);
        }
    }
    // Re-snapshotting makes a second commit with no new change write nothing.
    takeSnapshot();
}

void EffectsController::typeChosen(int effect, int index)
{
    // The choice is ignored for an effect outside 0 to 3, when no kit is shown, and (below) for an
    // index with no type.
    if (effect < 0 || effect >= EffectWidgets::Effects || shownKit < 0 || shownKit >= doc.kitAttrList.size())
        return;
    const EffectType* t = typeOf(effect, index);
    if (!t)
        return;
    // The memory values fill the rows first; showType then sets unused rows to UNUSED_CONTROL in
    // the widgets and in the kit. The type code itself reaches the kit only at commitInto, because
    // the selector now differs from the snapshot.
    const KIT_EFFECT values = memoryValues(shownKit, effect, index);
    setControl(effect, 0, values.parm1);
    setControl(effect, 1, values.parm2);
    setControl(effect, 2, values.parm3);
    KitModel::soundKit& kit = doc.kitAttrList[shownKit];
    showType(effect, index, &kit);
    doc.notifyKitChanged(shownKit);
}

void EffectsController::controlChanged(int effect, int control, int value)
{
    if (effect < 0 || effect >= EffectWidgets::Effects || control < 0 || control >= CONTROLS)
        return;
    // Only an Accepted value becomes the return point. After an Unused value, a later refused
    // entry goes back to the value accepted before it.
    switch (checkControl(value)) {
    case ControlCheck::Accepted:
        accepted[effect][control] = value;
        break;
    case ControlCheck::Unused:
        break;
    case ControlCheck::Refused: {
        // Back to the last accepted value, which the receivers need not see
        // again (it may be a stored value out of range that was shown).
        const QSignalBlocker block(w.control[effect][control]);
        w.control[effect][control]->setValue(accepted[effect][control]);
        break;
    }
    }
}

void EffectsController::warnIfOutOfRange(int value)
{
    // Uses the same check as controlChanged, so it warns for exactly the values whose box was
    // returned.
    if (checkControl(value) != ControlCheck::Refused)
        return;
    DialogService::warning(w.dialogParent, QCoreApplication::translate("MainWindow1", "Invalid Value"),
        QCoreApplication::translate("MainWindow1", "Value must be between 0 and 511."));
}
