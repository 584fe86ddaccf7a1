#pragma once
// Records the kit editor keeps beside each kit, indexed by kit index 0 to 99:
// the pad settings panel's working copy of the 19 inputs, the five link
// groups and the per-type memory of effect control values. They belong to
// their kit: moving or copying a kit moves or copies them with it
// (swapKitRecords, copyKitRecords). The document carries them as a section.

#include "globalpage.h"
#include "kitconstants.h"
#include "kiteffects.h"
#include "kitmodel.h"
#include "linkgroups.h"

#include <QString>
#include <QVector>

struct KitEditorRecords {
    using KIT_PAD_SETTING = KitModel::KIT_PAD_SETTING;
    using LINK_GROUP = LinkGroups::LINK_GROUP;
    using KIT_EFFECT = KitEffects::KIT_EFFECT;

    // ---- kit editor: per kit, beside kitAttrList
    QVector<KIT_PAD_SETTING> kitPadList[KitModel::KIT_MAX_COUNT];  // 19 inputs, pad order
    QVector<LINK_GROUP> kitLinkList[KitModel::KIT_MAX_COUNT];      // 5 groups
    QVector<KIT_EFFECT> kitEffectList1[KitModel::KIT_MAX_COUNT];   // kit effect 1, 8 types
    QVector<KIT_EFFECT> kitEffectList2[KitModel::KIT_MAX_COUNT];   // kit effect 2, 8 types
    QVector<KIT_EFFECT> kitEffectList3[KitModel::KIT_MAX_COUNT];   // kit effect 3, 8 types
    QVector<KIT_EFFECT> kitEffectList4[KitModel::KIT_MAX_COUNT];   // Active FX, 16 types
    QVector<QString> kitNameList;                                  // kit names of the main page

    // ---- global page: old-layout trigger attributes and the layout in use
    QVector<GlobalPage::PAD_FS_TRIG_ATTR> padTrigList;  // filled only for an old global layout
    GlobalPage::LED_TYPE curLed[GlobalPage::LED_RECORD_COUNT];  // LED records of an old global layout
    int globalSize = GlobalPage::CURRENT_GLOBAL_SIZE;   // size of the last global chunk read

    // The kit editor's records of a fresh editor: for every kit the 19
    // inputs of kits (as far as it has them), five groups OFF/OFF and the
    // default effect values; kitNameList from the kits' names.
    void resetKitRecords(const QVector<KitModel::soundKit>& kits);

    // The effect memory of one effect (0 to 2 kit effects, 3 the Active FX).
    QVector<KIT_EFFECT>* effectList(int effect);
    const QVector<KIT_EFFECT>* effectList(int effect) const;

    // Exchange or copy all records of two kit slots (kit indexes 0 to 99;
    // other indexes are ignored).
    void swapKitRecords(int a, int b);
    void copyKitRecords(int from, int to);
};
