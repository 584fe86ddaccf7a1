#pragma once
// What the global page shows: its start texts, the default trigger
// attributes of the 19 inputs, and the texts of a trigger-attribute record
// and of a master-effect slot. Widget-free.

#include "globalsettings.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace GlobalPage {

// Trigger attributes of one input in the old global layout: the chunk's own
// record.
using PAD_FS_TRIG_ATTR = P_PAD_FS_TRIG_ATTR;

// LED settings in the old global layout (two records per chunk): the chunk's
// own record. The page shows none of them; they are kept as the file gave
// them.
using LED_TYPE = P_LED_TYPE;
constexpr int LED_RECORD_COUNT = 2;

// Size of a global chunk in the current layout; smaller chunks are old.
constexpr int CURRENT_GLOBAL_SIZE = 843;
constexpr int INPUT_COUNT = 19;
constexpr quint8 ABSENT = 255;

// The 24 master effect names of the old layout.
QStringList masterEffectNames();

// Default trigger attributes of the 19 inputs.
QVector<KitModel::M_PAD_FS_TRIG_ATTR> defaultTrigAttrs();
QVector<PAD_FS_TRIG_ATTR> defaultOldTrigAttrs();

// The texts of the eight trigger labels; an empty text leaves its label as
// it is.
struct TrigAttrTexts {
    QString type;
    QString sensivity;
    QString curve;
    QString maskTime;
    QString retrigLevel;
    QString antiCross;
    QString threshold;     // caption "Rim Gain(Threshold):"
    QString dynamicRange;
};
TrigAttrTexts trigAttrTexts(const KitModel::M_PAD_FS_TRIG_ATTR& a);
TrigAttrTexts trigAttrTexts(const PAD_FS_TRIG_ATTR& a);

// A stored number as the page shows it: decimal, 255 as "/".
QString numberText(quint8 value);
// "Linear", "Log", "Exp", "Max" for 0 to 3, else empty.
QString curveText(quint8 curve);

// The four labels of a master-effect slot: effect number ("/" for 255 and
// 10) and three controls ("/" for 999).
struct MasterEffectTexts {
    QString no;
    QString ctrl[3];
};
MasterEffectTexts masterEffectTexts(const KitModel::M_NEW_MASTER_EFFECT& slot);

// The page's value texts at start-up.
KitModel::GlobalPageTexts startTexts();

} // namespace GlobalPage
