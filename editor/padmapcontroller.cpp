/*
 * Writes one kit's name and the layer sound names of its inputs into the pad map's labels; showKit
 * covers the whole kit through showPad, while an index outside the kit list blanks the name field
 * and every label instead.
 */
#include "editor/padmapcontroller.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Skips null labels and writes only when the text differs, so repeated calls leave unchanged
// labels alone.
void setText(QLabel* label, const QString& text)
{
    if (label && label->text() != text)
        label->setText(text);
}

} // namespace

bool PadMapController::showKit(const QVector<KitModel::soundKit>& kits, int index)
{
    if (index < 0 || index >= kits.size()) {
        w.kitName->setText(QString());
        for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p) {
            setText(w.labelA[p], QString());
            setText(w.labelB[p], QString());
        }
        return false;
    }
    const KitModel::soundKit& kit = kits.at(index);
    if (w.kitName->text() != kit.kit_name)
        w.kitName->setText(kit.kit_name);
    setText(w.kitNameLabel, kit.kit_name);
    for (int p = 0; p < KitModel::PAD_NUM_MAX; ++p)
        showPad(kit, p);
    return true;
}

void PadMapController::showPad(const KitModel::soundKit& kit, int pad)
{
    if (pad < 0 || pad >= KitModel::PAD_NUM_MAX)
        return;
    setText(w.labelA[pad], kit.kpadChunk[pad].soundName0);
    if (pad < KitModel::EXTEND_INPUT_NUM)
        setText(w.labelB[pad], kit.kpadChunk[pad].soundName1);
}
