/*
 * Keeps the kit settings view and its sub-controllers in step with the document's current kit.
 * display copies one kit record into the widgets with their signals blocked, hands the kit index
 * to the hi-hat, link, effects, pad and pad-map controllers, and saves a snapshot of the widgets
 * in shown. commitKit later takes a fresh snapshot and writes back only the widgets that differ
 * from shown. Switching kits by arrow, typed number or switchTo commits first, unless a load is
 * running, and then calls display. Change notices from the document come back through kitChanged,
 * which refreshes the map, the sound names, the hi-hat names and the name label without
 * overwriting a name being edited.
 */
#include "editor/kitpagecontroller.h"

#include "services/dialogservice.h"
#include "editor/kitselection.h"
#include "model/kitdefaults.h"
#include "model/kitdocument.h"
#include "model/kitedits.h"
#include "model/kitnamerule.h"
#include "model/kitnumber.h"
#include "model/linkgroups.h"
#include "model/padvalues.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>

#include <memory>
#include <vector>

namespace {

// Pointers into one PEDAL_SETTING, so the five hi-hat slots, which are stored as separately named
// fields, can be walked by index. Each position row holds start cluster, length, start and end, in
// that order. The pointers are valid only while the PEDAL_SETTING they came from is alive.
struct HiHatFields {
    QString* name[KitModel::HH_NUM_MAX];
    quint8* layer[KitModel::HH_NUM_MAX];
    quint32* position[KitModel::HH_NUM_MAX][4];
};

// The pointers are addresses inside p, so readers (display, kitChanged) pass a local copy and only
// commitKit passes the kit's own chunk.
HiHatFields hiHatFields(KitModel::PEDAL_SETTING& p)
{
    return {{&p.hh_wave1_name, &p.hh_wave2_name, &p.hh_wave3_name, &p.hh_wave4_name, &p.hh_wave5_name},
        {&p.hh_layer1, &p.hh_layer2, &p.hh_layer3, &p.hh_layer4, &p.hh_layer5},
        {{&p.hh_wave1_startCluster, &p.hh_wave1_length, &p.hh_wave1_start, &p.hh_wave1_end},
            {&p.hh_wave2_startCluster, &p.hh_wave2_length, &p.hh_wave2_start, &p.hh_wave2_end},
            {&p.hh_wave3_startCluster, &p.hh_wave3_length, &p.hh_wave3_start, &p.hh_wave3_end},
            {&p.hh_wave4_startCluster, &p.hh_wave4_length, &p.hh_wave4_start, &p.hh_wave4_end},
            {&p.hh_wave5_startCluster, &p.hh_wave5_length, &p.hh_wave5_start, &p.hh_wave5_end}}};
}

// The settings of a pad that the kit commit takes from the pad panel's copy.
// The sound assignment (names, files, wave numbers and positions) and the
// foot-switch control stay as the kit record holds them.
void copyPadSettings(KitModel::KIT_PAD_SETTING& to, const KitModel::KIT_PAD_SETTING& from)
{
    to.padNo = from.padNo;
    to.midi_code = from.midi_code;
    to.midi_channel = from.midi_channel;
    to.midi_gate = from.midi_gate;
    to.ext_ctrl = from.ext_ctrl;
    to.pad_output = from.pad_output;
    to.aWaveVolume = from.aWaveVolume;
    to.aWavePan = from.aWavePan;
    to.aWavePitch = from.aWavePitch;
    to.aWavePitch_cent = from.aWavePitch_cent;
    to.aWaveDecay = from.aWaveDecay;
    to.bWaveVolume = from.bWaveVolume;
    to.bWavePan = from.bWavePan;
    to.bWavePitch = from.bWavePitch;
    to.bWavePitch_cent = from.bWavePitch_cent;
    to.bWaveDecay = from.bWaveDecay;
    to.mute_group = from.mute_group;
    to.tempo_sync = from.tempo_sync;
    to.mode = from.mode;
    to.trig_mode = from.trig_mode;
    to.loop = from.loop;
    to.velocity = from.velocity;
    to.dynamic = from.dynamic;
    to.poly_mono = from.poly_mono;
    to.pad_volume = from.pad_volume;
    // The reserved bytes of the target are cleared rather than copied, so they end up 0 whatever
    // the panel's copy holds.
    for (quint8& r : to.reserved)
        r = 0;
}

// An item position for a stored index, or none when the box has fewer items.
int itemFor(const QComboBox* box, int value)
{
    // Example: with three items, value 2 gives 2 and value 3 gives -1, which setCurrentIndex shows
    // as no selection.
    return value >= 0 && value < box->count() ? value : -1;
}

} // namespace

