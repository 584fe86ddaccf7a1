/*
 * Holds the sound-list rules used when adding and deleting sounds: the name check, the largest
 * number, building a new record, and one-pass indexes over kits and records. KitUseIndex records,
 * for each file, which kit numbers use it on pads and on hi-hat layers. RecordIndex and
 * NumberIndex map files and numbers to record positions. removeRecords compacts the list in place
 * while keeping its order.
 */
#include "soundlistrules.h"

#include "kitsoundslots.h"
#include "namecodec.h"
#include "namerules.h"
#include "soundnames.h"

#include <QStringList>

namespace SoundListRules {

namespace {

// Appends number unless it is the last entry already (kits are visited in
// ascending order, so each list stays ascending and free of repeats).
void appendOnce(QVector<int>& numbers, int number)
{
    // A kit visits its slots one after another, so a repeat of the same kit is always the last
    // entry.
    if (numbers.isEmpty() || numbers.last() != number)
        numbers.append(number);
}

} // namespace

NameFault checkName(const QString& name, int maxLength)
{
    if (name.isEmpty())
        return NameFault::Blank;
    if (!SoundNames::checkDisplayName(name))
        return NameFault::BadCharacters;
    // size() counts UTF-16 units, so a character outside the BMP counts as two.
    if (maxLength > 0 && name.size() > maxLength)
        return NameFault::TooLong;
    return NameFault::None;
}

quint16 largestNumber(const QVector<KitModel::SOUND_INDEX>& records)
{
    quint16 largest = 0;
    for (const KitModel::SOUND_INDEX& r : records)
        largest = qMax(largest, r.wave_No);
    return largest;
}

KitModel::SOUND_INDEX newRecord(const QString& name, const QString& file, quint16 number)
{
    KitModel::SOUND_INDEX r;
    NameCodec::toField(name, r.wave_name, KitModel::SOUND_NAME_LENGTH_MAX, NameRules::soundFallbackName(number));
    r.file = file;
    r.wave_No = number;
    // 1 leaves the record unlocked; lockedFiles treats wave_lock 0 as locked.
    r.wave_lock = 1;
    return r;
}

QString recordName(const KitModel::SOUND_INDEX& record)
{
    return NameCodec::fromField(record.wave_name, KitModel::SOUND_NAME_LENGTH_MAX);
}

KitUseIndex::KitUseIndex(const QVector<KitModel::soundKit>& kits)
{
    for (int k = 0; k < kits.size(); ++k) {
        // Kit numbers start at 1, from each kit's place in the list.
        const int number = k + 1;
        KitModel::forEachSoundSlot(kits.at(k), KitModel::SlotOrder::PadsFirst,
                                   [&](const KitModel::ConstSoundSlot& l) {
            if (l.file->isEmpty())
                return;
            Use& use = m_uses[*l.file];
            // Uses on hi-hat layers and uses on any other slot are kept in separate lists.
            appendOnce(l.kind == KitModel::LayerKind::HiHat ? use.hiHat : use.pads, number);
        });
    }
}

bool KitUseIndex::inUse(const QString& file) const
{
    return !file.isEmpty() && m_uses.contains(file);
}

QVector<int> KitUseIndex::kitNumbers(const QString& file) const
{
    const auto it = m_uses.constFind(file);
    if (file.isEmpty() || it == m_uses.constEnd())
        return {};
    QVector<int> numbers = it->pads;
    // Both lists are ascending: a merge-like walk skips the pad kits.
    int p = 0;
    // For example, pads [2, 7] and hi-hat [3, 7, 9] give [2, 7, 3, 9]: the 7 is already in pads
    // and is skipped.
    for (int kit : it->hiHat) {
        while (p < it->pads.size() && it->pads.at(p) < kit)
            ++p;
        if (p < it->pads.size() && it->pads.at(p) == kit)
            continue;
        numbers.append(kit);
    }
    return numbers;
}

QString kitNumberList(const QVector<int>& numbers)
{
    QStringList texts;
    texts.reserve(numbers.size());
    for (int n : numbers)
        texts << QString::number(n);
    // For example, [7, 2] gives "7、2".
    return texts.join(QChar(0x3001));  // the ideographic comma
}

RecordIndex::RecordIndex(const QVector<KitModel::SOUND_INDEX>& records)
{
    m_positions.reserve(records.size());
    for (int i = 0; i < records.size(); ++i)
        m_positions[records.at(i).file].append(i);
}

int RecordIndex::take(const QString& file)
{
    const auto it = m_positions.constFind(file);
    if (it == m_positions.constEnd())
        return -1;
    // The counter is per file, so successive calls hand out the file's positions in record order.
    int& next = m_taken[file];
    if (next >= it->size())
        return -1;
    return it->at(next++);
}

NumberIndex::NumberIndex(const QVector<KitModel::SOUND_INDEX>& records)
{
    m_first.reserve(records.size());
    // Walking backwards lets the lowest position win for a repeated number.
    for (int i = records.size() - 1; i >= 0; --i)
        m_first.insert(records.at(i).wave_No, i);
}

QSet<QString> lockedFiles(const QVector<KitModel::SOUND_INDEX>& records)
{
    QSet<QString> files;
    for (const KitModel::SOUND_INDEX& r : records) {
        if (r.wave_lock == 0)
            files.insert(r.file);
    }
    return files;
}

void removeRecords(QVector<KitModel::SOUND_INDEX>& records, const QVector<int>& positions)
{
    if (positions.isEmpty())
        return;
    QVector<bool> gone(records.size(), false);
    for (int p : positions) {
        // Positions out of range are ignored, and a repeated position just sets the same flag
        // again.
        if (p >= 0 && p < records.size())
            gone[p] = true;
    }
    int kept = 0;
    for (int i = 0; i < records.size(); ++i) {
        if (gone.at(i))
            continue;
        // Kept records slide down over the removed ones; resize then drops the moved-from tail.
        if (kept != i)
            records[kept] = std::move(records[i]);
        ++kept;
    }
    records.resize(kept);
}

} // namespace SoundListRules
