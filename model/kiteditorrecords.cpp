/*
 * Keeps the per-kit editor arrays in step. A reset fills every one of the KIT_MAX_COUNT slots. The
 * swap and copy helpers move all six arrays and the name list together, so a kit's pads, link
 * groups and effect memory never end up in another kit's slot.
 */
#include "kiteditorrecords.h"

#include <utility>

namespace {

bool validKit(int k)
{
    return k >= 0 && k < KitModel::KIT_MAX_COUNT;
}

} // namespace

void KitEditorRecords::resetKitRecords(const QVector<KitModel::soundKit>& kits)
{
    // Built once and copied into every slot, so each kit starts with the same default effect
    // values.
    const KitEffects::EffectMemory effects = KitEffects::EffectMemory::defaults();
    kitNameList.clear();
    for (int k = 0; k < KitModel::KIT_MAX_COUNT; ++k) {
        kitPadList[k].clear();
        // Slots past the end of kits get no pads and no name. kitNameList can then be shorter than
        // KIT_MAX_COUNT, which is why swap and copy check the name indexes on their own.
        if (k < kits.size()) {
            for (const KIT_PAD_SETTING& pad : kits.at(k).kpadChunk)
                kitPadList[k].append(pad);
            kitNameList.append(kits.at(k).kit_name);
        }
        kitLinkList[k] = QVector<LINK_GROUP>(LinkGroups::GROUP_COUNT);
        kitEffectList1[k] = effects.kitEffect[0];
        kitEffectList2[k] = effects.kitEffect[1];
        kitEffectList3[k] = effects.kitEffect[2];
        kitEffectList4[k] = effects.activeFx;
    }
}

QVector<KitEditorRecords::KIT_EFFECT>* KitEditorRecords::effectList(int effect)
{
    switch (effect) {
    case 0:
        return kitEffectList1;
    case 1:
        return kitEffectList2;
    case 2:
        return kitEffectList3;
    case 3:
        return kitEffectList4;
    default:
        return nullptr;
    }
}

const QVector<KitEditorRecords::KIT_EFFECT>* KitEditorRecords::effectList(int effect) const
{
    // Reuses the non-const switch; nothing is written through the pointer it returns.
    return const_cast<KitEditorRecords*>(this)->effectList(effect);
}

void KitEditorRecords::swapKitRecords(int a, int b)
{
    if (!validKit(a) || !validKit(b) || a == b)
        return;
    std::swap(kitPadList[a], kitPadList[b]);
    std::swap(kitLinkList[a], kitLinkList[b]);
    std::swap(kitEffectList1[a], kitEffectList1[b]);
    std::swap(kitEffectList2[a], kitEffectList2[b]);
    std::swap(kitEffectList3[a], kitEffectList3[b]);
    std::swap(kitEffectList4[a], kitEffectList4[b]);
    // Guarded separately because kitNameList may be shorter than the fixed arrays checked above.
    if (a < kitNameList.size() && b < kitNameList.size())
        std::swap(kitNameList[a], kitNameList[b]);
}

void KitEditorRecords::copyKitRecords(int from, int to)
{
    if (!validKit(from) || !validKit(to) || from == to)
        return;
    kitPadList[to] = kitPadList[from];
    kitLinkList[to] = kitLinkList[from];
    kitEffectList1[to] = kitEffectList1[from];
    kitEffectList2[to] = kitEffectList2[from];
    kitEffectList3[to] = kitEffectList3[from];
    kitEffectList4[to] = kitEffectList4[from];
    if (from < kitNameList.size() && to < kitNameList.size())
        kitNameList[to] = kitNameList[from];
}
