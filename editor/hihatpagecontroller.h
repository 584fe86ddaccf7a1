#pragma once
// The hi-hat pedal page of the kit settings view: the five hi-hat sounds of
// the current kit, the Clear button, the checks of the three velocity
// thresholds and the sound pick list beside the page.
//
// The kit page shows a kit's pedal setting and commits it (names, layers);
// this controller keeps the threshold check in step with the kit shown
// (showKit, called on every show), so that a refused entry puts back the
// shown kit's own value or the last value accepted since.
//
// The pick list mirrors the right-hand sound list row for row: row i holds
// the name and file of row i of that list's model (setSoundList), or, while
// no such model is given, of sound i of the document's waveLoadKitAttrList.
// It is rebuilt as a whole (a fresh model set on the view) whenever the
// document's sound list changes (KitDocument::soundsChanged), when another
// list model is given, and on rebuildPickList().

#include "model/hihatthresholds.h"
#include "model/kitconstants.h"
#include "model/kitmodel.h"

#include <QObject>
#include <QPointer>
#include <QString>

class KitDocument;
class KitSelection;
class QLabel;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QStyle;
class QTreeView;
class QWidget;

struct HiHatWidgets {
    QLabel* name[KitModel::HH_NUM_MAX] = {};  // hh_wave1_name ... hh_wave5_name
    QSpinBox* layer[HiHatThresholds::EDITABLE] = {};  // hhLayer1SpinBox ... hhLayer3SpinBox
    QLabel* upperEnd[HiHatThresholds::BANDS] = {};    // labLayer1 ... labLayer4
    QTreeView* pickView = nullptr;            // soundListTreeView
    QStyle* viewStyle = nullptr;              // the window's proxy style, when set
};

class HiHatPageController : public QObject {
    Q_OBJECT

public:
    HiHatPageController(KitDocument& document, const KitSelection& selection, const HiHatWidgets& widgets,
        QObject* parent = nullptr);
    ~HiHatPageController() override;

    // Kit index is now shown on the page (the kit page calls this on every
    // show): refused threshold entries go back to its own values.
    void showKit(int kitIndex);

    // Editing of threshold box layer (0 to 2) finished: the entry is
    // accepted (the band's upper-end label follows) or the box goes back.
    void layerEdited(int layer);

    // The Clear button: the five hi-hat sounds of the current kit are
    // removed; thresholds and pedal control stay.
    void clear();

    // Shows hi-hat slot hhNum (0 to 4) of kit, whose index kitIndex is only
    // checked against the document's kits; nothing for another slot.
    void showSlot(const KitModel::soundKit& kit, int kitIndex, int hhNum);

    // ---- the pick list
    // A new, empty pick list on the view (the group item without rows).
    void newPickList();
    // The right-hand sound list's model (its one top item's child rows:
    // number, name, file), which the pick list mirrors from now on; the
    // pick list is rebuilt from it. nullptr: the document's records again.
    void setSoundList(QStandardItemModel* soundList);
    // The pick list rebuilt from the sound list.
    void rebuildPickList();
    // Removes row of the pick list; nothing for a row that does not exist.
    void removePickListRow(int row);
    QStandardItemModel* pickList() const { return model; }
    QStandardItem* pickGroup() const { return group; }

    // The text of the pick list's group item.
    static QString groupText() { return QStringLiteral("waveList"); }

signals:
    // A new pick list model is on the view (its selection model is new too).
    void pickListReplaced(QStandardItemModel* model);
    // An item of the current pick list changed (a rename in the list).
    void pickListItemChanged(QStandardItem* item);

private:
    void setModel(QStandardItemModel* fresh);

    KitDocument& doc;
    const KitSelection& selection;
    HiHatWidgets w;
    HiHatThresholds::Check check;
    QStandardItemModel* model = nullptr;
    QStandardItem* group = nullptr;
    QPointer<QStandardItemModel> soundList;
};