// kits is initialised before pad and fx because the members are declared in that order, and both
// take a reference to it. map is a value copied from widgets.padMap.
KitPageController::KitPageController(KitDocument& document, const KitEditorWidgets& widgets, QObject* parent)
    : QObject(parent)
    , doc(document)
    , w(widgets.page)
    , kits(new KitSelection(this))
    , pad(new PadPanelController(document, *kits, widgets.pad, this))
    , fx(new EffectsController(document, *kits, widgets.effects, this))
    , link(new LinkGroupController(document, widgets.links, this))
    , map(widgets.padMap)
{
    // The menu gets the A and B labels of every pad, and through setCommit a callback to
    // commitShown, so it can have the view committed.
    PadMenuWidgets m;
    m.dialogParent = w.dialogParent;
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
        m.labelA[p] = widgets.padMap.labelA[p];
        m.labelB[p] = widgets.padMap.labelB[p];
    }
    menu = new PadMenuController(document, *kits, map, m, this);
    menu->setCommit([this]() { commitShown(); });

    // The hi-hat page keeps the pick list from widgets.hiHat but takes the kit page's slot names,
    // threshold boxes and band-end labels, so both views work on the same widgets.
    HiHatWidgets h = widgets.hiHat;
    for (int i = 0; i < KitModel::HH_NUM_MAX; ++i)
        h.name[i] = w.hhName[i];
    for (int i = 0; i < HiHatThresholds::EDITABLE; ++i)
        h.layer[i] = w.hhLayer[i];
    for (int i = 0; i < HiHatThresholds::BANDS; ++i)
        h.upperEnd[i] = w.layerLabel[i];
    hh = new HiHatPageController(document, *kits, h, this);

    // kitsReset is routed to kitChanged with the current index, so a full reset refreshes the kit
    // on screen as well.
    connect(&doc, &KitDocument::kitChanged, this, &KitPageController::kitChanged);
    connect(&doc, &KitDocument::kitsReset, this, [this]() { kitChanged(kits->index()); });
}

KitPageController::~KitPageController() = default;

bool KitPageController::settingsShown() const
{
    // False when no stacked widget was supplied.
    return w.views && w.views->currentIndex() == KitPageWidgets::SettingsPage;
}

void KitPageController::initialise()
{
    doc.kitAttrList.clear();
    doc.kitIndexList.clear();
    doc.kitAttrList.reserve(KitModel::KIT_MAX_COUNT);
    // Every kit starts from its default record, with an index-list entry of 1.
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        doc.kitAttrList.append(KitDefaults::kit(k));
        doc.kitIndexList.append(1);
    }
    doc.resetKitRecords(doc.kitAttrList);
    // The reset notice reaches kitChanged through the constructor's connection; display at the end
    // then replaces the snapshot.
    doc.notifyKitsReset();

    {
        const QSignalBlocker block(w.kitNo);
        w.kitNo->setValue(1);
    }
    fx->initialise();
    link->initialise(0);
    // A pad index of -1 makes display reset the pad panel instead of showing a pad.
    display(1, -1);
}

KitPageController::Shown KitPageController::current() const
{
    // A combo index can be -1 when no item is shown; commitKit ignores that value.
    Shown s;
    s.name = w.kitName->text();
    s.volume = w.volume->value();
    s.tempo = w.tempo->value();
    s.bottom = w.bottomColour->currentIndex();
    s.work = w.workColour->currentIndex();
    s.pedal = w.pedalType->currentIndex();
    for (int i = 0; i < KitModel::HH_NUM_MAX; ++i) {
        s.hhName[i] = w.hhName[i]->text();
        s.hhLayer[i] = w.hhLayer[i]->value();
    }
    return s;
}

