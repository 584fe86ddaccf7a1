/*
 * Keeps the metronome lists in step: candidate files come from a folder listing, the count rule
 * decides whether an import may run, and an import appends to clickList and, on request, to
 * clickSetList. A delete removes entries from both lists by file path. Both operations report the
 * list's size afterwards and whether it holds exactly CLICK_WAVE_COUNT sounds.
 */
#include "metronomesounds.h"

#include "namerules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <limits>

namespace KitModel {

QVector<MetronomeCandidate> metronomeFolderCandidates(const QString& folder, bool byName)
{
    QVector<MetronomeCandidate> out;
    if (folder.isEmpty())
        return out;
    const QDir dir(folder);
    // Unsorted keeps whatever order the directory listing returns.
    const QDir::SortFlags sort = byName ? QDir::SortFlags(QDir::Name) : QDir::SortFlags(QDir::Unsorted);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, sort);
    for (const QFileInfo& fi : entries) {
        if (!fi.isFile())
            continue;
        MetronomeCandidate c;
        c.name = fi.fileName();
        c.path = QDir::toNativeSeparators(fi.absoluteFilePath());
        c.size = fi.size();
        out.append(c);
    }
    return out;
}

MetronomeCount metronomeCount(int listed, int candidates)
{
    // A full list wins before any sum. Example: 3 listed plus 2 candidates makes 5, which is
    // Exact; 3 plus 3 makes 6, which is TooMany.
    if (listed >= CLICK_WAVE_COUNT)
        return MetronomeCount::Full;
    // The sum is widened to 64 bits so that two large ints cannot overflow.
    const qint64 total = qint64(listed) + candidates;
    if (total > CLICK_WAVE_COUNT)
        return MetronomeCount::TooMany;
    if (total < CLICK_WAVE_COUNT)
        return MetronomeCount::TooFew;
    return MetronomeCount::Exact;
}

MetronomeImport importMetronomeSounds(QVector<SOUND_LIST_INFO>& clickList, QVector<SOUND_INDEX>& clickSetList,
                                      const QVector<MetronomeCandidate>& candidates, bool withRecords)
{
    MetronomeImport result;
    result.count = metronomeCount(clickList.size(), candidates.size());
    result.listed = clickList.size();
    // Set before any change, so the early return below still reports the list's state.
    result.complete = clickList.size() == CLICK_WAVE_COUNT;
    if (result.count != MetronomeCount::Exact)
        return result;

    constexpr quint64 u32max = std::numeric_limits<quint32>::max();
    quint64 offset = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        const MetronomeCandidate& c = candidates.at(i);
        // The count check above included refused candidates, so an import can finish with the list
        // still below five. A refused file adds nothing to offset.
        if (c.size <= METRONOME_SOUND_MIN_REFUSED) {
            result.refused.append(i);
            continue;
        }
        // Sizes above the quint32 range saturate at its maximum, and offset is clamped the same
        // way. Example: accepted sizes 5,000 and 6,000 get offsets 0 and 5,000.
        const quint32 size = quint32(qMin<quint64>(quint64(c.size), u32max));
        SOUND_LIST_INFO info;
        info.name = c.name;
        info.file = c.path;
        info.size = size;
        info.offset = quint32(qMin(offset, u32max));
        clickList.append(info);
        offset += size;
        ++result.accepted;

        if (withRecords) {
            SOUND_INDEX rec;
            // The last argument is a fallback name built from the record's 1-based position in
            // clickSetList.
            str2CharArray(c.name, rec.wave_name, SOUND_NAME_LENGTH_MAX,
                          NameRules::soundFallbackName(clickSetList.size() + 1));
            rec.file = c.path;
            // The number is the 0-based position the record takes once it is appended.
            rec.wave_No = quint16(clickSetList.size());
            rec.wave_lock = 1;
            rec.start_cluster = 0;
            rec.wave_length = size;
            rec.wave_start = 0;
            rec.wave_end = size;
            clickSetList.append(rec);
        }
    }
    result.listed = clickList.size();
    result.complete = clickList.size() == CLICK_WAVE_COUNT;
    return result;
}

MetronomeDelete deleteMetronomeSound(QVector<SOUND_LIST_INFO>& clickList, QVector<SOUND_INDEX>& clickSetList,
                                     const QString& file)
{
    MetronomeDelete result;
    // An empty or blank text removes nothing, but the list's count is still reported.
    const QString f = file.trimmed();
    if (!f.isEmpty()) {
        const int before = clickList.size();
        // remove_if followed by erase drops every match, so duplicate entries of one path all go.
        clickList.erase(std::remove_if(clickList.begin(), clickList.end(),
                                       [&](const SOUND_LIST_INFO& c) { return c.file == f; }),
                        clickList.end());
        result.removed = before - clickList.size();
        const int beforeRecords = clickSetList.size();
        clickSetList.erase(std::remove_if(clickSetList.begin(), clickSetList.end(),
                                          [&](const SOUND_INDEX& r) { return r.file == f; }),
                           clickSetList.end());
        result.records = beforeRecords - clickSetList.size();
    }
    result.listed = clickList.size();
    result.complete = clickList.size() == CLICK_WAVE_COUNT;
    return result;
}

} // namespace KitModel
