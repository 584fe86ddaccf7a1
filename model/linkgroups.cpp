/*
 * Reads and writes the five link-group pairs of a kit record. Group 0 maps to the kit's own two
 * fields, and groups 1 to 4 map to the pedal record's fields. group and setGroup use the same
 * switch, so what setGroup stores under g is what group returns for g.
 */
#include "linkgroups.h"

namespace LinkGroups {

LINK_GROUP group(const KitModel::soundKit& kit, int g)
{
    const KitModel::PEDAL_SETTING& p = kit.pedalChunk;
    switch (g) {
    case 0:
        return {kit.pad_link1, kit.pad_link2};
    case 1:
        return {p.pad_link2_1, p.pad_link2_2};
    case 2:
        return {p.pad_link3_1, p.pad_link3_2};
    case 3:
        return {p.pad_link4_1, p.pad_link4_2};
    case 4:
        return {p.pad_link5_1, p.pad_link5_2};
    default:
        // An out-of-range g yields the default pair (0, 0), which reads as both sides OFF.
        return {};
    }
}

void setGroup(KitModel::soundKit& kit, int g, LINK_GROUP pair)
{
    KitModel::PEDAL_SETTING& p = kit.pedalChunk;
    switch (g) {
    case 0:
        kit.pad_link1 = pair.link_pad1;
        kit.pad_link2 = pair.link_pad2;
        break;
    case 1:
        p.pad_link2_1 = pair.link_pad1;
        p.pad_link2_2 = pair.link_pad2;
        break;
    case 2:
        p.pad_link3_1 = pair.link_pad1;
        p.pad_link3_2 = pair.link_pad2;
        break;
    case 3:
        p.pad_link4_1 = pair.link_pad1;
        p.pad_link4_2 = pair.link_pad2;
        break;
    case 4:
        p.pad_link5_1 = pair.link_pad1;
        p.pad_link5_2 = pair.link_pad2;
        break;
    default:
        // An out-of-range g changes nothing in the kit.
        break;
    }
}

QVector<LINK_GROUP> groups(const KitModel::soundKit& kit)
{
    QVector<LINK_GROUP> out;
    // Filling indexes 0 to 4 in order means out[i] is always group(kit, i).
    out.reserve(GROUP_COUNT);
    for (int g = 0; g < GROUP_COUNT; ++g)
        out.append(group(kit, g));
    return out;
}

} // namespace LinkGroups
