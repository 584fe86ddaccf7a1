#pragma once
// The pad map's context menu and the CLEAR button.
//
// A right press on a pad label prepares the menu for that label's layer:
// "Pad Copy " for PAD1 to PAD9, "Clear Assignments" when the layer has a
// sound (the label is then highlighted while the pointer is over it). A left
// press on any label removes every highlight. The menu acts on the layer of
// the last right press in the current kit; Pad Copy goes through the Pad
// Copy dialog, whose answer names the kit it showed. CLEAR removes the
// sounds of all 19 inputs of the current kit.
//
// Every edit tells the document (notifyKitChanged) and shows the current
// kit on the pad map again.

#include "model/kitconstants.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class KitDocument;
class KitSelection;
class PadMapController;
class QAction;
class QLabel;
class QMenu;
class QWidget;

struct PadMenuWidgets {
    QWidget* dialogParent = nullptr;
    QLabel* labelA[KitModel::PAD_NUM_MAX] = {};
    QLabel* labelB[KitModel::PAD_NUM_MAX] = {};  // none for FS1 and FS2
};

class PadMenuController : public QObject {
    Q_OBJECT

public:
    PadMenuController(KitDocument& document, const KitSelection& selection, PadMapController& map,
        const PadMenuWidgets& widgets, QObject* parent = nullptr);

    // Runs before an edit: commits what the kit settings view holds.
    void setCommit(std::function<void()> commit) { commitShown = std::move(commit); }

    // The menu and its two entries (made once by the window, which connects
    // the entries to openPadCopy and clearLayer). Without them a right press
    // prepares nothing and shows nothing.
    void setMenu(QMenu* menu, QAction* padCopy, QAction* padClear);
    // The Pad Copy dialog, shown by openPadCopy(). Whoever makes it connects
    // padCopyRequested to its source slot and its answer to padCopyAnswered.
    void setCopyDialog(QWidget* dialog) { copyDialog = dialog; }

    // Style sheets of a highlighted label and of a plain one.
    static QString highlightStyle();
    static QString plainStyle();

    // A right press on the label named labelName: the menu's entries are
    // prepared for it. False (nothing changes) when the name is no pad
    // label or there is no current kit or no menu.
    bool prepare(const QString& labelName);
    // prepare(), then the menu is shown at globalPos (the call returns at
    // once; the choice arrives through the menu's entries).
    void rightPress(const QString& labelName, const QPoint& globalPos);
    // A left press on a pad label: every label loses its highlight.
    void leftPress();

    // "Clear Assignments": the layer of the last right press loses its sound.
    void clearLayer();
    // "Pad Copy ": the dialog is told the current kit and the pad of the
    // last right press, and is shown.
    void openPadCopy();
    // The dialog's answer: kit number, source and destination pad numbers
    // (counted from 1; 0, 0, 0 when cancelled).
    void padCopyAnswered(int kit, int srcPad, int dstPad);

    // "CLEAR": the sounds of all 19 inputs of the current kit are removed.
    void clearKit();

    // Target of the last right press: pad index 0 to 18, layer 0 (A) or 1 (B).
    int pad() const { return curPad; }
    int layer() const { return curLayer; }

signals:
    // Sent to the Pad Copy dialog: kit number 1 to 100, pad number 1 to 9.
    void padCopyRequested(int kit, int pad);

private:
    QLabel* label(int pad, int layer) const;
    void showCurrentKit();

    KitDocument& doc;
    const KitSelection& selection;
    PadMapController& map;
    PadMenuWidgets w;
    std::function<void()> commitShown;
    QMenu* menu = nullptr;
    QAction* copyAction = nullptr;
    QAction* clearAction = nullptr;
    QWidget* copyDialog = nullptr;
    int curPad = 0;
    int curLayer = 0;
};
