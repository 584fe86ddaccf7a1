/*
 * Holds the kit effect and Active FX type tables as static rows and turns them lazily into
 * EffectType lists. The lookups, item lists and default effect memory all read those lists. Kit
 * effect rows are indexed by selector index and carry a separate stored code, while Active FX rows
 * sit at the index of their code. The code-to-position mapping and the control rule are plain
 * functions beside these tables.
 */
#include "kiteffects.h"

namespace KitEffects {

namespace {

// One table row. A null label marks a control the type does not use, and U is its default.
struct Row {
    const char* item;
    int code;
    const char* labels[CONTROLS];
    quint16 defaults[CONTROLS];
};

constexpr quint16 U = UNUSED_CONTROL;

const Row KitRows[KIT_EFFECT_TYPES] = {
    {"OFF", 0, {nullptr, nullptr, nullptr}, {U, U, U}},
    {"DELAY", 1, {"LEVEL:", "DELAY TIME:", "Damping:"}, {102, 211, 102}},
    {"REV1", 5, {"Reverb Time:", "HF Filter:", "LF Filter:"}, {386, 176, 217}},
    {"REV2", 6, {"Reverb Time:", "HF Filter:", "LF Filter:"}, {341, 215, 187}},
    {"PLATE", 8, {"Reverb Time:", "HF Filter:", "LF Filter:"}, {336, 113, 229}},
    {"GATE", 9, {"Decay:", "Pre-delay:", "Damping:"}, {133, 5, 186}},
    {"PA VOCAL", 10, {"Decay:", "Pre-delay:", "Damping:"}, {132, 70, 134}},
    {"CHORUS", 11, {"Depth:", "Width:", "Rate:"}, {144, 165, 150}},
};

const Row ActiveRows[ACTIVE_FX_TYPES] = {
    {"OFF", 0, {nullptr, nullptr, nullptr}, {U, U, U}},
    {"DELAY", 1, {"Level:", "Delay Time:", "Damping:"}, {102, 211, 102}},
    {"ECHO_PITCH", 2, {"Pitch Shift:", "Echo Delay:", "Echo Mix:"}, {454, 484, 442}},
    {"PITCH SHIFT", 3, {"Pitch Shift:", nullptr, nullptr}, {127, U, U}},
    {"PING PONG", 4, {"Delay:", "Feedback:", nullptr}, {380, 230, U}},
    {"REV1", 5, {"Reverb Time:", "HF Filter:", "LF Filter:"}, {386, 176, 217}},
    {"REV2", 6, {"Reverb Time:", "HF Filter:", "LF Filter:"}, {341, 215, 187}},
    {"SPRING VERB", 7, {"Reverb Time:", "Diffusion:", "Filter:"}, {100, 149, 113}},
    {"PLATE", 8, {"Reverb Time:", "HF Filter:", "LF Filter:"}, {336, 113, 229}},
    {"GATE", 9, {"Decay:", "Pre-delay:", "Damping:"}, {133, 5, 186}},
    {"PA VOCAL", 10, {"Decay:", "Pre-delay:", "Damping:"}, {132, 70, 134}},
    {"CHORUS", 11, {"Depth:", "Width:", "Rate:"}, {144, 165, 150}},
    {"FLANGER", 12, {"Depth:", "Width:", "Rate:"}, {144, 71, 70}},
    {"REV_TREMELO", 13, {"Reverb Mix:", "Tremelo Rate:", "Tremelo Mix:"}, {481, 480, 464}},
    {"REV_FLANGER", 14, {"Reverb Mix:", "Flanger Rate:", "Flanger Mix:"}, {466, 196, 444}},
    {"REV_CHORUS", 15, {"Reverb Mix:", "Chorus Rate:", "Chorus Mix:"}, {349, 123, 374}},
};

// N is deduced from the array, so the list length always matches the table.
template<int N>
QVector<EffectType> makeTypes(const Row (&rows)[N])
{
    QVector<EffectType> out;
    out.reserve(N);
    for (const Row& r : rows) {
        EffectType t;
        t.item = QString::fromLatin1(r.item);
        t.code = r.code;
        for (int c = 0; c < CONTROLS; ++c) {
            // A null label leaves the QString empty, which is what EffectType::uses tests.
            if (r.labels[c])
                t.labels[c] = QString::fromLatin1(r.labels[c]);
            t.defaults[c] = r.defaults[c];
        }
        out.append(t);
    }
    return out;
}

const QVector<EffectType>& kitTypes()
{
    // Built on the first call and shared afterwards; C++ runs this initialisation only once, even
    // across threads.
    static const QVector<EffectType> types = makeTypes(KitRows);
    return types;
}

const QVector<EffectType>& activeTypes()
{
    static const QVector<EffectType> types = makeTypes(ActiveRows);
    return types;
}

} // namespace

const EffectType& kitEffectType(int index)
{
    // Q_ASSERT checks only in debug builds, so keeping the index in range is the caller's job.
    Q_ASSERT(index >= 0 && index < KIT_EFFECT_TYPES);
    return kitTypes().at(index);
}

const EffectType& activeFxType(int type)
{
    Q_ASSERT(type >= 0 && type < ACTIVE_FX_TYPES);
    return activeTypes().at(type);
}

QStringList kitEffectItems()
{
    QStringList out;
    for (const EffectType& t : kitTypes())
        out << t.item;
    return out;
}

QStringList activeFxItems()
{
    QStringList out;
    for (const EffectType& t : activeTypes())
        out << t.item;
    return out;
}

int kitEffectCode(int index)
{
    // Reads the raw table, so it does not build the EffectType list.
    return index >= 0 && index < KIT_EFFECT_TYPES ? KitRows[index].code : -1;
}

// Linear search over the eight rows; each code appears once, so the first hit is the only one.
int kitEffectIndex(int code)
{
    for (int i = 0; i < KIT_EFFECT_TYPES; ++i) {
        if (KitRows[i].code == code)
            return i;
    }
    return -1;
}

bool activeFxKnown(int type)
{
    return type >= 0 && type < ACTIVE_FX_TYPES;
}

// Worked examples: code 8 gives 8 - 4 = 4, code 5 gives 5 - 3 = 2, and code 12 gives 8, which is
// refused. A negative code gives -1.
int kitEffectMemoryPosition(int code)
{
    int p = -1;
    if (code >= 0 && code <= 4)
        p = code;
    else if (code == 5 || code == 6)
        p = code - 3;
    else if (code >= 7)
        p = code - 4;
    return p >= 0 && p < KIT_EFFECT_TYPES ? p : -1;
}

ControlCheck checkControl(int value)
{
    // Tested before the range check, so the marker reports as Unused instead of being refused for
    // exceeding CONTROL_MAX.
    if (value == UNUSED_CONTROL)
        return ControlCheck::Unused;
    if (value >= 0 && value <= CONTROL_MAX)
        return ControlCheck::Accepted;
    return ControlCheck::Refused;
}

QString formCaption(int effect, int control)
{
    // The numbers are inserted as passed; the caller supplies the 1-based ones.
    return QStringLiteral("Effect%1 Ctrl%2:").arg(effect).arg(control);
}

EffectMemory EffectMemory::defaults()
{
    EffectMemory m;
    // Each of the three kit effects gets its own list of the eight defaults.
    for (auto& list : m.kitEffect) {
        list.reserve(KIT_EFFECT_TYPES);
        for (const EffectType& t : kitTypes())
            list.append(t.defaultValues());
    }
    m.activeFx.reserve(ACTIVE_FX_TYPES);
    for (const EffectType& t : activeTypes())
        m.activeFx.append(t.defaultValues());
    return m;
}

KIT_EFFECT EffectMemory::kitEffectValues(int effect, int index) const
{
    // Out-of-range arguments give a default-constructed record, with all three controls at 999,
    // the unused marker.
    if (effect < 0 || effect >= 3 || index < 0 || index >= KIT_EFFECT_TYPES)
        return KIT_EFFECT();
    const QVector<KIT_EFFECT>& list = kitEffect[effect];
    // A memory list shorter than eight falls back to the type's defaults instead of reading past
    // its end.
    return index < list.size() ? list.at(index) : kitEffectType(index).defaultValues();
}

KIT_EFFECT EffectMemory::activeFxValues(int type) const
{
    if (!activeFxKnown(type))
        return KIT_EFFECT();
    // The same fallback applies to an Active FX list shorter than 16.
    return type < activeFx.size() ? activeFx.at(type) : activeFxType(type).defaultValues();
}

} // namespace KitEffects
