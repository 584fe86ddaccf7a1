#include "editor/dropcontroller.h"

#include "services/dialogservice.h"
#include "model/kitchains.h"
#include "model/kitdocument.h"
#include "model/kitfileregistry.h"
#include "model/kitnumber.h"
#include "model/modulesoundqueue.h"
#include "model/modulesync.h"
#include "model/soundaddress.h"
#include "model/soundnames.h"
#include "sounds/sounddrag.h"
#include "sounds/soundgroupscontroller.h"
#include "sounds/soundlistcontroller.h"
#include "sounds/soundmessages.h"
#include "sounds/soundpanelstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringList>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

constexpr int GroupsPage = 0;  // left_stackedWidget: the sound groups
constexpr int PickPage = 2;    // left_stackedWidget: the pick list beside the hi-hat page
constexpr int ListPage = 0;    // right_stackedWidget: the sound list

// Whether pos (in area's coordinates) lies on child.
bool lies(const QWidget* area, const QWidget* child, const QPoint& pos)
{
    if (!area || !child)
        return false;
    return child->rect().contains(child->mapFromGlobal(area->mapToGlobal(pos)));
}

// The index of the first of count boxes in area that holds pos, or -1.
int boxAt(const QWidget* area, QWidget* const* boxes, int count, const QPoint& pos)
{
    for (int i = 0; i < count; ++i) {
        if (lies(area, boxes[i], pos))
            return i;
    }
    return -1;
}

bool onPage(const QStackedWidget* stack, int page)
{
    return !stack || stack->currentIndex() == page;
}

// The path of a file dropped from outside (native separators); empty for a
// URL that names no local file.
QString droppedPath(const QUrl& url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : QString();
}

// Whether the sound groups take the dropped file at path: an audio file by
// its name, not a folder.
bool groupsTake(const QString& path)
{
    return !path.isEmpty() && SoundNames::isSoundFile(path) && !QFileInfo(path).isDir();
}

} // namespace

DropController::DropController(KitDocument& document, SoundListController& soundList, SoundGroupsController& groupPanel,
    const ModuleSoundQueue& moduleQueue, const SoundPanelState& panelState, const DropWidgets& widgets,
    QObject* parent)
    : QObject(parent)
    , doc(document)
    , list(soundList)
    , groups(groupPanel)
    , module(moduleQueue)
    , panel(panelState)
    , w(widgets)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new FileDragsOnText(this));
}

DropController::~DropController() = default;

bool FileDragsOnText::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        || !qobject_cast<QLineEdit*>(watched))
        return QObject::eventFilter(watched, event);
    auto* e = static_cast<QDropEvent*>(event);
    const QMimeData* data = e->mimeData();
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (std::none_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); }))
        return QObject::eventFilter(watched, event);
    e->ignore();
    return true;
}

// ---- routing ---------------------------------------------------------------------

DropController::Target DropController::targetOf(QObject* object, int* pad) const
{
    if (!object)
        return Target::None;
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
        if (w.padGroup[p] && object == w.padGroup[p]) {
            *pad = p;
            return Target::Pad;
        }
    }
    if (object == w.listArea && onPage(w.rightStack, ListPage))
        return Target::SoundList;
    if (object == w.hiHatArea && onPage(w.leftStack, PickPage))
        return Target::HiHat;
    if (object == w.stepArea)
        return Target::Steps;
    if (object == w.groupsArea && onPage(w.leftStack, GroupsPage))
        return Target::Groups;
    return Target::None;
}

bool DropController::accepts(Target target, const QMimeData* data) const
{
    if (!data)
        return false;
    switch (target) {
    case Target::Pad:
        // Several sounds at once go to the sound list only.
        return !panel.dropToPadOrRight && data->hasFormat(SoundDrag::mimeFormat());
    case Target::SoundList:
    case Target::HiHat:
    case Target::Steps:
        return data->hasFormat(SoundDrag::mimeFormat());
    case Target::Groups:
        return groupsTakeSome(data);
    case Target::None:
        break;
    }
    return false;
}

bool DropController::filter(QObject* target, QEvent* event)
{
    const QEvent::Type type = event ? event->type() : QEvent::None;
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    int pad = -1;
    const Target t = targetOf(target, &pad);
    if (t == Target::None)
        return false;
    // QDragEnterEvent and QDragMoveEvent are drop events too.
    auto* e = static_cast<QDropEvent*>(event);
    const QMimeData* data = e->mimeData();
    // Files come from another program, and only the groups take them. The
    // groups keep a file's path, never the file: the drop is a copy, and a
    // drag offered only for a move (its source would delete what it thinks
    // moved) is refused while it moves and when it is dropped. The window's
    // own drags keep the action they propose.
    const bool files = t == Target::Groups;
    const bool offered = !files || e->possibleActions().testFlag(Qt::CopyAction);
    bool taken = false;
    if (!offered || !accepts(t, data)) {
        taken = false;
    } else if (type != QEvent::Drop) {
        taken = true;
    } else {
        switch (t) {
        case Target::Pad:
            taken = dropOnPad(pad, e->pos(), data);
            break;
        case Target::SoundList:
            taken = dropOnSoundList(e->pos(), data);
            break;
        case Target::HiHat:
            taken = dropOnHiHat(e->pos(), data);
            break;
        case Target::Steps:
            taken = dropOnStep(e->pos(), data);
            break;
        case Target::Groups:
            taken = dropFiles(data);
            break;
        case Target::None:
            break;
        }
    }
    if (!taken) {
        e->ignore();
    } else if (files) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->acceptProposedAction();
    }
    return true;
}