void KitPageController::display(int number, int padIndex)
{
    // Returns silently for numbers outside 1 to 100 or beyond the loaded kits. shownNumber and the
    // selection change first, so the sub-controllers below and kitChanged already see the new kit.
    const int k = number - 1;
    if (!KitSelection::valid(number) || k >= doc.kitAttrList.size())
        return;
    shownNumber = number;
    kits->setNumber(number);
    const KitModel::soundKit& kit = doc.kitAttrList.at(k);

    {
        // Every widget set in this block is blocked, so its change signal does not reach handlers
        // that would treat it as a user edit. That is seven widgets plus one per layer box, and
        // the blockers are released at the closing brace, before the sub-controllers show the kit.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        QObject* all[] = {w.kitNo, w.kitNumber, w.volume, w.tempo, w.bottomColour, w.workColour, w.pedalType};
        for (QObject* o : all)
            blockers.emplace_back(std::make_unique<QSignalBlocker>(o));
        for (QSpinBox* layer : w.hhLayer)
            blockers.emplace_back(std::make_unique<QSignalBlocker>(layer));

        w.kitNo->setValue(number);
        const QString numberText = QString::number(number);
        if (w.kitNumber->text() != numberText)
            w.kitNumber->setText(numberText);
        w.volume->setValue(kit.kit_volume);
        w.tempo->setValue(kit.kit_tempo);
        w.bottomColour->setCurrentIndex(itemFor(w.bottomColour, kit.bottom_color));
        w.workColour->setCurrentIndex(itemFor(w.workColour, kit.work_color));
        w.pedalType->setCurrentIndex(itemFor(w.pedalType, kit.pedalChunk.pedal_contrl));
        // A copy is needed because hiHatFields takes a non-const reference and kit is const.
        KitModel::PEDAL_SETTING pedal = kit.pedalChunk;
        const HiHatFields hh = hiHatFields(pedal);
        for (int i = 0; i < KitModel::HH_NUM_MAX; ++i) {
            w.hhName[i]->setText(*hh.name[i]);
            w.hhLayer[i]->setValue(*hh.layer[i]);
        }
        // The first band's top is 127, and each later band ends one below the previous slot's
        // threshold. Example: hh_layer1 = 100 makes the second label show 99.
        w.layerLabel[0]->setText(QStringLiteral("127"));
        for (int i = 1; i < 4; ++i)
            w.layerLabel[i]->setText(QString::number(int(*hh.layer[i - 1]) - 1));
    }
    hh->showKit(k);
    link->showKit(k);
    fx->showKit(k);
    // A negative pad index resets the pad panel; any other index shows that pad.
    if (padIndex < 0)
        pad->initialise();
    else
        pad->showPad(padIndex);
    map.showKit(doc.kitAttrList, k);
    // The snapshot is taken only after every widget is set, so it is the baseline commitKit
    // compares against.
    shown = current();
    emit currentKitChanged(k);
}

void KitPageController::commitKit(int number)
{
    const int k = number - 1;
    // Does nothing unless the view is on screen and shows exactly this kit, so a stale number
    // cannot write one kit's widgets into another.
    if (!settingsShown() || number != shownNumber || k < 0 || k >= doc.kitAttrList.size())
        return;
    KitModel::soundKit& kit = doc.kitAttrList[k];
    const Shown now = current();

    // The fields every commit normalises: the file builders fill the hi-hat
    // positions from the sound table and write the reserved bytes as 0, so
    // alone they are no edit of the kit.
    for (quint8& r : kit.reserved)
        r = 0;
    {
        const HiHatFields hh = hiHatFields(kit.pedalChunk);
        for (int i = 0; i < KitModel::HH_NUM_MAX; ++i) {
            for (quint32* p : hh.position[i])
                *p = 0;
        }
    }
    for (quint8& r : kit.pedalChunk.reserved)
        r = 0;
    // This copy, taken after normalising, is what sameKit compares the finished record against.
    const KitModel::soundKit before = kit;

    // A rename goes through KitEdits::renameKit and not through a field write.
    if (now.name != shown.name)
        KitEdits::renameKit(doc, k, now.name);
    if (now.volume != shown.volume)
        kit.kit_volume = quint8(now.volume);
    if (now.tempo != shown.tempo)
        kit.kit_tempo = quint8(now.tempo);

    // Link groups: the groups as the link selectors stored them.
    const QVector<LinkGroups::LINK_GROUP>& groups = doc.kitLinkList[k];
    // The link groups are copied on every commit, whether or not they changed. If the stored list
    // is shorter, for example 3 entries, only groups 0 to 2 are written.
    for (int g = 0; g < LinkGroups::GROUP_COUNT && g < groups.size(); ++g)
        LinkGroups::setGroup(kit, g, groups.at(g));

    // The effects controller writes its own values into the kit.
    fx->commitInto(kit);

    // The combo index is turned into a stored colour code. Index -1 (no item shown) keeps the code
    // the record already holds.
    if (now.bottom != shown.bottom && now.bottom >= 0)
        kit.bottom_color = PadValues::colourCode(now.bottom);
    if (now.work != shown.work && now.work >= 0)
        kit.work_color = PadValues::colourCode(now.work);

    KitModel::PEDAL_SETTING& pedal = kit.pedalChunk;
    if (now.pedal != shown.pedal && now.pedal >= 0)
        pedal.pedal_contrl = quint8(now.pedal);
    const HiHatFields hh = hiHatFields(pedal);
    for (int i = 0; i < KitModel::HH_NUM_MAX; ++i) {
        if (now.hhName[i] != shown.hhName[i])
            *hh.name[i] = now.hhName[i];
        if (now.hhLayer[i] != shown.hhLayer[i])
            *hh.layer[i] = quint8(now.hhLayer[i]);
    }

    const QVector<KitModel::KIT_PAD_SETTING>& pads = doc.kitPadList[k];
    for (int p = 0; p < KitModel::PAD_NUM_MAX && p < pads.size(); ++p)
        copyPadSettings(kit.kpadChunk[p], pads.at(p));

    // After this, a second commit with no new change writes nothing from the widgets.
    shown = now;
    // A view committed as it was shown (or changed back) is no edit.
    if (!KitEdits::sameKit(before, kit))
        doc.notifyKitChanged(k);
}

