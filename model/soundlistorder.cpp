/*
 * Turns the sound records into list orders and rows, and writes and reads the sound-order file.
 * soundOrder and soundRows build the record names once and pass them down. orderOf then picks one
 * of four orders: record order, kit order, the case-insensitive key sort, or the exact reverse of
 * that sort for Descending. Rows copy the number, name and file of the record at each index.
 * Outside Default, a row's lock flag comes from the last record with the same file, so all rows of
 * one file show one flag. matchOrderFile maps order-file lines back to records by name part and
 * hands out the records of a repeated name in turn.
 */
#include "soundlistorder.h"

#include "kitsoundslots.h"
#include "namecodec.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace KitModel {

QString soundRecordName(const SOUND_INDEX& sound)
{
    return NameCodec::fromField(sound.wave_name, SOUND_NAME_LENGTH_MAX);
}

QString soundSortKey(const SOUND_INDEX& sound)
{
    return soundRecordName(sound) + QLatin1Char('*') + QString::number(sound.wave_No);
}

QStringList soundFilesInKitOrder(const QVector<soundKit>& kits)
{
    QStringList files;
    QSet<QString> seen;
    // Keeps only the first use of each non-empty file, so the list has no repeats and keeps the
    // order of first use.
    auto use = [&](const QString& file) {
        if (file.isEmpty() || seen.contains(file))
            return;
        seen.insert(file);
        files.append(file);
    };
    // Kits past KIT_MAX_COUNT are never read.
    const int kitCount = std::min(int(kits.size()), KIT_MAX_COUNT);
    for (int k = 0; k < kitCount; ++k) {
        forEachSoundSlot(kits.at(k), SlotOrder::PadsFirst, [&use](const ConstSoundSlot& l) { use(*l.file); });
    }
    return files;
}

namespace {

QVector<int> kitOrder(const QVector<SOUND_INDEX>& sounds, const QVector<soundKit>& kits)
{
    const int n = sounds.size();
    QHash<QString, int> first;
    first.reserve(n);
    // Walking backwards lets a lower index overwrite a higher one, so each file maps to its first
    // record. For example, files [a, b, a] give a→0 and b→1.
    for (int i = n - 1; i >= 0; --i)
        first.insert(sounds.at(i).file, i);

    QVector<int> order;
    order.reserve(n);
    QVector<bool> placed(n, false);
    // The files come without repeats, so no index is placed twice. Every later record of a used
    // file lands in rest. For example, if the kits use b then a, and the records are a(3), b(1),
    // a(2), then order is [1, 0] and rest is [2].
    for (const QString& f : soundFilesInKitOrder(kits)) {
        const auto it = first.constFind(f);
        if (it != first.constEnd()) {
            placed[it.value()] = true;
            order.append(it.value());
        }
    }
    QVector<int> rest;
    rest.reserve(n - order.size());
    for (int i = 0; i < n; ++i) {
        if (!placed.at(i))
            rest.append(i);
    }
    // The sort is stable, so records with equal numbers keep their record order.
    std::stable_sort(rest.begin(), rest.end(),
                     [&](int a, int b) { return sounds.at(a).wave_No < sounds.at(b).wave_No; });
    order += rest;
    return order;
}

// The key with each character case-folded as QString::compare folds it for
// Qt::CaseInsensitive, so that comparing folded keys unit by unit gives the
// same order without folding again in every comparison.
QString foldedKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        // A valid surrogate pair is folded as one code point and written back as a pair. A lone
        // surrogate is folded as a single unit.
        if (c.isHighSurrogate() && i + 1 < key.size() && key.at(i + 1).isLowSurrogate()) {
            const uint folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, key.at(i + 1)));
            out += QChar(QChar::highSurrogate(folded));
            out += QChar(QChar::lowSurrogate(folded));
            ++i;
        } else {
            out += QChar(QChar::toCaseFolded(c.unicode()));
        }
    }
    return out;
}

QVector<QString> recordNames(const QVector<SOUND_INDEX>& sounds)
{
    QVector<QString> names;
    names.reserve(sounds.size());
    for (const SOUND_INDEX& s : sounds)
        names.append(soundRecordName(s));
    return names;
}

QVector<int> ascendingOrder(const QVector<SOUND_INDEX>& sounds, const QVector<QString>& names)
{
    const int n = sounds.size();
    QVector<QString> keys;
    QVector<QString> folded;
    keys.reserve(n);
    folded.reserve(n);
    for (int i = 0; i < n; ++i) {
        // This builds the same text as soundSortKey, but from names already decoded. The number is
        // compared as text, so "Kick*10" sorts before "kick*2" because '1' comes before '2'.
        keys.append(names.at(i) + QLatin1Char('*') + QString::number(sounds.at(i).wave_No));
        folded.append(foldedKey(keys.last()));
    }
    QVector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // Ties fall to the exact key and then to the index, which makes the order total. std::sort is
    // not stable, yet its result is still fixed, and Descending becomes the exact reverse.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = QString::compare(folded.at(a), folded.at(b), Qt::CaseSensitive);
        if (c != 0)
            return c < 0;
        const int exact = QString::compare(keys.at(a), keys.at(b), Qt::CaseSensitive);
        return exact != 0 ? exact < 0 : a < b;
    });
    return order;
}

