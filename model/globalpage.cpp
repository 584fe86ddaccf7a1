/*
 * Builds the global page's start texts and default trigger attributes, and turns stored trigger
 * and master-effect records into label texts. A stored 255 (ABSENT) marks a field an input does
 * not have and shows as "/". numberText and curveText are shared by the two trigAttrTexts
 * overloads: one takes the current layout's record, the other the old layout's, whose model and
 * trigger mode show as words. An empty text in a result leaves its label unchanged.
 */
#include "globalpage.h"

namespace GlobalPage {

QStringList masterEffectNames()
{
    // A name's position is its effect type in the old layout: type 0 is "THRU" and type 23 is "ACT
    // XOVER".
    return {QStringLiteral("THRU"), QStringLiteral("ECHO"), QStringLiteral("ECHO-PITCH"),
        QStringLiteral("PITCH SHIFT"), QStringLiteral("PING PONG"), QStringLiteral("REV1"), QStringLiteral("REV2"),
        QStringLiteral("REV3"), QStringLiteral("LARGE PLATE"), QStringLiteral("SMALL PLATE"),
        QStringLiteral("TIGHT PLATE"), QStringLiteral("GATED"), QStringLiteral("PA VOCAL"), QStringLiteral("CHORUS"),
        QStringLiteral("FLANGER"), QStringLiteral("REV-TREMOLO"), QStringLiteral("REV-FLANGE"),
        QStringLiteral("REV-CHORUS"), QStringLiteral("REV-KEY"), QStringLiteral("DANCE-P-L"),
        QStringLiteral("DANCE-H-L"), QStringLiteral("DANCD-FLA-L"), QStringLiteral("RMS SOFT KNEE"),
        QStringLiteral("ACT XOVER")};
}

QVector<KitModel::M_PAD_FS_TRIG_ATTR> defaultTrigAttrs()
{
    QVector<KitModel::M_PAD_FS_TRIG_ATTR> out;
    out.reserve(INPUT_COUNT);
    for (int i = 0; i < INPUT_COUNT; ++i) {
        // Inputs 17 and 18, the last two of the 19, get sensitivity 50 and retrigger level 10;
        // inputs 0 to 16 get 15 and 5.
        const bool footSwitch = i >= 17;
        KitModel::M_PAD_FS_TRIG_ATTR a;
        a.type = 0;
        a.sensivity = footSwitch ? 50 : 15;
        a.curve = 0;
        a.mask_time = 15;
        a.retrig_level = footSwitch ? 10 : 5;
        a.anti_cross = 5;
        a.rim_gain = 15;
        a.dynamic_range = 5;
        out.append(a);
    }
    return out;
}

QVector<PAD_FS_TRIG_ATTR> defaultOldTrigAttrs()
{
    QVector<PAD_FS_TRIG_ATTR> out;
    out.reserve(INPUT_COUNT);
    for (int i = 0; i < INPUT_COUNT; ++i) {
        PAD_FS_TRIG_ATTR a;
        // Inputs 9 and 10 carry only open (50) and close (10); their other fields are 255 and show
        // as "/".
        if (i == 9 || i == 10) {
            a.sensibility = a.threshold = a.curve = a.mask_time = a.anti_cross = ABSENT;
            a.model = a.trig_mode = ABSENT;
            a.open = 50;
            a.close = 10;
        } else {
            a.sensibility = 15;
            a.threshold = 15;
            a.curve = 0;
            a.mask_time = 15;
            a.anti_cross = 5;
            a.model = ABSENT;
            // Inputs 0 to 8 have no trigger mode, and inputs 11 to 18 default to 1, shown as
            // "Dual"; none of them has a model, open or close.
            a.trig_mode = i <= 8 ? ABSENT : 1;
            a.open = ABSENT;
            a.close = ABSENT;
        }
        a.pad_fs_ctrl = 0;
        out.append(a);
    }
    return out;
}

QString numberText(quint8 value)
{
    // 255 shows as "/" and any other byte as decimal, so 15 gives "15".
    return value == ABSENT ? QStringLiteral("/") : QString::number(value);
}

QString curveText(quint8 curve)
{
    switch (curve) {
    case 0:
        return QStringLiteral("Linear");
    case 1:
        return QStringLiteral("Log");
    case 2:
        return QStringLiteral("Exp");
    case 3:
        return QStringLiteral("Max");
    default:
        // An unknown curve gives an empty text, which leaves the curve label as it was.
        return QString();
    }
}

TrigAttrTexts trigAttrTexts(const KitModel::M_PAD_FS_TRIG_ATTR& a)
{
    TrigAttrTexts t;
    t.type = numberText(a.type);
    t.sensivity = numberText(a.sensivity);
    t.curve = curveText(a.curve);
    t.maskTime = numberText(a.mask_time);
    t.retrigLevel = numberText(a.retrig_level);
    t.antiCross = numberText(a.anti_cross);
    // The rim gain goes to the label captioned "Rim Gain(Threshold):".
    t.threshold = numberText(a.rim_gain);
    t.dynamicRange = numberText(a.dynamic_range);
    return t;
}

TrigAttrTexts trigAttrTexts(const PAD_FS_TRIG_ATTR& a)
{
    // In the old record the type label shows the model and the retrigger label the trigger mode;
    // dynamicRange stays empty, so its label keeps its text.
    TrigAttrTexts t;
    t.sensivity = numberText(a.sensibility);
    t.threshold = numberText(a.threshold);
    t.curve = curveText(a.curve);
    t.maskTime = numberText(a.mask_time);
    t.antiCross = numberText(a.anti_cross);
    switch (a.model) {
    case 0:
        t.type = QStringLiteral("Custom");
        break;
    case 1:
        t.type = QStringLiteral("KX2207");
        break;
    case 2:
        t.type = QStringLiteral("KX318");
        break;
    case ABSENT:
        t.type = QStringLiteral("/");
        break;
    // Other model bytes leave the text empty, and the type label keeps what it had.
    default:
        break;
    }
    switch (a.trig_mode) {
    case 0:
        t.retrigLevel = QStringLiteral("Single");
        break;
    case 1:
        t.retrigLevel = QStringLiteral("Dual");
        break;
    case ABSENT:
        t.retrigLevel = QStringLiteral("/");
        break;
    default:
        break;
    }
    return t;
}

MasterEffectTexts masterEffectTexts(const KitModel::M_NEW_MASTER_EFFECT& slot)
{
    MasterEffectTexts t;
    // Effect number 255 or 10 shows as "/", and so does a control of 999: controls {40, 999, 5}
    // give "40", "/", "5".
    t.no = (slot.no == ABSENT || slot.no == 10) ? QStringLiteral("/") : QString::number(slot.no);
    const quint16 params[3] = {slot.param1, slot.param2, slot.param3};
    for (int i = 0; i < 3; ++i)
        t.ctrl[i] = params[i] == 999 ? QStringLiteral("/") : QString::number(params[i]);
    return t;
}

KitModel::GlobalPageTexts startTexts()
{
    KitModel::GlobalPageTexts t;
    t.clickInterval = QStringLiteral("4");
    t.clickPan = QStringLiteral("Center");
    t.clickVolume = QStringLiteral("100");
    t.clickOutput = QStringLiteral("Master&Phone");
    t.audioVolume = QStringLiteral("100");
    t.btAudioVolume = QStringLiteral("100");
    t.systanGain = QStringLiteral("0");
    t.audioOutput = QStringLiteral("Phone");
    // GlobalText::midiChannel stores "10" as channel byte 9.
    t.globalCH = QStringLiteral("10");
    t.midiExtCtrl = QStringLiteral("OFF");
    t.midiSync = QStringLiteral("OFF");
    t.softThru = QStringLiteral("OFF");
    t.pcSw = QStringLiteral("OFF");
    t.ccSw = QStringLiteral("OFF");
    t.fxCtrl1CC = QStringLiteral("71");
    t.fxCtrl2CC = QStringLiteral("72");
    t.lcdContrast = QStringLiteral("10");
    t.tempoIndicate = QStringLiteral("ON");
    t.ledType = QStringLiteral("Type1");
    // Index 1 is also what GlobalText::ledLogo stores when the box has no current item.
    t.ledLogoIndex = 1;
    return t;
}

} // namespace GlobalPage
