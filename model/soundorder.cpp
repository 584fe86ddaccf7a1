/*
 * Builds the kit-based sound order, chains of sound numbers, and the metronome record mapping.
 * computeKitOrder lists the files the kits use in order of first use. It places the first record
 * of each used file, then every record not yet placed in record order, and also collects the
 * records whose files no kit uses. completeChain and writeNodeChain turn a preferred order into a
 * linked list of nodes. metronomeRecords checks a click list against a record count and returns
 * either the identity mapping or a position per click.
 */
#include "soundorder.h"

#include "kitsoundslots.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace KitModel {

QString soundLabel(const SOUND_INDEX& sound)
{
    // The label uses the number minus one. For "Kick" numbered 12, it reads "11*" followed by the
    // name field's text.
    return QString::number(int(sound.wave_No) - 1) + QLatin1Char('*')
           + charArray2String(sound.wave_name, SOUND_NAME_LENGTH_MAX);
}

KitOrder computeKitOrder(const QVector<soundKit>& kits, const QVector<SOUND_INDEX>& sounds)
{
    KitOrder order;

    QSet<QString> used;
    auto use = [&](const QString& file) {
        if (file.isEmpty() || used.contains(file))
            return;
        used.insert(file);
        order.totalFileList.append(file);
    };
    const int kitCount = std::min(int(kits.size()), KIT_MAX_COUNT);
    for (int k = 0; k < kitCount; ++k) {
        forEachSoundSlot(kits.at(k), SlotOrder::PadsFirst, [&use](const ConstSoundSlot& l) { use(*l.file); });
    }

    QHash<QString, int> first;
    first.reserve(sounds.size());
    for (int i = sounds.size() - 1; i >= 0; --i)
        first.insert(sounds.at(i).file, i);

    QVector<bool> placed(sounds.size(), false);
    auto place = [&](int i) {
        placed[i] = true;
        order.totalList.append(soundLabel(sounds.at(i)));
        order.kitOrderList.append(quint16(sounds.at(i).wave_No - 1));
    };
    for (const QString& f : qAsConst(order.totalFileList)) {
        const auto it = first.constFind(f);
        // The placed check skips an index that was already placed, so each index is appended once.
        if (it != first.constEnd() && !placed.at(it.value()))
            place(it.value());
    }
    for (int i = 0; i < sounds.size(); ++i) {
        // This holds only records whose file no kit uses. Later records of used files are placed
        // below but are not listed here.
        if (!used.contains(sounds.at(i).file))
            order.remainingList.append(soundLabel(sounds.at(i)));
    }
    for (int i = 0; i < sounds.size(); ++i) {
        if (!placed.at(i))
            place(i);
    }
    return order;
}

QVector<quint16> completeChain(const QVector<quint16>& order, const QVector<quint16>& table)
{
    QSet<quint16> inTable;
    inTable.reserve(table.size());
    for (quint16 n : table)
        inTable.insert(n);

    QVector<quint16> chain;
    chain.reserve(table.size());
    QSet<quint16> taken;
    for (quint16 n : order) {
        if (inTable.contains(n) && !taken.contains(n)) {
            taken.insert(n);
            chain.append(n);
        }
    }
    // The numbers from order that are in table come first, then the rest of table. For order [5,
    // 2, 9] and table [1, 2, 5], the result is [5, 2, 1].
    for (quint16 n : table) {
        if (!taken.contains(n)) {
            taken.insert(n);
            chain.append(n);
        }
    }
    return chain;
}

int writeNodeChain(WAVE_NODE* nodes, int capacity, const QVector<quint16>& chain, quint16 end)
{
    const int m = chain.size();
    const int count = m + 2;
    // Nothing is written when there is no room; 0 tells the caller so.
    if (!nodes || capacity < count)
        return 0;
    if (m == 0) {
        nodes[0] = {NODE_HEAD, 0xFFFF};
        nodes[1] = {0, NODE_TAIL};
        return count;
    }
    // Each node links a number to the next one. For chain [4, 7], the nodes are {HEAD, 4}, {4, 7},
    // {7, end} and {end, TAIL}, four nodes in all.
    nodes[0] = {NODE_HEAD, chain.at(0)};
    for (int i = 1; i < m; ++i)
        nodes[i] = {chain.at(i - 1), chain.at(i)};
    nodes[m] = {chain.at(m - 1), end};
    nodes[m + 1] = {end, NODE_TAIL};
    return count;
}

QVector<int> metronomeSourcePositions(const QVector<SOUND_LIST_INFO>& clickList)
{
    QVector<int> positions;
    QStringList kept;
    for (const SOUND_LIST_INFO& c : clickList) {
        if (c.file.isEmpty()) {
            positions.append(-1);
            continue;
        }
        int at = -1;
        for (int k = 0; k < kept.size(); ++k) {
            // A file goes to the first kept entry whose text contains it; otherwise it opens a new
            // entry. Positions thus number the sources in order of first appearance.
            if (kept.at(k).contains(c.file)) {
                at = k;
                break;
            }
        }
        if (at < 0) {
            at = kept.size();
            kept.append(c.file);
        }
        positions.append(at);
    }
    return positions;
}

QVector<int> metronomeRecords(const QVector<SOUND_LIST_INFO>& clickList, int recordCount)
{
    QVector<int> identity;
    for (int q = 0; q < CLICK_WAVE_COUNT; ++q)
        identity.append(q);

    if (clickList.isEmpty())
        return recordCount == CLICK_WAVE_COUNT ? identity : QVector<int>();
    if (clickList.size() != CLICK_WAVE_COUNT)
        return {};
    const QVector<int> positions = metronomeSourcePositions(clickList);
    if (positions.contains(-1))
        return {};
    if (recordCount == CLICK_WAVE_COUNT)
        return identity;
    // The largest position plus one is the number of distinct sources. For example, positions [0,
    // 0, 1] give 2.
    const int distinct = *std::max_element(positions.cbegin(), positions.cend()) + 1;
    return recordCount == distinct ? positions : QVector<int>();
}

} // namespace KitModel
