#pragma once
// Link groups of a kit: five pairs of inputs. The first pair is stored in the
// kit record, pairs 2 to 5 in its hi-hat pedal record.

#include "kitmodel.h"

#include <QVector>
#include <QtGlobal>

namespace LinkGroups {

// One group: the indexes of the two pad selectors, 0 "OFF", 1 to 9
// "PAD1" ... "PAD9", 10 to 17 "Trig1" ... "Trig8".
struct LINK_GROUP {
    quint8 link_pad1 = 0;
    quint8 link_pad2 = 0;
};

constexpr int GROUP_COUNT = 5;
constexpr int INPUT_ITEMS = 18;

// Group g (0 to 4) of a kit record; (0, 0) for another g.
LINK_GROUP group(const KitModel::soundKit& kit, int g);
// Stores group g (0 to 4) into the kit record; nothing for another g.
void setGroup(KitModel::soundKit& kit, int g, LINK_GROUP pair);
// The five groups of a kit record, group 1 first.
QVector<LINK_GROUP> groups(const KitModel::soundKit& kit);

// Whether an input may be chosen on one side of a group whose other side
// holds other: any input differing from it, and "OFF" always.
inline bool allowed(int input, int other)
{
    return input == 0 || input != other;
}

} // namespace LinkGroups
