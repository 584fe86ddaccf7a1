/*
 * Shows one pad record of the current kit on the pad settings panel and writes the user's changes
 * back into the document. showPad picks the record, fills every widget with change signals
 * blocked, remembers which kit and pad it showed and takes a snapshot of the widgets in shown.
 * commit takes a fresh snapshot, writes only the fields whose widget differs from that snapshot
 * into the kit's pad chunk, copies the record into the kit's pad list, and tells the document only
 * when the kit really changed. The mode list and its rule decide which of loop, trigger type and
 * velocity are enabled and, on a mode change by the user, which values are forced. padChosen must
 * commit before it shows, because commit writes into whatever pad shownKit and shownPad still
 * name.
 */
#include "editor/padpanelcontroller.h"

#include "editor/kitselection.h"
#include "model/kitdefaults.h"
#include "model/kitdocument.h"
#include "model/kitedits.h"
#include "model/padvalues.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <memory>
#include <vector>

using namespace PadValues;

namespace {

// Blocks the change signals of every widget of the panel while the panel is
// filled, so that showing a pad runs no handler.
class PanelBlocker {
public:
    // Each QSignalBlocker restores its object's earlier blocked state when destroyed, so the
    // panel's signals come back together when this object leaves scope, and a blocker created
    // inside another one cannot unblock early. The labels are not listed; only the boxes emit
    // change signals.
    explicit PanelBlocker(const PadPanelWidgets& w)
    {
        QObject* all[] = {w.padNo, w.midiCode, w.midiChannel, w.waveAVolume, w.waveBVolume, w.waveAPan, w.waveBPan,
            w.waveAPitch, w.waveBPitch, w.waveADecay, w.waveBDecay, w.muteGroup, w.mode, w.loop, w.trigType,
            w.velocity, w.dynamic, w.polyMono};
        for (QObject* o : all)
            blockers.emplace_back(std::make_unique<QSignalBlocker>(o));
    }

private:
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
};

// The item of a stored value, or no item when the table has none.
void selectValue(QComboBox* box, const ValueTable& table, int value)
{
    // findText gives -1 when no item has exactly this text, and setCurrentIndex(-1) clears the
    // box. A value missing from the table therefore shows an empty box rather than a wrong item.
    box->setCurrentIndex(box->findText(table.text(value), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// pads[index] = pad, as a fresh element: GCC 12 takes a copy assignment of
// the record's fixed-size part for a write into the vector's shared empty
// header and warns (-Wstringop-overflow); a copy construction it does not.
void storePad(QVector<KitModel::KIT_PAD_SETTING>& pads, int index, const KitModel::KIT_PAD_SETTING& pad)
{
    // Removing and then inserting keeps the size the same; index must already exist, which commit
    // makes sure of before it calls this.
    pads.removeAt(index);
    pads.insert(index, pad);
}

// The stored value of the box's current text; -1 when it has none.
int valueOf(const QComboBox* box, const ValueTable& table)
{
    // An empty box maps to -1 without asking the table; commit treats any negative result as no
    // change, so the stored field stays.
    return box->currentIndex() < 0 ? -1 : table.value(box->currentText());
}

} // namespace

// Grey for disabled, near white for enabled until setStateSheets replaces them.
PadPanelController::PadPanelController(
    KitDocument& document, const KitSelection& kitSelection, const PadPanelWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , selection(kitSelection)
    , w(widgets)
    , disabledSheet(QStringLiteral("background-color: rgb(200, 200, 200);"))
    , enabledSheet(QStringLiteral("background-color: rgb(250, 250, 250);"))
{
}

void PadPanelController::setStateSheets(const QString& disabled, const QString& enabled)
{
    disabledSheet = disabled;
    enabledSheet = enabled;
    // Reapplying each box's current enabled state puts the new sheets on at once instead of at the
    // next mode change.
    setEnabledState(w.loop, w.loop->isEnabled());
    setEnabledState(w.trigType, w.trigType->isEnabled());
    setEnabledState(w.velocity, w.velocity->isEnabled());
}

void PadPanelController::connectWidgets()
{
    // Only the pad selector and the mode list react at once; every other widget is read only when
    // commit takes its snapshot.
    connect(w.padNo, qOverload<int>(&QComboBox::currentIndexChanged), this, &PadPanelController::padChosen);
    connect(w.mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &PadPanelController::modeChosen);
}

void PadPanelController::initialise()
{
    {
        // Blocked so that the index changes below do not reach padChosen, which would commit the
        // panel into a pad, or modeChosen.
        PanelBlocker block(w);
        w.padNo->setCurrentIndex(0);
        w.mode->setCurrentIndex(0);
        // Cleared before applyModeRule, which looks up the rule by foot switch list and position.
        footSwitch = false;
        applyModeRule(0, true);
        w.midiCode->setValue(KitDefaults::midiNote(0));
        w.midiChannel->setCurrentIndex(MIDI_CHANNEL_GLOBAL);
        w.midiGate->setText(QStringLiteral("OFF"));
        w.extCtrl->setText(QStringLiteral("OFF"));
        w.padOutput->setText(QStringLiteral("1"));
        for (QSpinBox* v : {w.waveAVolume, w.waveBVolume})
            v->setValue(100);
        for (QComboBox* p : {w.waveAPan, w.waveBPan})
            p->setCurrentIndex(pan().positionOfValue(64));
        for (QSpinBox* p : {w.waveAPitch, w.waveBPitch})
            p->setValue(0);
        for (QComboBox* d : {w.waveADecay, w.waveBDecay})
            d->setCurrentIndex(0);
        selectValue(w.muteGroup, muteGroup(), 0);
        w.tempoSync->setText(QStringLiteral("OFF"));
        selectValue(w.loop, PadValues::loop(), 0);
        selectValue(w.trigType, trigType(), 0);
        w.velocity->setValue(VELOCITY_MAX);
        selectValue(w.dynamic, offOn(), 1);
        selectValue(w.polyMono, polyMono(), 1);
        // Set after applyModeRule, so trigger type and velocity start disabled whatever the rule
        // for position 0 enabled.
        setEnabledState(w.trigType, false);
        setEnabledState(w.velocity, false);
    }
    // Taken after the blocker is gone; the first commit compares against these start values, so
    // whatever the user changes next is written into pad 0 of the selected kit.
    shownKit = selection.index();
    shownPad = 0;
    shown = current();
}

void PadPanelController::setEnabledState(QWidget* widget, bool enabled)
{
    widget->setEnabled(enabled);
    // A new style sheet repolishes the widget: only when it changes.
    const QString& sheet = enabled ? enabledSheet : disabledSheet;
    // Only a changed sheet is set, so showing pad after pad does not repolish widgets whose state
    // stays the same.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void PadPanelController::setModeList(bool footSwitchInput)
{
    const QStringList items = padModeItems(footSwitchInput);
    QStringList now;
    for (int i = 0; i < w.mode->count(); ++i)
        now << w.mode->itemText(i);
    // The list is rebuilt only when its items differ, so moving between two pads, or two foot
    // switches, keeps the items and their indices.
    if (now != items) {
        w.mode->clear();
        w.mode->addItems(items);
    }
    footSwitch = footSwitchInput;
}

void PadPanelController::applyModeRule(int position, bool forceValues)
{
    // An unknown position, such as -1 after a cleared list, changes nothing.
    const PadModeRule rule = padModeRule(footSwitch, position);
    if (!rule.known)
        return;
    // Resets the velocity on every known rule; showPad sets the stored velocity after this call,
    // so the reset only sticks when the user changes the mode.
    w.velocity->setRange(0, VELOCITY_MAX);
    w.velocity->setValue(VELOCITY_MAX);
    setEnabledState(w.loop, rule.loopEnabled);
    setEnabledState(w.trigType, rule.trigEnabled);
    setEnabledState(w.velocity, rule.velocityEnabled);
    // showPad passes false: only enabled states change, and the stored loop and trigger values are
    // shown afterwards.
    if (!forceValues)
        return;
    if (rule.loopForcedOff)
        selectValue(w.loop, PadValues::loop(), 0);
    int trig = 0;
    // When the rule keeps the stored trigger, it is read from the document, not from the box.
    // Example: a mode change on pad 3 of kit index 0 shows kpadChunk[3].trig_mode of that kit. The
    // bounds check covers initialise, where shownKit may still be -1.
    if (rule.trigStored && shownKit >= 0 && shownKit < doc.kitAttrList.size())
        trig = doc.kitAttrList.at(shownKit).kpadChunk[shownPad].trig_mode;
    selectValue(w.trigType, trigType(), trig);
}

void PadPanelController::padChosen(int index)
{
    // Committing first, while shownKit and shownPad still name the old pad; the other order would
    // write the panel's values into the newly chosen pad.
    commit();
    showPad(index);
}

void PadPanelController::modeChosen(int position)
{
    // A change the user made: the rule's forced values count as the user's.
    applyModeRule(position, true);
}

void PadPanelController::showPad(int index)
{
    // Out-of-range pad or kit leaves the panel and the shown pad as they were.
    const int k = selection.index();
    if (index < 0 || index >= KitModel::PAD_NUM_MAX || k < 0 || k >= doc.kitAttrList.size())
        return;
    const KitModel::soundKit& kit = doc.kitAttrList.at(k);
    const QVector<KitModel::KIT_PAD_SETTING>& pads = doc.kitPadList[k];
    // The kit's pad list holds the record only when it is long enough; otherwise the pad chunk of
    // the kit is shown.
    const KitModel::KIT_PAD_SETTING& s = index < pads.size() ? pads.at(index) : kit.kpadChunk[index];

    // Blocked so that setting the mode and pad selector does not run modeChosen, which would force
    // values, or padChosen, which would commit.
    PanelBlocker block(w);
    shownKit = k;
    shownPad = index;
    // The list must be set before the stored mode is mapped, because the position depends on which
    // of the two lists is shown.
    setModeList(isFootSwitch(index));
    const int modePos = padModePosition(footSwitch, s.mode);
    w.mode->setCurrentIndex(modePos);
    applyModeRule(modePos, false);
    w.padNo->setCurrentIndex(index);

    // The names always come from the kit's pad chunk, whichever record supplied the settings.
    w.waveAName->setText(kit.kpadChunk[index].soundName0);
    w.waveBName->setText(kit.kpadChunk[index].soundName1);
    // A stored channel of MIDI_CHANNEL_ITEMS or more shows no item. Example: stored 200 gives
    // index -1; commit writes 255 only if the user changes the box to no item, otherwise 200
    // stays.
    w.midiChannel->setCurrentIndex(s.midi_channel < MIDI_CHANNEL_ITEMS ? int(s.midi_channel) : -1);
    // A value without text shows an empty label; the label is never edited,
    // so the stored value stays.
    w.extCtrl->setText(offOn().text(s.ext_ctrl));
    w.midiGate->setText(midiGate().text(s.midi_gate));
    w.padOutput->setText(QString::number(s.pad_output));
    w.waveAPan->setCurrentIndex(pan().positionOfValue(s.aWavePan));
    w.waveADecay->setCurrentIndex(decay().positionOfValue(s.aWaveDecay));
    w.waveBPan->setCurrentIndex(pan().positionOfValue(s.bWavePan));
    w.waveBDecay->setCurrentIndex(decay().positionOfValue(s.bWaveDecay));
    selectValue(w.muteGroup, muteGroup(), s.mute_group);
    w.tempoSync->setText(tempoSyncText(s.tempo_sync));
    w.velocity->setValue(s.velocity);
    selectValue(w.dynamic, offOn(), s.dynamic);
    w.waveAVolume->setValue(s.aWaveVolume);
    w.waveBVolume->setValue(s.bWaveVolume);
    // pitchKey turns the stored pitch into the box's value; commit converts back with pitchValue
    // only when the box changed.
    w.waveAPitch->setValue(pitchKey(s.aWavePitch));
    w.waveBPitch->setValue(pitchKey(s.bWavePitch));
    w.midiCode->setValue(s.midi_code);
    selectValue(w.loop, PadValues::loop(), s.loop);
    selectValue(w.trigType, trigType(), s.trig_mode);
    selectValue(w.polyMono, polyMono(), s.poly_mono);
    // This snapshot is the base that commit compares with; every field filled above is thus no
    // change until the user edits it.
    shown = current();
}

void PadPanelController::showSoundNames(int kitIndex)
{
    // Only the shown kit is refreshed; a change to another kit leaves the labels alone.
    if (kitIndex != shownKit || kitIndex < 0 || kitIndex >= doc.kitAttrList.size() || shownPad < 0
        || shownPad >= KitModel::PAD_NUM_MAX)
        return;
    const KitModel::KIT_PAD_SETTING& s = doc.kitAttrList.at(kitIndex).kpadChunk[shownPad];
    // The text is compared first so that an unchanged name is not set again.
    if (w.waveAName && w.waveAName->text() != s.soundName0)
        w.waveAName->setText(s.soundName0);
    if (w.waveBName && w.waveBName->text() != s.soundName1)
        w.waveBName->setText(s.soundName1);
}

// Records indices, values and texts exactly as the widgets show them, not stored values; commit
// compares two such snapshots field by field.
PadPanelController::Shown PadPanelController::current() const
{
    Shown s;
    s.padNo = w.padNo->currentIndex();
    s.midiCode = w.midiCode->value();
    s.midiChannel = w.midiChannel->currentIndex();
    s.midiGate = w.midiGate->text();
    s.extCtrl = w.extCtrl->text();
    s.padOutput = w.padOutput->text();
    s.tempoSync = w.tempoSync->text();
    s.aVolume = w.waveAVolume->value();
    s.bVolume = w.waveBVolume->value();
    s.aPan = w.waveAPan->currentIndex();
    s.bPan = w.waveBPan->currentIndex();
    s.aPitch = w.waveAPitch->value();
    s.bPitch = w.waveBPitch->value();
    s.aDecay = w.waveADecay->currentIndex();
    s.bDecay = w.waveBDecay->currentIndex();
    s.muteGroup = w.muteGroup->currentIndex();
    // The mode is recorded as text, empty when the list has no current item.
    s.mode = w.mode->currentIndex() < 0 ? QString() : w.mode->currentText();
    s.loop = w.loop->currentIndex();
    s.trigType = w.trigType->currentIndex();
    s.velocity = w.velocity->value();
    s.dynamic = w.dynamic->currentIndex();
    s.polyMono = w.polyMono->currentIndex();
    return s;
}

void PadPanelController::commit()
{
    // Nothing is written when no pad is shown, for example before initialise.
    if (shownKit < 0 || shownKit >= doc.kitAttrList.size() || shownPad < 0 || shownPad >= KitModel::PAD_NUM_MAX)
        return;
    KitModel::soundKit& kit = doc.kitAttrList[shownKit];
    KitModel::KIT_PAD_SETTING& r = kit.kpadChunk[shownPad];
    const Shown now = current();

    // The fixed fields of a pad: written by every commit, alone no edit.
    r.padNo = quint8(shownPad);
    // The fixed fields are written before before is taken, so sameKit sees them on both sides and
    // they alone never count as an edit. Example: a pad stored with cents 0 gets 50, and if
    // nothing else differs, the document is not told.
    r.aWavePitch_cent = 50;
    r.bWavePitch_cent = 50;
    r.aWaveStartCluster = 0;
    r.bWaveStartCluster = 0;
    r.aWaveLength = 0;
    r.bWaveLength = 0;
    const KitModel::soundKit before = kit;

    if (now.midiCode != shown.midiCode)
        r.midi_code = quint8(now.midiCode);
    // A box with no item is stored as 255.
    if (now.midiChannel != shown.midiChannel)
        r.midi_channel = now.midiChannel < 0 ? quint8(255) : quint8(now.midiChannel);
    if (now.midiGate != shown.midiGate) {
        // The label's text is mapped back to a stored value; a negative result keeps the field.
        const int v = midiGate().value(now.midiGate);
        if (v >= 0)
            r.midi_gate = quint8(v);
    }
    if (now.extCtrl != shown.extCtrl) {
        const int v = offOn().value(now.extCtrl);
        if (v >= 0)
            r.ext_ctrl = quint8(v);
    }
    // The label is never edited, so this normally stays equal to the shown text.
    if (now.padOutput != shown.padOutput)
        r.pad_output = quint8(now.padOutput.toUInt());
    if (now.aVolume != shown.aVolume)
        r.aWaveVolume = quint8(now.aVolume);
    // Skipped when the box is empty, so a stored pan that the list cannot show stays as stored.
    if (now.aPan != shown.aPan && now.aPan >= 0)
        r.aWavePan = panValue(w.waveAPan->currentText());
    if (now.aPitch != shown.aPitch)
        r.aWavePitch = pitchValue(now.aPitch);
    if (now.aDecay != shown.aDecay && now.aDecay >= 0)
        r.aWaveDecay = quint8(decay().value(w.waveADecay->currentText(), 0));
    if (now.bVolume != shown.bVolume)
        r.bWaveVolume = quint8(now.bVolume);
    if (now.bPan != shown.bPan && now.bPan >= 0)
        r.bWavePan = panValue(w.waveBPan->currentText());
    if (now.bPitch != shown.bPitch)
        r.bWavePitch = pitchValue(now.bPitch);
    if (now.bDecay != shown.bDecay && now.bDecay >= 0)
        r.bWaveDecay = quint8(decay().value(w.waveBDecay->currentText(), 0));
    if (now.muteGroup != shown.muteGroup) {
        const int v = valueOf(w.muteGroup, muteGroup());
        if (v >= 0)
            r.mute_group = quint8(v);
    }
    if (now.tempoSync != shown.tempoSync) {
        const int v = tempoSyncValue(now.tempoSync);
        if (v >= 0)
            r.tempo_sync = quint8(v);
    }
    if (now.mode != shown.mode) {
        const int v = padMode().value(now.mode);
        if (v >= 0)
            r.mode = quint8(v);
    }
    if (now.loop != shown.loop) {
        const int v = valueOf(w.loop, PadValues::loop());
        if (v >= 0)
            r.loop = quint8(v);
    }
    if (now.trigType != shown.trigType) {
        const int v = valueOf(w.trigType, trigType());
        if (v >= 0)
            r.trig_mode = quint8(v);
    }
    // The velocity box's range is 0 to VELOCITY_MAX, so a stored velocity above it was shown
    // clipped; it is written only when the box value changed.
    if (now.velocity != shown.velocity)
        r.velocity = quint8(now.velocity);
    if (now.dynamic != shown.dynamic) {
        const int v = valueOf(w.dynamic, offOn());
        if (v >= 0)
            r.dynamic = quint8(v);
    }
    if (now.polyMono != shown.polyMono) {
        const int v = valueOf(w.polyMono, polyMono());
        if (v >= 0)
            r.poly_mono = quint8(v);
    }

    QVector<KitModel::KIT_PAD_SETTING>& pads = doc.kitPadList[shownKit];
    // When the pad list does not reach the shown pad, it is filled up to PAD_NUM_MAX from the
    // kit's chunks, which already hold this commit. Example: size 2 and shownPad 5 append chunks 2
    // to 18, giving 19.
    if (pads.size() <= shownPad) {
        for (int p = pads.size(); p < KitModel::PAD_NUM_MAX; ++p)
            pads.append(doc.kitAttrList.at(shownKit).kpadChunk[p]);
    }
    // The pad list entry gets the committed record whether or not anything changed.
    storePad(pads, shownPad, r);
    // Later commits compare against what was just written, so a second commit without new changes
    // writes nothing.
    shown = now;
    // A panel committed as it was shown (or changed back) is no edit.
    if (KitEdits::sameKit(before, kit))
        return;
    // The document hears first; padCommitted then names the kit index and pad that changed.
    doc.notifyKitChanged(shownKit);
    emit padCommitted(shownKit, shownPad);
}