// ---- the data ------------------------------------------------------------------------

DropController::SoundKind DropController::soundKind(const QString& file) const
{
    if (file.isEmpty())
        return SoundKind::None;
    if (SoundAddress::isAddress(file))
        return KitFileRegistry::resolve(doc.rvkdFile, file).ok() ? SoundKind::KitFileSound : SoundKind::None;
    if (module.online() && module.inSoundFolder(file))
        return SoundKind::ModuleSound;
    if (SoundNames::isSoundFile(file))
        return SoundKind::AudioFile;
    return SoundKind::None;
}

bool DropController::droppedSound(const QMimeData* data, QString* name, QString* file, SoundKind* kind) const
{
    if (!SoundDrag::parse(data, name, file))
        return false;
    *file = QDir::toNativeSeparators(*file);
    *kind = soundKind(*file);
    if (*kind != SoundKind::None)
        return true;
    // A sound kept in a kit file that is gone from the disk: said so, with
    // the kit file's path.
    if (SoundAddress::isAddress(*file)) {
        const QString kitFile = SoundAddress::presencePath(*file);
        if (!QFileInfo::exists(kitFile))
            DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::soundMissing(*name, kitFile));
    }
    return false;
}

int DropController::padKit() const
{
    // The kit number field names the current kit; empty or out of range: none.
    const int k = w.kitNumber ? KitNumber::parse(w.kitNumber->text()) - 1 : -1;
    return k >= 0 && k < doc.kitAttrList.size() ? k : -1;
}

bool DropController::listed(const QString& file) const
{
    // In USB device mode a new sound's row comes only once the module has
    // it; its record is there at once.
    for (const KitModel::SOUND_INDEX& r : doc.waveLoadKitAttrList) {
        if (r.file == file)
            return true;
    }
    return false;
}

bool DropController::addToList(const QString& name, const QString& file, SoundKind kind)
{
    if (listed(file))
        return true;
    // A file of the module's sound folder is a module sound only as a record
    // of the list; it is never added to the module again.
    if (kind == SoundKind::ModuleSound)
        return true;
    if (list.appendSound(name, file) == SoundListController::Append::Full) {
        DialogService::warning(w.dialogParent, SoundMessages::warning(), SoundMessages::soundLimit());
        return false;
    }
    return true;
}

// ---- the drops -------------------------------------------------------------------------

bool DropController::dropOnPad(int pad, const QPoint& pos, const QMimeData* data)
{
    if (pad < 0 || pad >= KitModel::PAD_NUM_MAX || panel.dropToPadOrRight)
        return false;
    const int k = padKit();
    if (k < 0)
        return false;
    QString name;
    QString file;
    SoundKind kind = SoundKind::None;
    if (!droppedSound(data, &name, &file, &kind))
        return false;

    const bool footSwitch = pad >= KitModel::EXTEND_INPUT_NUM;
    int layer = -1;
    if (lies(w.padGroup[pad], w.padLabelA[pad], pos))
        layer = 0;
    else if (!footSwitch && lies(w.padGroup[pad], w.padLabelB[pad], pos))
        layer = 1;

    if (!footSwitch) {
        // The sound's file, or the kit file that holds it, must be there.
        const QString path = SoundAddress::presencePath(file);
        if (!QFileInfo::exists(path)) {
            DialogService::warning(w.dialogParent, SoundMessages::error(), SoundMessages::soundMissing(name, path));
            return false;
        }
    }

    // The sound joins the list even when it lands on neither label.
    if (!addToList(name, file, kind))
        return false;
    if (layer < 0)
        return true;

    KitModel::KIT_PAD_SETTING& p = doc.kitAttrList[k].kpadChunk[pad];
    if (layer == 0) {
        p.soundName0 = name;
        p.soundFile0 = file;
    } else {
        p.soundName1 = name;
        p.soundFile1 = file;
    }
    // The pad panel's copy keeps its settings; only the sound follows.
    QVector<KitModel::KIT_PAD_SETTING>& copy = doc.kitPadList[k];
    if (pad < copy.size()) {
        KitModel::KIT_PAD_SETTING& c = copy[pad];
        if (layer == 0) {
            c.soundName0 = name;
            c.soundFile0 = file;
        } else {
            c.soundName1 = name;
            c.soundFile1 = file;
        }
    }

    QVector<int> changed{k};
    if (kind == SoundKind::ModuleSound) {
        // A sound of the module: every layer that plays it takes its number
        // and length on the module.
        for (const KitModel::SOUND_INDEX& r : doc.waveLoadKitAttrList) {
            if (r.file != file)
                continue;
            const qint64 size = QFileInfo(file).size();
            const quint32 length =
                quint32(qBound<qint64>(0, size, std::numeric_limits<quint32>::max()));
            for (int other : ModuleSync::repointSound(doc.kitAttrList, file, file, r.wave_No, length)) {
                if (!changed.contains(other))
                    changed.append(other);
            }
            break;
        }
    }
    for (int kit : qAsConst(changed))
        doc.notifyKitChanged(kit);
    return true;
}

