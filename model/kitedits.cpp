#include "kitedits.h"

#include "kitchains.h"
#include "kitsoundslots.h"

#include <utility>

namespace KitEdits {

namespace {

bool validKit(const KitDocumentData& doc, int k)
{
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
    l.file->clear();
    l.name->clear();
    *l.waveNo = NO_SOUND;
}

template<class List>
void swapEntries(List& list, int a, int b)
{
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
    std::swap(slot, value);
}

// Puts value at place i of list.
template<class T>
void replaceEntry(QVector<T>& list, int i, const T& value)
{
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

} // namespace

int moveKit(KitDocumentData& doc, int kitIndex, Direction direction)
{
    const int other = direction == Direction::Up ? kitIndex - 1 : kitIndex + 1;
    if (!validKit(doc, kitIndex) || !validKit(doc, other))
        return -1;

    std::swap(doc.kitAttrList[kitIndex], doc.kitAttrList[other]);
    doc.kitAttrList[kitIndex].kit_no = quint8(kitIndex);
    doc.kitAttrList[other].kit_no = quint8(other);
    doc.swapKitRecords(kitIndex, other);
    swapEntries(doc.kitIndexList, kitIndex, other);
    swapEntries(doc.kitChainNameList, kitIndex, other);
    KitChains::exchangeKits(doc.kitChainList, kitIndex + 1, other + 1, doc.kitAttrList.size());
    return other;
}

bool copyKit(KitDocumentData& doc, int from, int to)
{
    if (!validKit(doc, from) || !validKit(doc, to))
        return false;
    if (from == to)
        return true;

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
    if (from < doc.kitIndexList.size())
        setEntry(doc.kitIndexList, to, doc.kitIndexList.at(from));
    return true;
}

KitNameRule::Verdict renameKit(KitDocumentData& doc, int kitIndex, const QString& name)
{
    if (!validKit(doc, kitIndex))
        return KitNameRule::Verdict::Ok;
    const KitNameRule::Verdict verdict = KitNameRule::check(name);
    if (verdict != KitNameRule::Verdict::Ok)
        return verdict;
    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    kit.kit_name = name;
    kit.kit_no = quint8(kitIndex);
    setEntry(doc.kitNameList, kitIndex, name);
    setEntry(doc.kitChainNameList, kitIndex, name);
    return verdict;
}

void applyChainNames(KitDocumentData& doc)
{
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
    return layer == 1 && hasLayerB(pad) && !p.soundName1.isEmpty();
}

bool copyPad(KitDocumentData& doc, int kitIndex, int src, int dst)
{
    if (!validKit(doc, kitIndex) || !canCopyPad(src) || !canCopyPad(dst))
        return false;
    if (src == dst)
        return true;

    KitModel::soundKit& kit = doc.kitAttrList[kitIndex];
    const KitModel::KIT_PAD_SETTING source = kit.kpadChunk[src];

    KitModel::KIT_PAD_SETTING copy = source;
    copy.padNo = kit.kpadChunk[dst].padNo;
    assign(kit.kpadChunk[dst], std::move(copy));

    QVector<KitModel::KIT_PAD_SETTING>& pads = doc.kitPadList[kitIndex];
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
