/*
 * Turns kit names into unique file names, finds free numbered names for files written before they
 * replace their targets, totals the bytes a BIN or kit INI will take, and assembles and checks the
 * sound lists those files carry. The functions share no changing state between calls.
 * fileNameOfKit feeds planKitIniFiles, the two fixed-size functions feed the file-size totals
 * through addLengths, and missingSounds checks kit layers against a file's sound list.
 */
#include "saverules.h"

#include "kitsoundslots.h"
#include "namecodec.h"
#include "namerules.h"
#include "percussionpadfile1.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace KitSave {

namespace {

constexpr int FILE_NAME_MAX = 64;

// ASCII letters and digits plus blank, - ~ _ . and apostrophe pass; every other code unit fails,
// including non-ASCII letters and each half of a surrogate pair.
bool isFileNameChar(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case ' ':
    case '-':
    case '~':
    case '_':
    case '.':
    case '\'':
        return true;
    default:
        return false;
    }
}

// The name is upper-cased first, so "nul" matches; COM and LPT match only with exactly one digit
// after them, so "COM1" and "lpt0" match while "COM10" and "COM" do not.
bool isDeviceName(const QString& name)
{
    const QString upper = name.toUpper();
    static const QStringList fixed{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (fixed.contains(upper))
        return true;
    if (upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT")))) {
        const QChar d = upper.at(3);
        return d >= QLatin1Char('0') && d <= QLatin1Char('9');
    }
    return false;
}

// Only the ends are stripped: " .My Kit. " becomes "My Kit", and inner dots and blanks stay.
QString trimmedEnds(QString s)
{
    auto strip = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); };
    while (!s.isEmpty() && strip(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && strip(s.back()))
        s.chop(1);
    return s;
}

} // namespace

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

bool fileWithinSizeLimit(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && withinSizeLimit(quint64(info.size()));
}

QString numberedName(const QString& target, const QString& extension, int* counter,
                     const std::function<bool(const QString&)>& exists)
{
    const QFileInfo info(target);
    // completeBaseName drops only the last suffix, and the extension comes without its dot:
    // "/d/a.b.bin" with "bin" gives "/d/a.b000000000.bin".
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    // A null counter starts at 0 and is not written back; a negative one starts at 0. With
    // *counter 7 and numbers 7 and 8 taken, the name ends in 000000009 and *counter becomes 9.
    int n = counter ? qMax(0, *counter) : 0;
    for (; n <= COUNTER_MAX; ++n) {
        const QString candidate = stem + QStringLiteral("%1").arg(n, COUNTER_DIGITS, 10, QLatin1Char('0'))
                                  + QLatin1Char('.') + extension;
        if (!exists(candidate)) {
            if (counter)
                *counter = n;
            return candidate;
        }
    }
    return QString();
}

QString fileNameOfKit(const QString& kitName, const QString& fallback)
{
    QString out;
    out.reserve(kitName.size());
    for (const QChar c : kitName)
        out += isFileNameChar(c) ? c : QLatin1Char('_');
    // Cutting to 64 happens before trimming, so a name whose cut ends in dots or blanks comes out
    // shorter than 64.
    out = trimmedEnds(out.left(FILE_NAME_MAX));
    const bool hasAlnum = std::any_of(out.cbegin(), out.cend(), [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    });
    if (!hasAlnum || isDeviceName(out))
        return fallback;
    return out;
}

QVector<KitIniTarget> planKitIniFiles(const QVector<int>& chosenKits, const QVector<QString>& kitNames,
                                      const QString& folder)
{
    QVector<int> kits;
    for (int k : chosenKits) {
        // Kit k reads kitNames[k - 1]; repeats and out-of-range numbers are dropped before
        // sorting, so {3, 1, 3, 0} plans kits 1 and 3.
        if (k >= 1 && k <= KitModel::KIT_MAX_COUNT && k <= kitNames.size() && !kits.contains(k))
            kits.append(k);
    }
    std::sort(kits.begin(), kits.end());

    const QDir dir(folder);
    const QString ext = QStringLiteral(".INI");
    QSet<QString> taken;
    QVector<KitIniTarget> out;
    for (int k : kits) {
        const QString base = fileNameOfKit(kitNames.at(k - 1), NameRules::kitFallbackName(k));
        QString name = base;
        const QString suffix = QStringLiteral("_%1").arg(k, 3, 10, QLatin1Char('0'));
        // Clashes are tested case-folded. The kit's "_NNN" suffix is tried first, then "_2", "_3"
        // and so on after it. Kits 4 and 9 both named "Kick" get Kick.INI and Kick_009.INI, or
        // Kick_009_2.INI if that name was also taken.
        for (int round = 1; taken.contains(QString(name + ext).toCaseFolded()); ++round)
            name = base + suffix + (round > 1 ? QStringLiteral("_%1").arg(round) : QString());
        taken.insert(QString(name + ext).toCaseFolded());
        KitIniTarget t;
        t.kit = k;
        t.fileName = name + ext;
        t.path = dir.filePath(t.fileName);
        out.append(t);
    }
    return out;
}

quint64 binFixedSize(int entries)
{
    // Negative counts count as 0, and entries - 3 is clamped on its own, so below three entries
    // each node part is its header alone.
    const quint64 e = quint64(qMax(0, entries));
    const quint64 nodes = percussionpadfile::CHUNK_HEADER_SIZE
                          + quint64(percussionpadfile::WAVE_NODE_SIZE) * quint64(qMax(0, entries - 3));
    return percussionpadfile::IDENTITY_SIZE
           + percussionpadfile::INDEX_HEADER_SIZE + percussionpadfile::INDEX_ENTRY_SIZE * KitModel::CHUNK_INDEX_MAX
           + percussionpadfile::GLOBAL_CHUNK_SIZE
           + percussionpadfile::SKIT_HEADER_SIZE
           + quint64(percussionpadfile::KIT_RECORD_SIZE) * KitModel::KIT_MAX_COUNT
           + percussionpadfile::SKIT_TRAILER_SIZE
           + 2 * nodes
           + percussionpadfile::SOUN_HEADER_SIZE + quint64(percussionpadfile::SOUND_ENTRY_SIZE) * e;
}