bool DropController::dropOnSoundList(const QPoint& pos, const QMimeData* data)
{
    if (w.listView && !lies(w.listArea, w.listView, pos))
        return false;
    if (padKit() < 0)
        return false;
    QString name;
    QString file;
    SoundKind kind = SoundKind::None;
    if (!droppedSound(data, &name, &file, &kind))
        return false;
    return addToList(name, file, kind);
}

bool DropController::dropOnHiHat(const QPoint& pos, const QMimeData* data)
{
    const int layer = boxAt(w.hiHatArea, w.hiHatBox, KitModel::HH_NUM_MAX, pos);
    if (layer < 0)
        return false;
    const int k = w.kitNo ? w.kitNo->value() - 1 : -1;
    if (k < 0 || k >= doc.kitAttrList.size())
        return false;
    QString name;
    QString file;
    SoundKind kind = SoundKind::None;
    if (!droppedSound(data, &name, &file, &kind))
        return false;

    KitModel::PEDAL_SETTING& h = doc.kitAttrList[k].pedalChunk;
    QString* names[KitModel::HH_NUM_MAX] = {
        &h.hh_wave1_name, &h.hh_wave2_name, &h.hh_wave3_name, &h.hh_wave4_name, &h.hh_wave5_name};
    QString* files[KitModel::HH_NUM_MAX] = {
        &h.hh_wave1_file, &h.hh_wave2_file, &h.hh_wave3_file, &h.hh_wave4_file, &h.hh_wave5_file};
    *names[layer] = name;
    *files[layer] = file;
    doc.notifyKitChanged(k);
    return true;
}

bool DropController::dropOnStep(const QPoint& pos, const QMimeData* data)
{
    const int step = boxAt(w.stepArea, w.stepBox, KitChains::STEP_COUNT, pos);
    if (step < 0)
        return false;
    QString number;
    QString kitName;
    if (!SoundDrag::parse(data, &number, &kitName))
        return false;
    // A kit number as the kit list writes it: 1 to 100, no sign, no zeros in front.
    const int kit = KitNumber::parse(number);
    if (kit < 1 || kit > doc.kitAttrList.size())
        return false;
    const int chain = w.chainNo ? w.chainNo->value() : 0;
    if (!KitChains::setStep(doc.kitChainList, chain, step, kit))
        return false;
    doc.notifyKitChainsChanged();
    return true;
}

bool DropController::groupsTakeSome(const QMimeData* data) const
{
    // The groups of an editor that does not hold the group file take no sounds.
    if (!data || !data->hasUrls() || !w.groupsView || groups.readOnly())
        return false;
    const QAbstractItemModel* model = w.groupsView->model();
    if (!model || model->rowCount() == 0)
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return groupsTake(droppedPath(url)); });
}

bool DropController::dropFiles(const QMimeData* data)
{
    if (!groupsTakeSome(data))
        return false;
    const QAbstractItemModel* model = w.groupsView->model();

    // The group of the current row (a sound's group), or the bottom group
    // when nothing is selected.
    int row = model->rowCount() - 1;
    const QItemSelectionModel* selection = w.groupsView->selectionModel();
    const QModelIndex current = w.groupsView->currentIndex();
    if (selection && selection->hasSelection() && current.isValid())
        row = current.parent().isValid() ? current.parent().row() : current.row();

    QStringList paths;
    QSet<QString> seen;
    QStringList present;
    for (const QUrl& url : data->urls()) {
        const QString path = droppedPath(url);
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        paths.append(path);
        if (SoundNames::modelHasSound(model, path, 1))
            present.append(path);
    }
    if (!present.isEmpty()
        && DialogService::question(w.dialogParent, SoundMessages::information(), SoundMessages::duplicatesInGroups(),
               QMessageBox::Ok | QMessageBox::No)
            == QMessageBox::No) {
        for (const QString& p : qAsConst(present))
            paths.removeAll(p);
    }
    QStringList files;
    for (const QString& p : qAsConst(paths)) {
        if (groupsTake(p))
            files.append(p);
    }
    if (files.isEmpty())
        return false;
    groups.addFilesToRow(row, files);
    return true;
}