void KitPageController::kitChanged(int index)
{
    // Notices for any kit other than the current one are ignored.
    if (index != kits->index() || index < 0 || index >= doc.kitAttrList.size())
        return;
    const KitModel::soundKit& kit = doc.kitAttrList.at(index);
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p)
        map.showPad(kit, p);
    pad->showSoundNames(index);
    // The hi-hat names are no user entries: a name the document changed (a
    // drop, a rename) is shown and counts as shown, so a commit keeps it.
    if (index == shownNumber - 1) {
        KitModel::PEDAL_SETTING pedal = kit.pedalChunk;
        const HiHatFields hh = hiHatFields(pedal);
        for (int i = 0; i < KitModel::HH_NUM_MAX; ++i) {
            if (!w.hhName[i] || w.hhName[i]->text() == *hh.name[i])
                continue;
            w.hhName[i]->setText(*hh.name[i]);
            shown.hhName[i] = *hh.name[i];
        }
    }
    // The settings view's label always follows the document's name.
    if (w.kitNameLabel && w.kitNameLabel->text() != kit.kit_name)
        w.kitNameLabel->setText(kit.kit_name);
    // A name the document did not change leaves the field as it is: it may
    // hold an edit the next commit takes.
    if (w.kitName && kit.kit_name != shown.name && !w.kitName->hasFocus()) {
        if (w.kitName->text() != kit.kit_name)
            w.kitName->setText(kit.kit_name);
        // The snapshot takes the document's name, so the next commit does not read it as a user
        // edit and rename the kit back.
        shown.name = kit.kit_name;
    }
}

void KitPageController::commitShown()
{
    if (!settingsShown())
        return;
    // The pad panel commits before the kit settings.
    pad->commit();
    commitKit(shownNumber);
}

void KitPageController::switchTo(int number)
{
    // An invalid number is ignored before anything is committed. The kit is then shown with pad 0.
    if (!KitSelection::valid(number) || number - 1 >= doc.kitAttrList.size())
        return;
    if (!loadingKits)
        commitShown();
    display(number, 0);
}

void KitPageController::showKit(int number)
{
    // Keeps the pad panel on its current pad and commits nothing.
    display(number, pad->currentPad());
}

void KitPageController::showLoaded(int number)
{
    // The kit left is read before the switch changes the selection.
    const int left = kits->number();
    const bool wasLoading = loadingKits;
    // Forcing loading makes switchTo skip the commit. The old flag is restored afterwards, so a
    // caller that was already loading stays loading.
    loadingKits = true;
    switchTo(number);
    loadingKits = wasLoading;
    emit kitLeft(left, true);
}

void KitPageController::stepKit(int delta, int limit)
{
    // The number is read from the field, not from the selection, and a result of 0 is treated as
    // blank. Example: the field shows 5, so nextKit switches to 6 and emits kitLeft(5, false). If
    // the field shows 100, nextKit stops at the limit and does nothing.
    const int n = KitNumber::parse(w.kitNumber->text());
    if (n == 0) {
        DialogService::warning(w.dialogParent, QCoreApplication::translate("MainWindow1", "Warning"),
            QCoreApplication::translate("MainWindow1", "The kit number can not be blank."));
        return;
    }
    if (n == limit)
        return;
    switchTo(n + delta);
    emit kitLeft(n, false);
}

void KitPageController::previousKit()
{
    stepKit(-1, KitSelection::FirstKit);
}

void KitPageController::nextKit()
{
    stepKit(+1, KitSelection::LastKit);
}

void KitPageController::kitNumberEdited(const QString& text)
{
    // Finishes an edit of the kit name before the kit changes.
    w.kitNumber->setFocus();
    const int n = KitNumber::parse(text);
    if (!KitSelection::valid(n)) {
        DialogService::warning(w.dialogParent, QCoreApplication::translate("MainWindow1", "Warning"),
            QCoreApplication::translate("MainWindow1", "The range of kit number is 1~100."));
        // The field is reset to the current kit with its signals blocked, so the reset does not
        // run this handler again.
        const QSignalBlocker block(w.kitNumber);
        w.kitNumber->setText(QString::number(kits->number()));
        return;
    }
    // The kit left is captured before switchTo changes the selection.
    const int left = kits->number();
    switchTo(n);
    emit kitLeft(left, true);
}