quint64 kitIniFixedSize(int entries)
{
    const quint64 e = quint64(qMax(0, entries));
    return percussionpadfile::INDEX_HEADER_SIZE + 2 * percussionpadfile::INDEX_ENTRY_SIZE
           + percussionpadfile::SKIT_HEADER_SIZE + percussionpadfile::KIT_RECORD_SIZE
           + percussionpadfile::SOUN_HEADER_SIZE + quint64(percussionpadfile::SOUND_ENTRY_SIZE) * e;
}

namespace {

// Each step adds less than 2^32, and the loop ends right after the total first passes the limit,
// so the sum cannot wrap. A result above the limit is then only proof the file is too large, not
// the full sum.
quint64 addLengths(quint64 total, const QVector<quint32>& lengths)
{
    for (quint32 length : lengths) {
        total += length;
        if (total > FILE_SIZE_LIMIT)
            break;
    }
    return total;
}

} // namespace

quint64 binFileSize(const QVector<quint32>& soundLengths)
{
    return addLengths(binFixedSize(soundLengths.size()), soundLengths);
}

quint64 kitIniFileSize(const QVector<quint32>& soundLengths)
{
    return addLengths(kitIniFixedSize(soundLengths.size()), soundLengths);
}

MetronomeCheck metronomeSounds(const QVector<SOUND_LIST_INFO>& clickList, QVector<SOUND_LIST_INFO>* out)
{
    if (out)
        out->clear();
    // out is cleared first, so it stays empty on either failure; the count is checked before any
    // entry, and the first entry without a file ends the check.
    if (clickList.size() != KitModel::CLICK_WAVE_COUNT)
        return MetronomeCheck::WrongCount;
    QVector<SOUND_LIST_INFO> kept;
    for (const SOUND_LIST_INFO& e : clickList) {
        if (e.file.isEmpty())
            return MetronomeCheck::EmptyFile;
        SOUND_LIST_INFO s;
        s.name = e.name;
        s.file = e.file;
        kept.append(s);
    }
    if (out)
        *out = kept;
    return MetronomeCheck::Ok;
}

QVector<SOUND_LIST_INFO> binSoundRows(const QVector<SOUND_LIST_INFO>& rows)
{
    QVector<SOUND_LIST_INFO> out;
    const int n = qMin(rows.size(), BIN_ROWS_MAX);
    out.reserve(n);
    for (int r = 0; r < n; ++r) {
        SOUND_LIST_INFO s;
        s.name = rows.at(r).name;
        s.file = rows.at(r).file;
        out.append(s);
    }
    return out;
}

QVector<SOUND_LIST_INFO> kitIniSounds(const soundKit& kit)
{
    QVector<SOUND_LIST_INFO> out;
    QSet<QString> seen;
    auto take = [&](const QString& file, const QString& name) {
        // Empty files are skipped; duplicates are matched by exact file text, so two spellings of
        // one path count as two sounds.
        if (file.isEmpty() || seen.contains(file))
            return;
        seen.insert(file);
        SOUND_LIST_INFO s;
        s.name = name;
        s.file = file;
        out.append(s);
    };
    KitModel::forEachSoundSlot(kit, KitModel::SlotOrder::PadsFirst,
                               [&take](const KitModel::ConstSoundSlot& l) { take(*l.file, *l.name); });
    return out;
}

QVector<UnresolvedLayer> missingSounds(const QVector<soundKit>& kits, const QVector<SOUND_LIST_INFO>& files,
                                       int firstKit)
{
    QSet<QString> present;
    for (const SOUND_LIST_INFO& s : files)
        present.insert(s.file);
    QVector<UnresolvedLayer> out;
    for (int k = 0; k < kits.size(); ++k) {
        // In the order the kit builder resolves the layers.
        KitModel::forEachSoundSlot(kits.at(k), KitModel::SlotOrder::HiHatFirst,
                                   [&](const KitModel::ConstSoundSlot& layer) {
            // A layer with no file is never reported; the report carries firstKit + k, so with
            // firstKit 10 the third kit's layers report kit 12.
            if (!layer.file->isEmpty() && !present.contains(*layer.file))
                out.append({firstKit + k, layer.kind, layer.number, *layer.file});
        });
    }
    return out;
}

SOUND_INDEX gatheredRecord(const QString& displayName, const QString& file, int waveNo, quint8 lock,
                           quint32 startCluster, quint32 offset, quint32 size)
{
    SOUND_INDEX r;
    NameCodec::toField(displayName, r.wave_name, int(sizeof r.wave_name), NameRules::soundFallbackName(waveNo));
    r.file = file;
    r.wave_No = quint16(waveNo);
    r.wave_lock = lock;
    r.start_cluster = startCluster;
    r.wave_length = size;
    r.wave_start = offset;
    r.wave_end = size;
    return r;
}

quint8 lockFlag(const QVector<SOUND_INDEX>& loadedSounds, const QString& soundName)
{
    // The first loaded sound with that file decides; later ones with the same file are never
    // looked at.
    for (const SOUND_INDEX& s : loadedSounds) {
        if (s.file == soundName)
            return s.wave_lock;
    }
    return 1;
}

} // namespace KitSave
