#pragma once
// Drag and drop inside the main window, and audio files dropped onto it from
// outside. The window installs itself as the event filter of every drop
// target and forwards drag enter, drag move and drop events here:
//
//   pad cells        a sound onto layer A or B (FS1 and FS2: layer A only);
//                    the sound also joins the sound list once
//   the sound list   a sound joins the list
//   hi-hat layers    a sound onto one of the five layers of the current kit
//                    (the sound list is left alone)
//   kit-chain steps  a kit from the kit list onto a step of the chain shown
//   sound groups     audio files from outside join the current group
//
// Files come from another program. While they move and when they are
// dropped they are refused (the pointer says no) when they hold no file the
// groups take, or when the drag is offered only for a move (its source would
// delete what it thinks moved); else they are answered as a copy: the groups
// keep paths, never files. Sounds and kits dragged inside the window keep
// the action they propose. Text fields take no files (FileDragsOnText).
//
// Sounds and kits travel as "mimeformat" data: the UTF-8 text name "*" file
// (a sound: its file is a path or an address inside an opened kit file) or
// number "*" name (a kit), split at the first "*". Data that does not split
// into two non-empty parts, or whose file is neither an audio file, nor an
// address of a sound in an opened kit file, nor a sound on the module (USB
// device mode), is refused and changes nothing.
//
// Everything a drop changes goes into the document, whose listeners show
// it (the pad map and the hi-hat names follow kitChanged, the steps
// kitChainsChanged, the pick list soundsChanged). In USB device mode a new
// sound is queued for the module by the sound list (its moduleUpdate), and a
// sound of the module dropped onto a pad gets its module number and length.

#include "model/kitchains.h"
#include "model/kitconstants.h"

#include <QObject>
#include <QPoint>
#include <QString>

class KitDocument;
class QEvent;
class QLineEdit;
class QMimeData;
class QSpinBox;
class QStackedWidget;
class QTreeView;
class QWidget;
class SoundGroupsController;
class SoundListController;
struct ModuleSoundQueue;
struct SoundPanelState;

struct DropWidgets {
    QWidget* dialogParent = nullptr;
    QLineEdit* kitNumber = nullptr;   // kitNumber: the current kit of pad and sound-list drops
    QSpinBox* kitNo = nullptr;        // kitNoSpinBox: the current kit of hi-hat drops
    QWidget* padGroup[KitModel::PAD_NUM_MAX] = {};   // the 19 pad cells
    QWidget* padLabelA[KitModel::PAD_NUM_MAX] = {};
    QWidget* padLabelB[KitModel::PAD_NUM_MAX] = {};  // none for FS1 and FS2
    QWidget* hiHatArea = nullptr;                    // pedalWidget
    QWidget* hiHatBox[KitModel::HH_NUM_MAX] = {};    // the five layers' group boxes
    QStackedWidget* leftStack = nullptr;             // left_stackedWidget: 0 the groups, 2 the pick list
    QWidget* stepArea = nullptr;                     // stepWidget
    QWidget* stepBox[KitChains::STEP_COUNT] = {};    // the 20 steps' group boxes
    QSpinBox* chainNo = nullptr;                     // kitChainNoSpinBox: the chain shown
    QWidget* groupsArea = nullptr;                   // left_stackedSoundWidget
    QTreeView* groupsView = nullptr;                 // waveGroupTreeView
    QStackedWidget* rightStack = nullptr;            // right_stackedWidget: 0 the sound list
    QWidget* listArea = nullptr;                     // right_stackedWidgetPage1
    QWidget* listView = nullptr;                     // totalWaveTreeView
};

// Text fields (every line edit of the program: the kit name, the kit
// number, a rename's field) take typed or dragged text, never files: a drag
// that carries a local file is refused there while it moves and when it is
// dropped, instead of its address becoming the text and the drag being
// answered as the other program proposes (a move, perhaps). Other drags are
// the fields' own. An application event filter; the drop controller
// installs one for as long as it lives.
class FileDragsOnText : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class DropController : public QObject {
    Q_OBJECT

public:
    DropController(KitDocument& document, SoundListController& soundList, SoundGroupsController& groups,
        const ModuleSoundQueue& module, const SoundPanelState& panel, const DropWidgets& widgets,
        QObject* parent = nullptr);
    ~DropController() override;

    // The window's event filter: true when event is a drag enter, drag move
    // or drop on one of the targets and was dealt with here (accepted or
    // ignored); false for everything else.
    bool filter(QObject* target, QEvent* event);

    // The drops themselves; pos in the target's coordinates. True when the
    // drop was taken (something may still be unchanged, e.g. a pad drop
    // outside both labels), false when it was refused.
    bool dropOnPad(int pad, const QPoint& pos, const QMimeData* data);
    bool dropOnSoundList(const QPoint& pos, const QMimeData* data);
    bool dropOnHiHat(const QPoint& pos, const QMimeData* data);
    bool dropOnStep(const QPoint& pos, const QMimeData* data);
    bool dropFiles(const QMimeData* data);

    // What a dropped sound's file names.
    enum class SoundKind {
        None,           // none of the below: the drop is refused
        AudioFile,      // a file with an audio file's extension
        KitFileSound,   // the address of a sound of an opened kit file
        ModuleSound,    // a file in the module's sound folder (USB device mode)
    };
    SoundKind soundKind(const QString& file) const;

    // The dropped sound's name, file (native separators) and kind; false when
    // the data does not split or names no sound the editor can take.
    bool droppedSound(const QMimeData* data, QString* name, QString* file, SoundKind* kind) const;

private:
    enum class Target { None, Pad, SoundList, HiHat, Steps, Groups };
    Target targetOf(QObject* object, int* pad) const;
    bool accepts(Target target, const QMimeData* data) const;
    // Whether the groups take some of the files data carries (they may
    // still skip the others): the drag's answer while it moves, and the
    // drop's first test.
    bool groupsTakeSome(const QMimeData* data) const;
    int padKit() const;
    bool listed(const QString& file) const;
    // The sound joins the sound list unless it is listed; false after the
    // limit warning.
    bool addToList(const QString& name, const QString& file, SoundKind kind);

    KitDocument& doc;
    SoundListController& list;
    SoundGroupsController& groups;
    const ModuleSoundQueue& module;
    const SoundPanelState& panel;
    DropWidgets w;
};
