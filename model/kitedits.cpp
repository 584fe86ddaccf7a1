/*
 * Applies kit-level and pad-level edits to a KitDocumentData, keeping a kit's record and its side
 * lists at the same index in step. Each edit checks its indexes first and returns without changing
 * anything when one is out of range. Side lists shorter than the kit list are updated only where
 * they reach. sameKit compares two kits by writing their fields, through the file layer's field
 * visitors, into a byte string.
 */
#include "kitedits.h"

#include "kitchains.h"
#include "kitrecords_p.h"
#include "kitsoundslots.h"

#include <utility>

namespace KitEdits {

namespace {

bool validKit(const KitDocumentData& doc, int k)
{
    // A kit index must fit both the fixed per-kit arrays and the current kit list, so a kit list
    // shorter than KIT_MAX_COUNT narrows the valid range.
    return k >= 0 && k < KitModel::KIT_MAX_COUNT && k < doc.kitAttrList.size();
}

bool validPad(int pad)
{
    return pad >= 0 && pad < KitModel::PAD_NUM_MAX;
}

using KitModel::hasLayerB;

// A slot without a sound.
void clearSlot(const KitModel::SoundSlot& l)
{
    // The slot holds pointers into the kit record, so these writes change the kit itself.
    l.file->clear();
    l.name->clear();
    *l.waveNo = NO_SOUND;
}

template<class List>
void swapEntries(List& list, int a, int b)
{
    // Lists shorter than the kit list are left alone rather than grown.
    if (a < list.size() && b < list.size())
        std::swap(list[a], list[b]);
}

// GCC 12 takes a copy assignment of a record inside a QVector for a write
// past an empty vector's header and warns (-Wstringop-overflow). The two
// helpers below store a record without one: assign moves it in, and
// replaceEntry rebuilds the (short) list.
template<class T>
void assign(T& slot, T&& value)
{
    // After the swap, value holds the slot's old record, which goes away with the caller's
    // temporary.
    std::swap(slot, value);
}

// Puts value at place i of list.
template<class T>
void replaceEntry(QVector<T>& list, int i, const T& value)
{
    // Copies every entry into a fresh list with value at place i. An i outside the list changes
    // nothing, and only the final swap replaces the old storage.
    QVector<T> rebuilt;
    rebuilt.reserve(list.size());
    for (int j = 0; j < list.size(); ++j)
        rebuilt.append(j == i ? value : list.at(j));
    list.swap(rebuilt);
}

template<class List, class Value>
void setEntry(List& list, int i, const Value& value)
{
    if (i < list.size())
        list[i] = value;
}

// Whether setEntry would change the entry.
template<class List, class Value>
bool entryDiffers(const List& list, int i, const Value& value)
{
    // False for an index outside the list, which matches setEntry skipping it.
    return i < list.size() && !(list.at(i) == value);
}

// Hands every value of a kit to an LeWriter, one after the other, so that
// two kits compare by their values and never by the bytes a compiler leaves
// between the fields of a record.
class KitValues
{
public:
    explicit KitValues(QByteArray& out) : m_w(out) {}