SoundRow rowOf(const QVector<SOUND_INDEX>& sounds, const QVector<QString>& names, int i, bool locked)
{
    const SOUND_INDEX& s = sounds.at(i);
    SoundRow row;
    row.number = QString::number(s.wave_No);
    row.name = names.at(i);
    row.file = s.file;
    row.locked = locked;
    // record keeps the index into sounds, so a row can be traced back to its record after
    // reordering.
    row.record = i;
    return row;
}

// Lock flag of the last record of each file.
QHash<QString, bool> lastLockByFile(const QVector<SOUND_INDEX>& sounds)
{
    QHash<QString, bool> locks;
    locks.reserve(sounds.size());
    for (const SOUND_INDEX& s : sounds)
        locks.insert(s.file, s.wave_lock == 0);
    return locks;
}

} // namespace

namespace {

QVector<int> orderOf(SoundOrderMode mode, const QVector<SOUND_INDEX>& sounds, const QVector<QString>& names,
                     const QVector<soundKit>& kits)
{
    switch (mode) {
    case SoundOrderMode::Kit:
        return kitOrder(sounds, kits);
    case SoundOrderMode::Ascending:
        return ascendingOrder(sounds, names);
    case SoundOrderMode::Descending: {
        QVector<int> order = ascendingOrder(sounds, names);
        std::reverse(order.begin(), order.end());
        return order;
    }
    // Default, and any value not listed, falls through to record order 0, 1, …, n-1.
    case SoundOrderMode::Default:
        break;
    }
    QVector<int> order(sounds.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    return order;
}

} // namespace

QVector<int> soundOrder(SoundOrderMode mode, const QVector<SOUND_INDEX>& sounds, const QVector<soundKit>& kits)
{
    return orderOf(mode, sounds, recordNames(sounds), kits);
}

QVector<SoundRow> soundRows(SoundOrderMode mode, const QVector<SOUND_INDEX>& sounds, const QVector<soundKit>& kits)
{
    const QVector<QString> names = recordNames(sounds);
    const QVector<int> order = orderOf(mode, sounds, names, kits);
    QVector<SoundRow> rows;
    rows.reserve(order.size());
    // In Default, every row takes its own record's lock flag, not the per-file flag.
    if (mode == SoundOrderMode::Default) {
        for (int i : order)
            rows.append(rowOf(sounds, names, i, sounds.at(i).wave_lock == 0));
        return rows;
    }
    const QHash<QString, bool> locks = lastLockByFile(sounds);
    for (int i : order)
        rows.append(rowOf(sounds, names, i, locks.value(sounds.at(i).file)));
    return rows;
}

void renumberSounds(QVector<SOUND_INDEX>& sounds)
{
    for (int i = 0; i < sounds.size(); ++i)
        sounds[i].wave_No = quint16(i + 1);
}

QByteArray orderFileBytes(const QStringList& names)
{
    QByteArray out;
    for (const QString& name : names) {
        out += NameCodec::encodeText(name);
        // Every name, the last included, ends in a line feed, so an empty list gives empty bytes.
        out += '\n';
    }
    return out;
}

QStringList orderFileNames(const QByteArray& bytes)
{
    QStringList names;
    int start = 0;
    const int n = bytes.size();
    while (start < n) {
        // A last line with no LF runs to the end of the bytes.
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = n;
        int cut = end;
        // Cuts at the first CR or NUL. For "A\r\nB\0x\n\n", the first line reads "A", the second
        // reads "B", and the last line is empty and skipped.
        for (int i = start; i < end; ++i) {
            if (bytes.at(i) == '\r' || bytes.at(i) == '\0') {
                cut = i;
                break;
            }
        }
        if (cut > start)
            names.append(NameCodec::decode(bytes.constData() + start, cut - start));
        // Stepping past the LF avoids reading it again; the loop ends once start reaches n.
        start = end + 1;
    }
    return names;
}

OrderFileMatch matchOrderFile(const QStringList& lines, const QVector<SOUND_INDEX>& sounds, int shownRows)
{
    OrderFileMatch match;
    // The status stays at its default CountMismatch, with no rows.
    if (lines.size() != shownRows && lines.size() != sounds.size())
        return match;

    // The records of each name part, in record order; each line takes the
    // next one.
    const QVector<QString> names = recordNames(sounds);
    QHash<QString, QVector<int>> byName;
    byName.reserve(sounds.size());
    for (int i = 0; i < sounds.size(); ++i)
        byName[names.at(i).section(QLatin1Char('*'), 0, 0)].append(i);
    QHash<QString, int> taken;

    const QHash<QString, bool> locks = lastLockByFile(sounds);
    match.rows.reserve(lines.size());
    for (int l = 0; l < lines.size(); ++l) {
        const auto it = byName.constFind(lines.at(l));
        // This inserts a 0 counter on first sight of a line text, so each name hands out its
        // records from the first.
        int& next = taken[lines.at(l)];
        if (it == byName.constEnd() || next >= it.value().size()) {
            match.status = OrderFileMatch::NotFound;
            match.line = l;
            match.rows.clear();
            return match;
        }
        const int i = it.value().at(next++);
        SoundRow row = rowOf(sounds, names, i, locks.value(sounds.at(i).file));
        // The row shows the line text rather than the full record name.
        row.name = lines.at(l);
        match.rows.append(row);
    }
    match.status = OrderFileMatch::Ok;
    return match;
}

} // namespace KitModel
