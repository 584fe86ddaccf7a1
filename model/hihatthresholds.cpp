/*
 * Checks edits of the three editable hi-hat velocity thresholds and remembers what a refused box
 * goes back to. range gives each layer's spin-box limits and start value, and accepts adds the
 * rule that neighbouring thresholds stay at least 2 apart. Check::edited applies accepts, stores
 * an accepted value and gets the one band label it changes from upperEnd.
 */
#include "hihatthresholds.h"

namespace HiHatThresholds {

Range range(int layer)
{
    switch (layer) {
    case 0:
        return {6, 126, 100};
    case 1:
        return {4, 124, 80};
    case 2:
        return {2, 122, 40};
    case 3:
        return {0, 0, 0};
    case 4:
        return {0, TOP_VELOCITY, 0};
    default:
        return {};
    }
}

bool accepts(int layer, int v, int l1, int l2, int l3)
{
    if (layer < 0 || layer >= EDITABLE)
        return false;
    const Range r = range(layer);
    if (v < r.minimum || v > r.maximum)
        return false;
    switch (layer) {
    case 0:
        // Strictly above l2 + 1: with l2 = 80, 82 is accepted and 81 is refused.
        return v > l2 + 1;
    case 1:
        return v > l3 + 1 && v < l1 - 1;
    default:
        return v < l2 - 1;
    }
}

QString upperEnd(int band, int l1, int l2, int l3)
{
    switch (band) {
    case 0:
        return QString::number(TOP_VELOCITY);
    case 1:
        return QString::number(l1 - 1);
    case 2:
        return QString::number(l2 - 1);
    case 3:
        return QString::number(l3 - 1);
    default:
        return QString();
    }
}

Check::Check()
{
    for (int i = 0; i < EDITABLE; ++i)
        kept[i] = range(i).start;
}

void Check::showKit(int l1, int l2, int l3)
{
    kept[0] = l1;
    kept[1] = l2;
    kept[2] = l3;
}

Check::Result Check::edited(int layer, int l1, int l2, int l3)
{
    Result r;
    if (layer < 0 || layer >= EDITABLE)
        return r;
    const int values[EDITABLE] = {l1, l2, l3};
    const int v = values[layer];
    if (!accepts(layer, v, l1, l2, l3)) {
        r.value = kept[layer];
        return r;
    }
    kept[layer] = v;
    r.accepted = true;
    r.value = v;
    // Layer index n bounds band n + 1 from above, so that is the only label that changes. Editing
    // l1 to 90 relabels band 1 "89".
    r.band = layer + 1;
    r.label = upperEnd(r.band, l1, l2, l3);
    return r;
}

int Check::restoreValue(int layer) const
{
    return layer >= 0 && layer < EDITABLE ? kept[layer] : 0;
}

} // namespace HiHatThresholds
