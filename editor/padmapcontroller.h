#pragma once
// The pad map of the main page: the sound names of layers A and B of the 19
// inputs of one kit, and the kit's name above them.

#include "model/kitconstants.h"
#include "model/kitmodel.h"

#include <QVector>

class QLabel;
class QLineEdit;

struct PadMapWidgets {
    QLabel* labelA[KitModel::PAD_NUM_MAX] = {};
    QLabel* labelB[KitModel::PAD_NUM_MAX] = {};  // none for FS1 and FS2
    QLineEdit* kitName = nullptr;                // the main page's kit-name field
    QLabel* kitNameLabel = nullptr;              // the kit settings view's name
};

class PadMapController {
public:
    explicit PadMapController(const PadMapWidgets& widgets) : w(widgets) {}

    // Shows kit index of kits. False (empty name field and labels, the
    // settings view's name label unchanged) when kits has no such kit.
    bool showKit(const QVector<KitModel::soundKit>& kits, int index);
    // Shows the labels of one input of kit.
    void showPad(const KitModel::soundKit& kit, int pad);

private:
    PadMapWidgets w;
};
