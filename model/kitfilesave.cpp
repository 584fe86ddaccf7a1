#include "kitfilesave.h"

#include "kitfileregistry.h"
#include "kitfilewriter.h"
#include "saverules.h"
#include "soundaddress.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace KitFileSave {

namespace {

using KitFileRegistry::SourceCheck;
using KitModel::SOUND_INDEX;

constexpr int METRONOME_COUNT = KitModel::CLICK_WAVE_COUNT;

QString mw(const char* text)
{
    return QCoreApplication::translate("MainWindow1", text);
}

QString convertedName(const QString& folder, int number)
{
    return QDir(folder).filePath(QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')));
}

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

// Where the data of a sound inside an opened kit file lies, checked against
// the file on disk. `name` is the display name for the messages.
Failure locateKitSound(const Sources& s, const QString& address, const QString& name, bool metronome,
                       KitFileRegistry::SoundSource* out)
{
    static const QVector<READ_RVKD_FILE> none;
    const QVector<READ_RVKD_FILE>& files = s.openedFiles ? *s.openedFiles : none;
    const QString kitFile = SoundAddress::kitFileOf(address);
    switch (KitFileRegistry::soundSource(files, address, out)) {
    case SourceCheck::Ok:
        break;
    case SourceCheck::NotOpen:
        return fail(metronome ? Failure::MetronomeNotOpen : Failure::KitFileNotOpen, kitFile, name,
                    kitNumberOfKitFile(kitFile));
    default:
        return fail(Failure::NotInTable, kitFile, name);
    }
    switch (KitFileRegistry::verifyOnDisk(files.at(out->record), out->position)) {
    case SourceCheck::Ok:
        return Failure();
    case SourceCheck::Missing:
    case SourceCheck::Modified:
        return fail(Failure::KitFileModified, out->kitFile, name);
    case SourceCheck::CannotOpen:
        return fail(Failure::KitFileUnreadable, out->kitFile, name);
    case SourceCheck::NoSuchSound:
        return fail(Failure::NotInTable, out->kitFile, name);
    default:
        return fail(Failure::SoundMissing, out->kitFile, name);
    }
}

Failure convert(const Sources& s, const QString& source, const QString& target, quint32* size)
{
    *size = s.convert ? s.convert(source, target) : 0;
    if (*size == 0)
        return fail(Failure::ConversionFailed, source);
    return Failure();
}

Failure fromWriteStep(SafeFileReplace& out, KitFileWriter::Status status)
{
    Failure f;
    f.path = out.target();
    if (status == KitFileWriter::Status::SoundDataFailed)
        f.kind = Failure::SoundDataFailed;
    else if (out.failedStep() == SafeFileReplace::Step::OpenAside)
        f.kind = Failure::OpenFailed;
    else
        f.kind = Failure::WriteFailed;
    f.detail = QStringLiteral("%1: %2 (%3)")
                   .arg(QLatin1String(SafeFileReplace::stepName(out.failedStep())), out.errorString(),
                        QLatin1String(KitFileWriter::statusText(status)));
    return f;
}

// Writes through SafeFileReplace; the writer's own status decides whether
// the aside file may replace the target.
template<class Write>
Failure writeReplacing(const QString& target, const QString& aside, Write write)
{
    SafeFileReplace out(target, aside);
    if (!out.open())
        return fromWriteStep(out, KitFileWriter::Status::OpenFailed);
    const KitFileWriter::Status status = write(out.device());
    if (status != KitFileWriter::Status::Ok) {
        out.fail(SafeFileReplace::Step::Write, QLatin1String(KitFileWriter::statusText(status)));
        return fromWriteStep(out, status);
    }
    if (!out.commit())
        return fromWriteStep(out, KitFileWriter::Status::CommitFailed);
    return Failure();
}

Failure unresolved(const KitModel::KitChunkReport& report)
{
    if (!report.unresolved.isEmpty()) {
        const KitModel::UnresolvedLayer& u = report.unresolved.first();
        return fail(Failure::SoundNotListed, QString(), u.file, u.kit + 1);
    }
    return fail(Failure::SoundNotListed);
}

} // namespace

int kitNumberOfKitFile(const QString& kitFile)
{
    bool ok = false;
    const int n = QFileInfo(kitFile).completeBaseName().mid(2, 3).toInt(&ok);
    return ok ? n : 0;
}

// ---- gathering --------------------------------------------------------------------------

Failure gatherBin(KitDocumentData& doc, const Sources& s)
{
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
    const QVector<KitModel::UnresolvedLayer> missing = KitSave::missingSounds(doc.kitAttrList, rows);
    if (!missing.isEmpty()) {
        const KitModel::UnresolvedLayer& u = missing.first();
        qWarning() << "Kit" << u.kit + 1 << "uses a sound that is not in the sound list:" << u.file;
        return fail(Failure::SoundNotListed, QString(), u.file, u.kit + 1);
    }

    for (int q = 0; q < clicks.size(); ++q) {
        SOUND_LIST_INFO& c = clicks[q];
        const int waveNo = SoundAddress::METRONOME_BASE + q;
        if (SoundAddress::isAddress(c.file)) {
            KitFileRegistry::SoundSource src;
            const Failure f = locateKitSound(s, c.file, c.name, true, &src);
            if (!f.ok())
                return f;
            c.file = src.kitFile;
            c.offset = src.offset;
            c.size = src.length;
            doc.clickSetList.append(KitSave::gatheredRecord(c.name, src.kitFile, waveNo, 1, 0, src.offset, src.length));
        } else {
            quint32 size = 0;
            const Failure f = convert(s, c.file, convertedName(s.gatherFolder, waveNo), &size);
            if (!f.ok())
                return f;
            const QString source = c.file;
            c.file = convertedName(s.gatherFolder, waveNo);
            c.offset = 0;
            c.size = size;
            doc.clickSetList.append(KitSave::gatheredRecord(c.name, source, waveNo, 1, 0, 0, size));
        }
        doc.clickWaveList.append(c);
    }

    report(s, 10);
    report(s, 60);
    const int n = rows.size();
    for (int i = 0; i < n; ++i) {
        const SOUND_LIST_INFO& row = rows.at(i);
        const quint8 lock = KitSave::lockFlag(doc.waveLoadKitAttrList, row.file);
        SOUND_LIST_INFO entry;
        entry.name = row.name;
        if (SoundAddress::isAddress(row.file)) {
            KitFileRegistry::SoundSource src;
            const Failure f = locateKitSound(s, row.file, row.name, false, &src);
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
        report(s, 60 + int(40.0 * (i + 1) / n));
    }
    report(s, 100);
    return Failure();
}

Failure gatherKitIni(KitDocumentData& doc, int kitIndex, const Sources& s)
{
    doc.waveList.clear();
    doc.waveAttrList.clear();
    if (kitIndex < 0 || kitIndex >= doc.kitAttrList.size())
        return fail(Failure::SoundNotListed, QString(), QString(), kitIndex + 1);

    const QVector<SOUND_LIST_INFO> sounds = KitSave::kitIniSounds(doc.kitAttrList.at(kitIndex));
    // The size of what is written: the fixed part, the table and the data
    // of each sound as it goes into the file.
    quint64 total = KitSave::kitIniFixedSize(sounds.size());
    for (int i = 0; i < sounds.size(); ++i) {
        const SOUND_LIST_INFO& sound = sounds.at(i);
        const quint8 lock = KitSave::lockFlag(doc.waveLoadKitAttrList, sound.file);
        SOUND_LIST_INFO entry;
        entry.name = sound.name;
        KitModel::SOUND_INDEX record;
        if (SoundAddress::isAddress(sound.file)) {
            const QString kitFile = SoundAddress::kitFileOf(sound.file);
            if (!QFileInfo(kitFile).isFile())
                return fail(Failure::KitFileMissing, kitFile, sound.name);
            KitFileRegistry::SoundSource src;
            Failure f = locateKitSound(s, sound.file, sound.name, false, &src);
            if (f.kind == Failure::KitFileNotOpen)
                f.number = kitIndex + 1;
            if (!f.ok()) {
                f.kitIni = true;
                return f;
            }
            entry.file = sound.file;
            entry.offset = src.offset;
            entry.size = src.length;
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
    QVector<quint32> lengths;
    lengths.reserve(doc.clickWaveList.size() + doc.waveList.size());
    for (const SOUND_LIST_INFO& c : doc.clickWaveList)
        lengths.append(c.size);
    for (const SOUND_LIST_INFO& w : doc.waveList)
        lengths.append(w.size);
    return KitSave::binFileSize(lengths);
}

// ---- writing --------------------------------------------------------------------------------

Failure writeBin(const KitDocumentData& doc, const KitSave::SavePage& page, const QString& target,
                 const QString& aside, KitSave::DocumentChanges* changes)
{
    if (!KitSave::withinSizeLimit(gatheredBinSize(doc)))
        return fail(Failure::SizeLimit);
    KitSave::BuildResult r = KitSave::buildBin(doc, page);
    if (!r.ok())
        return unresolved(r.report);
    const Failure f = writeReplacing(target, aside, [&r](QIODevice* out) {
        return KitFileWriter::writeBin(r.image->cf, out);
    });
    if (f.ok() && changes)
        *changes = r.changes;
    return f;
}

Failure writeKitIni(const KitDocumentData& doc, int kitIndex, const QString& target, const QString& aside,
                    KitSave::DocumentChanges* changes)
{
    KitSave::BuildResult r = KitSave::buildKitIni(doc, kitIndex);
    if (!r.ok()) {
        Failure f = unresolved(r.report);
        f.kitIni = true;
        return f;
    }
    Failure f = writeReplacing(target, aside, [&r, kitIndex](QIODevice* out) {
        return KitFileWriter::writeKitIni(r.image->cf, kitIndex, out);
    });
    f.kitIni = true;
    if (f.ok() && changes)
        *changes = r.changes;
    return f;
}

Failure writeGlobalIni(const KitDocumentData& doc, const KitSave::SavePage& page, const QString& target,
                       KitSave::DocumentChanges* changes)
{
    KitSave::BuildResult r = KitSave::buildGlobalIni(doc, page);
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
    m.title = mw("Error");
    m.box = Message::Warning;
    const QString checkPath = QStringLiteral("\r\n") + mw("Please check path:") + f.path;
    switch (f.kind) {
    case Failure::None:
    case Failure::ConversionFailed:
    case Failure::SoundNotListed:
        m.box = Message::NoBox;
        break;
    case Failure::MetronomeCount:
        m.title = mw("Warning");
        m.text = mw("The number of Click sound must be 5.");
        break;
    case Failure::MetronomeNotOpen:
        m.box = Message::Information;
        m.text = mw("File error!") + QStringLiteral("\r\nError:0011");
        break;
    case Failure::NotInTable:
        m.box = Message::Information;
        m.text = mw("File error!") + QStringLiteral("\r\nError:0012");
        break;
    case Failure::KitFileNotOpen:
        m.text = (f.kitIni ? mw("There is an error with the sound file path for Kit ")
                           : mw("There is an error with the sound file path for Kit. "))
                 + QString::number(f.number);
        break;
    case Failure::KitFileMissing:
        m.text = mw("File error:") + f.path;
        break;
    case Failure::KitFileModified:
        m.text = mw("The file has been modified. Export failed.") + checkPath;
        break;
    case Failure::KitFileUnreadable:
        m.text = mw("Open file error.");
        break;
    case Failure::SoundMissing:
        m.text = f.name + mw(" does not exist.") + checkPath;
        break;
    case Failure::SizeLimit:
        m.text = mw("The file size exceeds 4GB, save failed.");
        break;
    case Failure::OpenFailed:
        if (f.kitIni)
            m.text = QDir::toNativeSeparators(f.path) + mw(" open error.");
        else
            m.text = QDir::toNativeSeparators(f.path) + QLatin1Char(':') + mw("Fail to open file!");
        m.yesButton = !f.kitIni;
        break;
    case Failure::SoundDataFailed:
        m.box = Message::Information;
        m.text = mw("Failed to write sound data!");
        break;
    case Failure::WriteFailed:
        m.yesButton = true;
        m.text = QDir::toNativeSeparators(f.path) + QLatin1Char(':') + mw("Failed to write the file");
        break;
    }
    return m;
}

} // namespace KitFileSave
