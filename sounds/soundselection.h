#pragma once
// What happens when a sound is picked in one of the three sound lists: a
// running preview ends, the sound is checked to exist, it is named on the
// preview row and becomes the preview's reference. The right-hand sound
// list also sets the Export and Delete actions of its menu, shows the
// sound's format ("16bit/48000Hz/Stereo") and starts the drag of a pressed
// sound; a sound inside an opened kit file is first checked to be still the
// one that was read.

#include "sounds/sounddrag.h"

#include <QModelIndex>
#include <QObject>
#include <QVector>

#include <functional>

class KitDocument;
class PreviewController;
class QAction;
class QLabel;
class QTreeView;
class QWidget;
struct ModuleSoundQueue;
struct SoundPanelState;

struct SoundSelectionWidgets {
    QTreeView* soundList = nullptr;  // totalWaveTreeView
    QTreeView* groups = nullptr;     // waveGroupTreeView
    QTreeView* pickList = nullptr;   // soundListTreeView
    QLabel* waveInfo = nullptr;      // waveInfoShow
    QWidget* kitNumber = nullptr;    // loses the focus on a pick
    QWidget* kitName = nullptr;      // loses the focus and its frame on a pick
    QVector<QWidget*> pickFocus;     // fields that lose the focus on a pick-list pick
    QAction* exportAction = nullptr; // the sound list menu's Export Sound
    QAction* deleteAction = nullptr; // the sound list menu's Delete Sound
    // The last press on the sound list was made with the right button.
    std::function<bool()> rightPress;
    // The last press on the sound list was part of a double click; reading
    // it clears it (the macOS program starts no drag then).
    std::function<bool()> takeDoubleClick;
    QWidget* dialogParent = nullptr;
    bool mac = false;
};

class SoundSelectionController final : public QObject {
    Q_OBJECT
public:
    SoundSelectionController(const KitDocument& document, const ModuleSoundQueue& module, SoundPanelState& state,
                             const SoundSelectionWidgets& widgets, QObject* parent = nullptr);

    void setPreview(PreviewController* preview) { m_preview = preview; }
    // Runs the drags of the sound list (a QDrag with the move action by default).
    void setDragRunner(SoundDrag::Runner runner) { m_drag = std::move(runner); }
    // True for a sound file of the module (shown as the stored format).
    void setModuleSoundTest(std::function<bool(const QString&)> test) { m_isModuleSound = std::move(test); }

    // The selection of the sound list changed; `index` is its current index.
    void selectItemChanged(const QModelIndex& index);
    // A press on a row of the sound list (after the selection changed).
    void soundListPressed(const QModelIndex& index);
    // The selection of the groups panel or of the pick list changed.
    void leftSelectItemChanged(const QModelIndex& index);
    void leftHHSelectItemChanged(const QModelIndex& index);

    // Checks the sound and shows its format in the information label; true
    // when the sound may be used. `pressed` picks the press handler's text
    // for a sound that is not a WAV file.
    bool showWaveInfo(const QString& name, const QString& file, bool pressed);

private:
    enum class Handler { Selection, Press };
    // A pick in the sound list clears the groups panel's selection and the
    // other way round. The cleared view's own selection handler is not run
    // for it: it would clear the selection just made, and the press that
    // made it would find nothing to drag.
    void clearOther(QTreeView* view);
    void soundListPicked(const QModelIndex& index, Handler handler);
    void stopRunningPreview();
    void refuseMissing(const QString& name, const QString& path);
    bool isLocked(const QString& file) const;
    QString notWaveText(bool pressed) const;

    const KitDocument& doc;
    const ModuleSoundQueue& module;
    SoundPanelState& state;
    SoundSelectionWidgets w;
    PreviewController* m_preview = nullptr;
    SoundDrag::Runner m_drag;
    std::function<bool(const QString&)> m_isModuleSound;
    bool m_clearingOther = false;  // inside clearOther
};
