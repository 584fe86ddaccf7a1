#pragma once
// The effect types of a kit: the three kit effects (8 types each) and the
// Active FX (16 types), their control labels and default control values, the
// per-kit memory of control values per type, and the control value rule.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace KitEffects {

// The three control values of one effect type.
struct KIT_EFFECT {
    quint16 parm1 = 999;
    quint16 parm2 = 999;
    quint16 parm3 = 999;
};

constexpr int KIT_EFFECT_TYPES = 8;
constexpr int ACTIVE_FX_TYPES = 16;
constexpr int CONTROLS = 3;
// A control that the effect type does not use.
constexpr quint16 UNUSED_CONTROL = 999;
// Every used control accepts 0 to CONTROL_MAX.
constexpr int CONTROL_MAX = 511;

struct EffectType {
    QString item;               // the selector's item text
    int code = 0;               // the stored type code
    QString labels[CONTROLS];   // empty: the type does not use the control
    quint16 defaults[CONTROLS] = {UNUSED_CONTROL, UNUSED_CONTROL, UNUSED_CONTROL};

    bool uses(int control) const { return !labels[control].isEmpty(); }
    KIT_EFFECT defaultValues() const { return {defaults[0], defaults[1], defaults[2]}; }
};

// Kit effect types by selector index 0 to 7; Active FX types by their code
// 0 to 15 (the Active FX stores its selector index). The index must be in
// range: check with the functions below first.
const EffectType& kitEffectType(int index);
const EffectType& activeFxType(int type);
QStringList kitEffectItems();
QStringList activeFxItems();

// Stored code of a kit effect selector index (0 1 5 6 8 9 10 11); -1 for an
// index outside 0 to 7.
int kitEffectCode(int index);
// Selector index of a stored kit effect code; -1 for a code that no kit
// effect item carries (2, 3, 4, 7 and 12 up are Active FX types only).
int kitEffectIndex(int code);
// Whether a stored Active FX type has an item.
bool activeFxKnown(int type);

// Position of a stored kit effect code in a kit's memory of kit effect
// values, as the kit-file loaders place a loaded kit's values: the code for
// 0 to 4, code - 3 for 5 and 6, code - 4 from 7 on. -1 when that position
// is outside the memory's 8 entries (codes 12 and up).
int kitEffectMemoryPosition(int code);

// Control value rule of the control spin boxes.
enum class ControlCheck { Accepted, Unused, Refused };
ControlCheck checkControl(int value);

// Form captions of the control labels when no type is shown:
// "Effect<n> Ctrl<c>:" (n 1 to 4, c 1 to 3).
QString formCaption(int effect, int control);

// The per-kit memory of control values: for each kit effect 8 records and
// for the Active FX 16, each filled with the type's defaults.
struct EffectMemory {
    QVector<KIT_EFFECT> kitEffect[3];
    QVector<KIT_EFFECT> activeFx;

    static EffectMemory defaults();
    // Values remembered for a type; the type's defaults when the position
    // is outside the memory.
    KIT_EFFECT kitEffectValues(int effect, int index) const;
    KIT_EFFECT activeFxValues(int type) const;
};

} // namespace KitEffects