    void operator()(quint8 v) { m_w.u8(v); }
    void operator()(quint16 v) { m_w.u16(v); }
    void operator()(quint32 v) { m_w.u32(v); }
    void operator()(const QString& text)
    {
        // A length prefix comes before the raw QChar units, so the texts of neighbouring fields
        // cannot run into each other and compare equal by accident.
        m_w.u32(quint32(text.size()));
        m_w.bytes(text.constData(), text.size() * int(sizeof(QChar)));
    }
    template<class A, std::enable_if_t<KitFileIo::isByteArray<A>(), int> = 0>
    void operator()(const A& bytes)
    {
        m_w.bytes(bytes, int(sizeof bytes));
    }
    void param(quint16 v) { m_w.u16(v); }
    void waveNo(quint16 v) { m_w.u16(v); }
    template<class A>
    void reserved(const A& bytes)
    {
        m_w.bytes(bytes, int(sizeof bytes));
    }

private:
    KitFileIo::LeWriter m_w;
};

// The order is fixed: the visitors' fields first, then the hi-hat texts, then each pad's fields
// and texts. Equal kits therefore always give equal bytes.
QByteArray kitValues(const KitModel::soundKit& kit)
{
    QByteArray out;
    KitValues f(out);
    KitFileIo::baseFields(kit, f);
    const KitModel::PEDAL_SETTING& pedal = kit.pedalChunk;
    KitFileIo::pedalFields(pedal, f);
    for (const QString* text : {&pedal.hh_wave1_file, &pedal.hh_wave2_file, &pedal.hh_wave3_file,
                                &pedal.hh_wave4_file, &pedal.hh_wave5_file, &pedal.hh_wave1_name,
                                &pedal.hh_wave2_name, &pedal.hh_wave3_name, &pedal.hh_wave4_name,
                                &pedal.hh_wave5_name})
        f(*text);
    for (const KitModel::KIT_PAD_SETTING& pad : kit.kpadChunk) {
        KitFileIo::padFields(pad, f);
        for (const QString* text : {&pad.soundName0, &pad.soundFile0, &pad.soundIndex0, &pad.soundName1,
                                    &pad.soundFile1, &pad.soundIndex1})
            f(*text);
    }
    return out;
}

} // namespace

bool sameKit(const KitModel::soundKit& a, const KitModel::soundKit& b)
{
    return kitValues(a) == kitValues(b);
}

int moveKit(KitDocumentData& doc, int kitIndex, Direction direction)
{
    // Up means the lower index. For example, kitIndex 0 moved Up gives other -1, which validKit
    // refuses, so the call returns -1.
    const int other = direction == Direction::Up ? kitIndex - 1 : kitIndex + 1;
    if (!validKit(doc, kitIndex) || !validKit(doc, other))
        return -1;

    std::swap(doc.kitAttrList[kitIndex], doc.kitAttrList[other]);
    // std::swap also exchanged kit_no, so each kit_no is set back to its new index.
    doc.kitAttrList[kitIndex].kit_no = quint8(kitIndex);
    doc.kitAttrList[other].kit_no = quint8(other);
    doc.swapKitRecords(kitIndex, other);
    swapEntries(doc.kitIndexList, kitIndex, other);
    swapEntries(doc.kitChainNameList, kitIndex, other);
    // The chains hold kit numbers 1 to 100, hence the +1 on both indexes.
    KitChains::exchangeKits(doc.kitChainList, kitIndex + 1, other + 1, doc.kitAttrList.size());
    return other;
}

bool copyKit(KitDocumentData& doc, int from, int to)
{
    if (!validKit(doc, from) || !validKit(doc, to))
        return false;
    if (from == to)
        return true;

    // Copied first so that kit_no can be set before the record lands in the destination.
    KitModel::soundKit copy = doc.kitAttrList.at(from);
    copy.kit_no = quint8(to);
    assign(doc.kitAttrList[to], std::move(copy));
    const KitModel::soundKit& target = doc.kitAttrList.at(to);

    doc.copyKitRecords(from, to);
    // The panel's copy of the destination is the source's pads as the kit
    // record holds them once the source was committed.
    QVector<KitModel::KIT_PAD_SETTING>& pads = doc.kitPadList[to];
    pads.clear();
    for (const KitModel::KIT_PAD_SETTING& pad : target.kpadChunk)
        pads.append(pad);

    setEntry(doc.kitNameList, to, target.kit_name);
    setEntry(doc.kitChainNameList, to, target.kit_name);
    // The save flag is copied only when the source has one; setEntry skips a destination beyond
    // the list.
    if (from < doc.kitIndexList.size())
        setEntry(doc.kitIndexList, to, doc.kitIndexList.at(from));
    return true;
}

KitNameRule::Verdict renameKit(KitDocumentData& doc, int kitIndex, const QString& name, bool* changed)
{
    if (changed)
        *changed = false;
    if (!validKit(doc, kitIndex))
        return KitNameRule::Verdict::Ok;
    // The rule is checked before anything is touched, so a refused name leaves every list as it
    // was.
    const KitNameRule::Verdict verdict = KitNameRule::check(name);
    if (verdict != KitNameRule::Verdict::Ok)
        return verdict;
    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    // A kit_no that differs from its index also counts as a change, since the lines below rewrite
    // it.
    if (changed) {
        *changed = kit.kit_name != name || kit.kit_no != quint8(kitIndex)
                   || entryDiffers(doc.kitNameList, kitIndex, name)
                   || entryDiffers(doc.kitChainNameList, kitIndex, name);
    }
    kit.kit_name = name;
    kit.kit_no = quint8(kitIndex);
    setEntry(doc.kitNameList, kitIndex, name);
    setEntry(doc.kitChainNameList, kitIndex, name);
    return verdict;
}

void applyChainNames(KitDocumentData& doc)
{
    // Walks only the indexes both lists cover. A name the rule refuses is skipped, and that kit
    // keeps its old name. kitChainNameList itself is not written.
    for (int k = 0; k < doc.kitChainNameList.size() && k < doc.kitAttrList.size(); ++k) {
        const QString& name = doc.kitChainNameList.at(k);
        if (KitNameRule::check(name) != KitNameRule::Verdict::Ok)
            continue;
        doc.kitAttrList[k].kit_name = name;
        setEntry(doc.kitNameList, k, name);
    }
}

bool canCopyPad(int pad)
{
    return pad >= 0 && pad < KitModel::NORMAL_PAD_NUM;
}

bool hasSound(const KitModel::soundKit& kit, int pad, int layer)
{
    if (!validPad(pad))
        return false;
    const KitModel::KIT_PAD_SETTING& p = kit.kpadChunk[pad];
    if (layer == 0)
        return !p.soundName0.isEmpty();
    // Any layer other than 0 or 1, and layer 1 on an input without a B layer, counts as no sound.
    return layer == 1 && hasLayerB(pad) && !p.soundName1.isEmpty();
}

bool copyPad(KitDocumentData& doc, int kitIndex, int src, int dst)
{
    if (!validKit(doc, kitIndex) || !canCopyPad(src) || !canCopyPad(dst))
        return false;
    if (src == dst)
        return true;

    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    // Taken by value and used for both the record and the panel copy.
    const KitModel::KIT_PAD_SETTING source = kit.kpadChunk[src];

    KitModel::KIT_PAD_SETTING copy = source;
    // The destination keeps its own input number instead of taking the source's.
    copy.padNo = kit.kpadChunk[dst].padNo;
    assign(kit.kpadChunk[dst], std::move(copy));

    QVector<KitModel::KIT_PAD_SETTING>& pads = doc.kitPadList[kitIndex];
    // The panel copy is updated only when it reaches dst; an empty panel list, such as that of a
    // slot reset without a kit, stays empty.
    if (dst < pads.size()) {
        KitModel::KIT_PAD_SETTING panel = source;
        panel.padNo = pads.at(dst).padNo;
        replaceEntry(pads, dst, panel);
    }
    return true;
}

bool clearPadLayer(KitDocumentData& doc, int kitIndex, int pad, int layer)
{
    if (!validKit(doc, kitIndex) || !validPad(pad))
        return false;
    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    // Layer A exists on every input and layer B only where hasLayerB allows it; any other layer
    // returns false and changes nothing.
    if (layer == 0) {
        clearSlot(KitModel::soundSlot(kit, KitModel::LayerKind::PadA, pad));
        return true;
    }
    if (layer == 1 && hasLayerB(pad)) {
        clearSlot(KitModel::soundSlot(kit, KitModel::LayerKind::PadB, pad));
        return true;
    }
    return false;
}

bool clearKitSounds(KitDocumentData& doc, int kitIndex)
{
    if (!validKit(doc, kitIndex))
        return false;
    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    KitModel::forEachPadSlot(kit, clearSlot);
    // The slots hold only file, name and wave number, so the sound index texts are cleared here.
    for (KitModel::KIT_PAD_SETTING& p : kit.kpadChunk) {
        p.soundIndex0.clear();
        p.soundIndex1.clear();
    }
    return true;
}

bool clearHiHatSounds(KitDocumentData& doc, int kitIndex)
{
    if (!validKit(doc, kitIndex))
        return false;
    KitModel::forEachHiHatSlot(doc.kitAttrList[kitIndex], clearSlot);
    return true;
}

} // namespace KitEdits
