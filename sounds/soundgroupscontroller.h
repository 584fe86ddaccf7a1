#pragma once
// The sound groups panel ("LOCAL SOUNDS"): the user's local sound library in
// named groups, and the pick list of pads and hi-hat layers that the panel
// shows in place of the groups while pads are edited. Built from the panel
// state (kept names, drag flags), the group tree model and the widgets;
// MainWindow1's slots of the panel forward here.
//
// Groups and sounds get new names in place; a refused name brings back the
// last accepted one (the kept names of SoundPanelState). Pressing a sound
// ends a running preview, picks the sound for the preview and starts a drag
// of each selected sound towards the sound list or a pad.

#include "sounds/sounddrag.h"
#include "sounds/soundfilexml.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct ModuleSoundQueue;
class PreviewController;
class QAbstractItemView;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QWidget;
struct SoundPanelState;

struct SoundGroupsWidgets {
    QTreeView* view = nullptr;                   // waveGroupTreeView
    // True when the view's latest press had exactly the right button down
    // (its context menu opened): no drag follows it.
    std::function<bool()> rightPress;
    QAbstractItemView* soundListView = nullptr;  // totalWaveTreeView: its selection ends on a press here
    QWidget* kitNumber = nullptr;                // loses the focus on a press
    QWidget* kitName = nullptr;                  // loses the focus on a press; its frame goes
    QTreeView* pickView = nullptr;               // soundListTreeView, the pick list
    QVector<QWidget*> pickFocus;                 // fields that lose the focus on a pick-list press
    QWidget* dialogParent = nullptr;
    bool mac = false;                            // the macOS program: its texts, the kit name's frame stays
};

class SoundGroupsController : public QObject {
    Q_OBJECT
public:
    SoundGroupsController(SoundPanelState& state, QStandardItemModel* groups, const ModuleSoundQueue& module,
                          const SoundGroupsWidgets& widgets, QObject* parent = nullptr);
    ~SoundGroupsController() override;

    // The group that cannot be renamed or deleted.
    static QString defaultGroup() { return QStringLiteral("Default"); }

    // The preview whose running sound a press ends and which plays the
    // sound picked last (may be null).
    void setPreview(PreviewController* preview);
    // Runs the drags (a QDrag with the move action by default).
    void setDragRunner(SoundDrag::Runner runner) { m_drag = std::move(runner); }
    // The icon of the sounds of the panel.
    void setSoundIcon(const QIcon& icon) { m_soundIcon = icon; }

    // Start-up: the group "Default", read-only, when the panel has none.
    void addDefaultGroup();

    // The group file is another running editor's (sounds/soundgroupfilelock.h):
    // the groups are shown as they were read and nothing changes them here.
    // NEW, DEL, ADD, drops and adds from the sound list are refused, and the
    // view edits no name in place.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    // ---- groups and sounds
    // NEW: a group of the name asked for, inserted as the top row (a name
    // the group file would not give back as it is is refused).
    void createGroup();
    // DEL and the menu's Delete Sound: the selected groups and sounds,
    // after a confirmation.
    void deleteSelected();
    // ADD: audio files chosen in the file dialog into the selected group.
    void addFromDialog();
    // Appends the files to the group named group as sounds named after the
    // files; no name rule. None of them when they would pass a bound of the
    // group file (soundfilexml::limitPassed), when the file would not give
    // a path back as it is (soundfilexml::keepsAsIs), or when a path names
    // no file as the program reads it (SystemPath::namesItself: a name not
    // valid in the system's encoding): the user is told which. Nothing for
    // a group that does not exist.
    void addFiles(const QString& group, const QStringList& files);
    // The same for the group in top-level row `row` of the tree (files
    // dropped onto the panel); nothing for a row that is no group.
    void addFilesToRow(int row, const QStringList& files);
    // The model's itemChanged: a group's or sound's name changed in place.
    void itemChanged(QStandardItem* item);
    // The snapshot of the groups, rebuilt from the model.
    void updateSoundGroupList();

    // ---- pressing
    void pressed(const QModelIndex& index);
    void pickListPressed(const QModelIndex& index);
    // The pick list's itemChanged: a name that breaks the sound-name rules
    // is replaced by a fallback name.
    void pickListItemChanged(QStandardItem* item);

signals:
    // A sound of the panel has a new name: it is carried on to the kits and
    // the lists that use its file.
    void soundRenamed(const QString& file, const QString& name);

private:
    // True when the groups, changed by `change` (the model's as they stand
    // when empty), stay within the bounds of the group file; else the user
    // is told which bound, and false.
    bool fitsFile(const std::function<void(QVector<soundfilexml::strSoundGroup>&)>& change);
    // True, after telling the user, when the group file would not give the
    // group name back as it is (soundfilexml::keepsAsIs); `renamed`: the
    // name of a group renamed in place, else that of a new group.
    bool refuseUnkeptName(const QString& name, bool renamed);
    int entryOf(int groupRow) const;
    QVector<QString>* keptSounds(int groupRow);
    void groupNameChanged(QStandardItem* item);
    void soundNameChanged(QStandardItem* item);
    void runDrag(QWidget* source, const QString& name, const QString& file);

    SoundPanelState& state;
    QStandardItemModel* model;
    const ModuleSoundQueue& module;
    SoundGroupsWidgets w;
    QPointer<PreviewController> m_preview;
    SoundDrag::Runner m_drag;
    QIcon m_soundIcon;
    bool m_readOnly = false;
    int m_editTriggers = 0;  // the view's, while read-only
};
