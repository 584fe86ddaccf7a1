/*
 * Gathers and writes the BIN, kit INI and global INI files of a save. The gather functions turn
 * the document's sound list into the lists the writer reads. A sound still inside an opened kit
 * file is located through the registry and checked against the disk, opening each kit file once;
 * any other sound is converted into a numbered file in the gather folder through the Sources
 * callbacks. The write functions build the file image, stream it through SafeFileReplace so the
 * target is replaced only after a complete write, and pass back the document changes. message
 * turns each Failure into the text and buttons of the box the window shows.
 */
#include "kitfilesave.h"

#include "kitfileregistry.h"
#include "kitfilewriter.h"
#include "regularfile.h"
#include "saverules.h"
#include "soundaddress.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstring>
#include <limits>
#include <memory>

namespace KitFileSave {

namespace {

using KitFileRegistry::SourceCheck;
using KitModel::SOUND_INDEX;



// A zero-padded name of at least five digits: number 42 gives folder/00042. The plan step and the
// conversion both call this, so both name the same target.
QString convertedName(const QString& folder, int number)
{
    return QDir(folder).filePath(QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')));
}

// The progress callback is optional; without it nothing is reported.
void report(const Sources& s, int value)
{
    if (s.progress)
        s.progress(value);
}

Failure fail(Failure::Kind kind, const QString& path = QString(), const QString& name = QString(), int number = 0)
{
    Failure f;
    f.kind = kind;
    f.path = path;
    f.name = name;
    f.number = number;
    return f;
}

// The check that an opened kit file on disk is still the file that was
// read, made once per kit file for its size and sound count and once per
// sound for the name of its table entry (a save of 9,999 sounds from one
// BIN opens that BIN once, not 9,999 times).
class KitFileChecks
{
public:
    // The checker keeps a reference, so the registry must outlive it.
    explicit KitFileChecks(const QVector<READ_RVKD_FILE>& files) : m_files(files) {}

    // The file-level result is computed on the first call for a record and then cached. A file
    // that failed once fails every later sound of it with the same result, without being reopened.
    SourceCheck check(int record, int position)
    {
        Opened& o = m_opened[record];
        if (!o.checked) {
            o.checked = true;
            o.result = openChecked(m_files.at(record), o);
        }
        if (o.result != SourceCheck::Ok)
            return o.result;
        const READ_RVKD_FILE& r = m_files.at(record);
        const int count = qMin<int>(r.info.soundChunk.soundCount, KitModel::WAVE_MAX_COUNT1);
        if (position < 0 || position >= count || !r.info.soundChunk.soundIndex)
            return SourceCheck::NoSuchSound;
        // The name field of the entry on disk against the one read when the
        // file was opened, byte for byte.
        const P_SOUND_INDEX& e = r.info.soundChunk.soundIndex[position];
        // Entries lie SOUND_ENTRY_SIZE bytes apart, and the name is compared at the start of each
        // entry; position 3 starts at 3 * SOUND_ENTRY_SIZE.
        const qint64 at = qint64(position) * percussionpadfile::SOUND_ENTRY_SIZE;
        // The subtraction comes first so nothing can overflow; a table too short to hold the
        // entry's name counts as NameDiffers.
        if (o.table.size() - at < qint64(sizeof e.wave_name)
            || std::memcmp(o.table.constData() + at, e.wave_name, sizeof e.wave_name) != 0)
            return SourceCheck::NameDiffers;
        return SourceCheck::Ok;
    }

private:
    struct Opened {
        bool checked = false;
        SourceCheck result = SourceCheck::Ok;
        QByteArray table;  // the sound table on disk
    };

    // Layout 0 is the BIN's index and 2 the kit INI's, as in verifyOnDisk.
    static int layout(const READ_RVKD_FILE& r) { return r.flag == 0 ? 0 : 2; }

    // The reader is created on the first file opened and reused for every later one.
    percussionpadfile& reader()
    {
        if (!m_reader)
            m_reader = std::make_unique<percussionpadfile>();
        return *m_reader;
    }

    SourceCheck openChecked(const READ_RVKD_FILE& r, Opened& o)
    {
        const QFileInfo info(r.file);
        if (!info.exists() || !info.isFile())
            return SourceCheck::Missing;
        if (quint64(info.size()) != r.fileTotalLength)
            return SourceCheck::Modified;
        QFile file(r.file);
        if (!RegularFile::openForReading(file))
            return SourceCheck::CannotOpen;
        if (reader().judgeWaveTotalNumber(&file, layout(r)) != r.waveCount)
            return SourceCheck::CountDiffers;
        // The table where it lay when the file was read: the SOUN chunk with
        // the same count, its entries read in one go.
        const quint64 soun = r.info.indexChunk.chunkIndex[percussionpadfile::SOUN_INDEX_NUM].address;
        const quint64 size = quint64(file.size());
        const quint64 tableBytes = quint64(r.waveCount) * percussionpadfile::SOUND_ENTRY_SIZE;
        // Each comparison subtracts before comparing, so no sum can overflow: the header must fit
        // after soun and the table after the header. A zero address, a file too short or a failed
        // seek all count as CountDiffers.
        if (soun == 0 || size < quint64(percussionpadfile::SOUN_HEADER_SIZE)
            || size - quint64(percussionpadfile::SOUN_HEADER_SIZE) < soun
            || size - quint64(percussionpadfile::SOUN_HEADER_SIZE) - soun < tableBytes || !file.seek(qint64(soun)))
            return SourceCheck::CountDiffers;
        const QByteArray head = file.read(percussionpadfile::SOUN_HEADER_SIZE);
        // The header must begin with SOUN and hold, as a little-endian 16-bit value at bytes 8 and
        // 9, the same count as waveCount.
        if (head.size() != percussionpadfile::SOUN_HEADER_SIZE || head.left(4) != QByteArray("SOUN")
            || quint16(quint8(head.at(8)) | (quint8(head.at(9)) << 8)) != r.waveCount)
            return SourceCheck::CountDiffers;
        // A short read of the table is CannotOpen, not a changed file.
        o.table = file.read(qint64(tableBytes));
        if (quint64(o.table.size()) != tableBytes)
            return SourceCheck::CannotOpen;
        return SourceCheck::Ok;
    }

    const QVector<READ_RVKD_FILE>& m_files;
    // Cached results keyed by record index into m_files.
    QHash<int, Opened> m_opened;
    std::unique_ptr<percussionpadfile> m_reader;
};

// Without openedFiles an empty registry is used, so every address resolves as NotOpen.
const QVector<READ_RVKD_FILE>& openedFiles(const Sources& s)
{
    static const QVector<READ_RVKD_FILE> none;
    return s.openedFiles ? *s.openedFiles : none;
}

// Where the data of a sound inside an opened kit file lies, checked against
// the file on disk. `name` is the display name for the messages.
Failure locateKitSound(const Sources& s, KitFileChecks& checks, const QString& address, const QString& name,
                       bool metronome, KitFileRegistry::SoundSource* out)
{
    const QVector<READ_RVKD_FILE>& files = openedFiles(s);
    // The kit file is taken from the address itself, so the NotOpen failure can name it and its
    // kit number even when no record exists.
    const QString kitFile = SoundAddress::kitFileOf(address);
    switch (KitFileRegistry::soundSource(files, address, out)) {
    case SourceCheck::Ok:
        break;
    case SourceCheck::NotOpen:
        // Metronome sounds get their own failure kind, which message shows as error 0011.
        return fail(metronome ? Failure::MetronomeNotOpen : Failure::KitFileNotOpen, kitFile, name,
                    kitNumberOfKitFile(kitFile));
    default:
        // The only other lookup result is NoSuchSound.
        return fail(Failure::NotInTable, kitFile, name);
    }
    switch (checks.check(out->record, out->position)) {
    case SourceCheck::Ok:
        return Failure();
    case SourceCheck::Missing:
    case SourceCheck::Modified:
        return fail(Failure::KitFileModified, out->kitFile, name);
    case SourceCheck::CannotOpen:
        return fail(Failure::KitFileUnreadable, out->kitFile, name);
    case SourceCheck::NoSuchSound:
        return fail(Failure::NotInTable, out->kitFile, name);
    // CountDiffers and NameDiffers both end up as SoundMissing.
    default:
        return fail(Failure::SoundMissing, out->kitFile, name);
    }
}

// The size of the BIN the sounds will make, before anything is converted:
// a sound of an opened kit file by its length there, one to be converted by
// its expected size.
quint64 expectedBinSize(const Sources& s, const QVector<SOUND_LIST_INFO>& clicks,
                        const QVector<SOUND_LIST_INFO>& rows)
{
    // A sound whose expected size fails (negative) or whose address does not resolve counts as 0
    // bytes. Each size is clamped to 32 bits. s.expectedSize must be set; gatherBin calls this
    // only when it is.
    QVector<quint32> lengths;
    lengths.reserve(clicks.size() + rows.size());
    // Metronome sounds first, then the rows: the order the BIN holds them in.
    for (const QVector<SOUND_LIST_INFO>* list : {&clicks, &rows}) {
        for (const SOUND_LIST_INFO& sound : *list) {
            quint64 size = 0;
            KitFileRegistry::SoundSource src;
            if (!SoundAddress::isAddress(sound.file))
                size = quint64(qMax<qint64>(0, s.expectedSize(sound.file)));
            else if (KitFileRegistry::soundSource(openedFiles(s), sound.file, &src) == SourceCheck::Ok)
                size = src.length;
            lengths.append(quint32(qMin<quint64>(size, std::numeric_limits<quint32>::max())));
        }
    }
    return KitSave::binFileSize(lengths);
}

// The lock byte of each listed sound: that of the first loaded sound with
// the same file text, else 1.
class LockFlags
{
public:
    // For duplicate file texts the first loaded entry wins; a file that was never loaded gets lock
    // 1.
    explicit LockFlags(const QVector<SOUND_INDEX>& loaded)
    {
        for (const SOUND_INDEX& s : loaded) {
            if (!m_locks.contains(s.file))
                m_locks.insert(s.file, s.wave_lock);
        }
    }
    quint8 of(const QString& file) const { return m_locks.value(file, quint8(1)); }

private:
    QHash<QString, quint8> m_locks;
};

// A missing convert callback and a returned size of 0 both give ConversionFailed, naming the
// source.
Failure convert(const Sources& s, const QString& source, const QString& target, quint32* size)
{
    *size = s.convert ? s.convert(source, target) : 0;
    if (*size == 0)
        return fail(Failure::ConversionFailed, source);
    return Failure();
}

// SoundDataFailed takes precedence; otherwise a failure at OpenAside is OpenFailed and any other
// step is WriteFailed. detail names the step and the error, followed by the writer's status text
// only when that differs, so the same text is not shown twice.
Failure fromWriteStep(SafeFileReplace& out, KitFileWriter::Status status)
{
    Failure f;
    f.path = out.target();
    f.reason = out.errorString();
    if (status == KitFileWriter::Status::SoundDataFailed)
        f.kind = Failure::SoundDataFailed;
    else if (out.failedStep() == SafeFileReplace::Step::OpenAside)
        f.kind = Failure::OpenFailed;
    else
        f.kind = Failure::WriteFailed;
    const QString writer = QLatin1String(KitFileWriter::statusText(status));
    f.detail = QLatin1String(SafeFileReplace::stepName(out.failedStep())) + QLatin1String(": ") + out.errorString();
    if (out.errorString() != writer)
        f.detail += QLatin1String(" (") + writer + QLatin1Char(')');
    return f;
}

// Writes through SafeFileReplace; the writer's own status decides whether
// the aside file may replace the target.
template<class Write>
Failure writeReplacing(const QString& target, const QString& aside, Write write)
{
    // The writer gets out.device(); only commit lets its output replace the target.
    SafeFileReplace out(target, aside);
    if (!out.open())
        return fromWriteStep(out, KitFileWriter::Status::OpenFailed);
    const KitFileWriter::Status status = write(out.device());
    if (status == KitFileWriter::Status::Stopped) {
        out.cancel();  // the partial file goes; the target stays as it was
        return fail(Failure::Stopped, out.target());
    }
    if (status != KitFileWriter::Status::Ok) {
        // The target's own error (a full disk) is the reason when there is
        // one; a sound that could not be read leaves the writer's status.
        const QString reason = out.deviceError();
        // out.fail records Write as the failed step, so fromWriteStep reports WriteFailed or
        // SoundDataFailed. f.reason is then reset to the device error alone, which is empty when
        // the writer's status was the cause.
        out.fail(SafeFileReplace::Step::Write,
                 reason.isEmpty() ? QLatin1String(KitFileWriter::statusText(status)) : reason);
        Failure f = fromWriteStep(out, status);
        f.reason = reason;
        return f;
    }
    if (!out.commit())
        return fromWriteStep(out, KitFileWriter::Status::CommitFailed);
    return Failure();
}

// The first unresolved layer gives the file and its kit as a 1-based number; when there is none, a
// bare SoundNotListed is returned.
Failure unresolved(const KitModel::KitChunkReport& report)
{
    if (!report.unresolved.isEmpty()) {
        const KitModel::UnresolvedLayer& u = report.unresolved.first();
        return fail(Failure::SoundNotListed, QString(), u.file, u.kit + 1);
    }
    return fail(Failure::SoundNotListed);
}

} // namespace

// Digits 3 to 5 of the base name: "KT012.ini" gives "012" and so 12. Anything that is not a number
// there, such as "KT01a", gives 0.
int kitNumberOfKitFile(const QString& kitFile)
{
    bool ok = false;
    const int n = QFileInfo(kitFile).completeBaseName().mid(2, 3).toInt(&ok);
    return ok ? n : 0;
}

// ---- gathering --------------------------------------------------------------------------

Failure gatherBin(KitDocumentData& doc, const Sources& s)
{
    // All four output lists are emptied first. A failure part way leaves them holding only what
    // this gather reached.
    doc.clickWaveList.clear();
    doc.clickSetList.clear();
    doc.waveList.clear();
    doc.waveAttrList.clear();

    // Every listed metronome sound gets its own entry (two that share one
    // file included), or the BIN is not written at all.
    QVector<SOUND_LIST_INFO> clicks;
    if (KitSave::metronomeSounds(doc.clickList, &clicks) != KitSave::MetronomeCheck::Ok)
        return fail(Failure::MetronomeCount);

    // Every sound a kit uses must be one the file carries; a layer must
    // never end up pointing at another sound or at none.
    const QVector<SOUND_LIST_INFO> rows = KitSave::binSoundRows(s.rows);
    // Checked before any conversion, so no work is done for a save that cannot succeed.
    const QVector<KitModel::UnresolvedLayer> missing = KitSave::missingSounds(doc.kitAttrList, rows);
    if (!missing.isEmpty()) {
        const KitModel::UnresolvedLayer& u = missing.first();
        qWarning() << "Kit" << u.kit + 1 << "uses a sound that is not in the sound list:" << u.file;
        return fail(Failure::SoundNotListed, QString(), u.file, u.kit + 1);
    }

    // The size limit is judged before any conversion, and only when expectedSize is supplied.
    if (s.expectedSize && !KitSave::withinSizeLimit(expectedBinSize(s, clicks, rows)))
        return fail(Failure::SizeLimit);

    // plan receives every conversion ahead of time, metronome targets first, with the same target
    // names the loops below use.
    if (s.plan) {
        QVector<Conversion::Job> jobs;
        for (int q = 0; q < clicks.size(); ++q) {
            if (!SoundAddress::isAddress(clicks.at(q).file))
                jobs.append({clicks.at(q).file, convertedName(s.gatherFolder, SoundAddress::METRONOME_BASE + q)});
        }
        for (int i = 0; i < rows.size(); ++i) {
            if (!SoundAddress::isAddress(rows.at(i).file))
                jobs.append({rows.at(i).file, convertedName(s.gatherFolder, i)});
        }
        if (!jobs.isEmpty())
            s.plan(jobs);
    }

    // One checker serves both loops, so each kit file is opened at most once for the whole gather.
    KitFileChecks checks(openedFiles(s));
    for (int q = 0; q < clicks.size(); ++q) {
        SOUND_LIST_INFO& c = clicks[q];
        const int waveNo = SoundAddress::METRONOME_BASE + q;
        if (SoundAddress::isAddress(c.file)) {
            KitFileRegistry::SoundSource src;
            const Failure f = locateKitSound(s, checks, c.file, c.name, true, &src);
            if (!f.ok())
                return f;
            // A metronome sound from a kit file becomes that file's path with offset and length,
            // unlike rows, which keep their address.
            c.file = src.kitFile;
            c.offset = src.offset;
            c.size = src.length;
            doc.clickSetList.append(KitSave::gatheredRecord(c.name, src.kitFile, waveNo, 1, 0, src.offset, src.length));
        } else {
            quint32 size = 0;
            const Failure f = convert(s, c.file, convertedName(s.gatherFolder, waveNo), &size);
            if (!f.ok())
                return f;
            // clickSetList records the original source path, while the wave list points at the
            // converted file with offset 0.
            const QString source = c.file;
            c.file = convertedName(s.gatherFolder, waveNo);
            c.offset = 0;
            c.size = size;
            doc.clickSetList.append(KitSave::gatheredRecord(c.name, source, waveNo, 1, 0, 0, size));
        }
        doc.clickWaveList.append(c);
    }

    report(s, 10);
    // Progress stands at 60 once the metronome sounds are done; the rows fill 60 to 100.
    report(s, 60);
    const int n = rows.size();
    const LockFlags locks(doc.waveLoadKitAttrList);
    int shown = 60;
    doc.waveList.reserve(n);
    doc.waveAttrList.reserve(n);
    for (int i = 0; i < n; ++i) {
        const SOUND_LIST_INFO& row = rows.at(i);
        // Looked up by the row's file text in the loaded list, taking that list's first entry for
        // the text.
        const quint8 lock = locks.of(row.file);
        SOUND_LIST_INFO entry;
        entry.name = row.name;
        if (SoundAddress::isAddress(row.file)) {
            KitFileRegistry::SoundSource src;
            const Failure f = locateKitSound(s, checks, row.file, row.name, false, &src);
            if (!f.ok())
                return f;
            entry.file = row.file;  // the writer reads it from the kit file itself
            entry.offset = src.offset;
            entry.size = src.length;
            doc.waveAttrList.append(
                KitSave::gatheredRecord(row.name, row.file, i, lock, src.startCluster, src.offset, src.length));
        } else {
            quint32 size = 0;
            const QString target = convertedName(s.gatherFolder, i);
            const Failure f = convert(s, row.file, target, &size);
            if (!f.ok())
                return f;
            entry.file = target;
            entry.size = size;
            doc.waveAttrList.append(KitSave::gatheredRecord(row.name, row.file, i, lock, 0, 0, size));
        }
        doc.waveList.append(entry);
        // Example: with n = 200, after row 50 the value is 60 + 40 * 50 / 200 = 70. A report goes
        // out only when the whole number changes.
        const int value = 60 + int(40.0 * (i + 1) / n);
        if (value != shown)
            report(s, shown = value);
    }
    report(s, 100);
    return Failure();
}

Failure gatherKitIni(KitDocumentData& doc, int kitIndex, const Sources& s)
{
    doc.waveList.clear();
    doc.waveAttrList.clear();
    // An out-of-range kit fails as SoundNotListed carrying kitIndex + 1, after the lists were
    // already emptied.
    if (kitIndex < 0 || kitIndex >= doc.kitAttrList.size())
        return fail(Failure::SoundNotListed, QString(), QString(), kitIndex + 1);

    const QVector<SOUND_LIST_INFO> sounds = KitSave::kitIniSounds(doc.kitAttrList.at(kitIndex));
    // The size of what is written: the fixed part, the table and the data
    // of each sound as it goes into the file.
    quint64 total = KitSave::kitIniFixedSize(sounds.size());
    if (s.plan) {
        QVector<Conversion::Job> jobs;
        for (int i = 0; i < sounds.size(); ++i) {
            if (!SoundAddress::isAddress(sounds.at(i).file))
                jobs.append({sounds.at(i).file, convertedName(s.gatherFolder, i)});
        }
        if (!jobs.isEmpty())
            s.plan(jobs);
    }
    KitFileChecks checks(openedFiles(s));
    // Sounds are gathered in the order KitSave::kitIniSounds lists them; position i gives both the
    // converted name and the wave number.
    for (int i = 0; i < sounds.size(); ++i) {
        const SOUND_LIST_INFO& sound = sounds.at(i);
        // The lock comes straight from the loaded list through KitSave for each sound, without a
        // LockFlags cache.
        const quint8 lock = KitSave::lockFlag(doc.waveLoadKitAttrList, sound.file);
        SOUND_LIST_INFO entry;
        entry.name = sound.name;
        KitModel::SOUND_INDEX record;
        if (SoundAddress::isAddress(sound.file)) {
            const QString kitFile = SoundAddress::kitFileOf(sound.file);
            // A kit file gone from disk reports KitFileMissing before any registry lookup.
            if (!QFileInfo(kitFile).isFile())
                return fail(Failure::KitFileMissing, kitFile, sound.name);
            KitFileRegistry::SoundSource src;
            Failure f = locateKitSound(s, checks, sound.file, sound.name, false, &src);
            // The NotOpen message names the kit being saved rather than the number taken from the
            // kit file's name.
            if (f.kind == Failure::KitFileNotOpen)
                f.number = kitIndex + 1;
            if (!f.ok()) {
                f.kitIni = true;
                return f;
            }
            entry.file = sound.file;
            entry.offset = src.offset;
            entry.size = src.length;
            // Wave numbers in a kit INI start at 1 (i + 1), unlike the BIN's rows, which start at
            // 0.
            record = KitSave::gatheredRecord(sound.name, sound.file, i + 1, lock, src.startCluster, src.offset,
                                             src.length);
        } else {
            quint32 size = 0;
            const QString target = convertedName(s.gatherFolder, i);
            Failure f = convert(s, sound.file, target, &size);
            if (!f.ok()) {
                f.kitIni = true;
                return f;
            }
            entry.file = target;
            entry.size = size;
            record = KitSave::gatheredRecord(sound.name, sound.file, i + 1, lock, 0, 0, size);
        }
        total += entry.size;
        // The limit is checked after each sound, so the gather stops at the first sound that
        // pushes the total past it.
        if (!KitSave::withinSizeLimit(total)) {
            Failure f = fail(Failure::SizeLimit);
            f.kitIni = true;
            return f;
        }
        doc.waveList.append(entry);
        doc.waveAttrList.append(record);
    }
    return Failure();
}

quint64 gatheredBinSize(const KitDocumentData& doc)
{
    // The sizes in BIN order, metronome sounds first, as gatherBin left them in the lists.
    QVector<quint32> lengths;
    lengths.reserve(doc.clickWaveList.size() + doc.waveList.size());
    for (const SOUND_LIST_INFO& c : doc.clickWaveList)
        lengths.append(c.size);
    for (const SOUND_LIST_INFO& w : doc.waveList)
        lengths.append(w.size);
    return KitSave::binFileSize(lengths);
}

// ---- writing --------------------------------------------------------------------------------

Failure checkTarget(const QString& target, bool linksOnly)
{
    // A dry run of the save's opening, always cancelled, so the target is never changed. With
    // linksOnly only a refused link fails; any other open error passes. Otherwise stickyRefuses
    // checks the later replace in advance.
    SafeFileReplace out(target);
    if (!out.open()) {
        // The open failed, but not because of a link, which linksOnly ignores.
        if (linksOnly && out.refusedLink().isEmpty())
            return Failure();
        return fromWriteStep(out, KitFileWriter::Status::OpenFailed);
    }
    if (linksOnly) {
        out.cancel();
        return Failure();
    }
    // Judged in the folder the walk of the path ended in, as the save will.
    QString refused;
    if (out.stickyRefuses(&refused)) {
        // Recorded as the Replace step, so fromWriteStep reports it as WriteFailed.
        out.fail(SafeFileReplace::Step::Replace, refused);
        return fromWriteStep(out, KitFileWriter::Status::CommitFailed);
    }
    out.cancel();
    return Failure();
}

Failure writeBin(const KitDocumentData& doc, const KitSave::SavePage& page, const QString& target,
                 const QString& aside, KitSave::DocumentChanges* changes, const KitFileWriter::Stop& stop)
{
    // The size comes from the lists gatherBin filled, so the gather must run first.
    if (!KitSave::withinSizeLimit(gatheredBinSize(doc)))
        return fail(Failure::SizeLimit);
    KitSave::BuildResult r = KitSave::buildBin(doc, page);
    if (!r.ok())
        return unresolved(r.report);
    const Failure f = writeReplacing(target, aside, [&r, &stop](QIODevice* out) {
        return KitFileWriter::writeBin(r.image->cf, out, stop);
    });
    // Changes are passed back only after a successful commit.
    if (f.ok() && changes)
        *changes = r.changes;
    return f;
}

Failure writeKitIni(const KitDocumentData& doc, int kitIndex, const QString& target, const QString& aside,
                    KitSave::DocumentChanges* changes, const KitFileWriter::Stop& stop)
{
    KitSave::BuildResult r = KitSave::buildKitIni(doc, kitIndex);
    if (!r.ok()) {
        Failure f = unresolved(r.report);
        f.kitIni = true;
        return f;
    }
    Failure f = writeReplacing(target, aside, [&r, kitIndex, &stop](QIODevice* out) {
        return KitFileWriter::writeKitIni(r.image->cf, kitIndex, out, stop);
    });
    // kitIni is set on every result, success included, so message picks the kit INI wording.
    f.kitIni = true;
    if (f.ok() && changes)
        *changes = r.changes;
    return f;
}

Failure writeGlobalIni(const KitDocumentData& doc, const KitSave::SavePage& page, const QString& target,
                       KitSave::DocumentChanges* changes)
{
    // A global INI is written without an aside path.
    KitSave::BuildResult r = KitSave::buildGlobalIni(doc, page);
    // No image gives WriteFailed with the target and no reason.
    if (!r.image)
        return fail(Failure::WriteFailed, target);
    const Failure f = writeReplacing(target, QString(), [&r](QIODevice* out) {
        return KitFileWriter::writeGlobalIni(r.image->cf, out);
    });
    if (f.ok() && changes)
        *changes = r.changes;
    return f;
}

// ---- messages -------------------------------------------------------------------------------

Message message(const Failure& f)
{
    Message m;
    m.title = QCoreApplication::translate("MainWindow1", "Error");
    m.box = Message::Warning;
    // The path is appended as stored, with no native separators, unlike the open and write
    // messages.
    const QString checkPath = QStringLiteral("\r\n") + QCoreApplication::translate("MainWindow1", "Please check path:") + f.path;
    // The system's reason, when there is one, as the box's second line.
    const QString reasonLine = f.reason.isEmpty() ? QString() : QStringLiteral("\r\n") + f.reason;
    switch (f.kind) {
    // These kinds show no box; the caller handles them.
    case Failure::None:
    case Failure::ConversionFailed:
    case Failure::SoundNotListed:
    case Failure::Stopped:  // the program is ending: the controller writes one line
        m.box = Message::NoBox;
        break;
    case Failure::MetronomeCount:
        m.title = QCoreApplication::translate("MainWindow1", "Warning");
        m.text = QCoreApplication::translate("MainWindow1", "The number of Click sound must be 5.");
        break;
    case Failure::MetronomeNotOpen:
        m.box = Message::Information;
        m.text = QCoreApplication::translate("MainWindow1", "File error!") + QStringLiteral("\r\nError:0011");
        break;
    case Failure::NotInTable:
        m.box = Message::Information;
        m.text = QCoreApplication::translate("MainWindow1", "File error!") + QStringLiteral("\r\nError:0012");
        break;
    case Failure::KitFileNotOpen:
        // The two wordings differ only in their ending; the kit number follows either one.
        m.text = (f.kitIni ? QCoreApplication::translate("MainWindow1", "There is an error with the sound file path for Kit ")
                           : QCoreApplication::translate("MainWindow1", "There is an error with the sound file path for Kit. "))
                 + QString::number(f.number);
        break;
    case Failure::KitFileMissing:
        m.text = QCoreApplication::translate("MainWindow1", "File error:") + f.path;
        break;
    case Failure::KitFileModified:
        m.text = QCoreApplication::translate("MainWindow1", "The file has been modified. Export failed.") + checkPath;
        break;
    case Failure::KitFileUnreadable:
        m.text = QCoreApplication::translate("MainWindow1", "Open file error.");
        break;
    case Failure::SoundMissing:
        m.text = f.name + QCoreApplication::translate("MainWindow1", " does not exist.") + checkPath;
        break;
    case Failure::SizeLimit:
        m.text = QCoreApplication::translate("MainWindow1", "The file size exceeds 4GB, save failed.");
        break;
    case Failure::OpenFailed:
        if (f.kitIni)
            m.text = QDir::toNativeSeparators(f.path) + QCoreApplication::translate("MainWindow1", " open error.");
        else
            m.text = QDir::toNativeSeparators(f.path) + QLatin1Char(':') + QCoreApplication::translate("MainWindow1", "Fail to open file!");
        m.text += reasonLine;
        // Only a BIN's open failure offers the yes button.
        m.yesButton = !f.kitIni;
        break;
    case Failure::SoundDataFailed:
        m.box = Message::Information;
        m.text = QCoreApplication::translate("MainWindow1", "Failed to write sound data!") + reasonLine;
        break;
    case Failure::WriteFailed:
        // Every write failure offers the yes button, for the BIN and the kit INI alike.
        m.yesButton = true;
        m.text = QDir::toNativeSeparators(f.path) + QLatin1Char(':') + QCoreApplication::translate("MainWindow1", "Failed to write the file") + reasonLine;
        break;
    }
    return m;
}

} // namespace KitFileSave
