/*
 * Writes queued sounds into the module's numbered folders and deletes sounds from them, called
 * once per worker thread id. getSoundList fills one of four source/number/name list triples and
 * sets the data and .prm roots. generateStandardWave then passes each source of list 1 or 2
 * through writeOne, which converts it to a temporary WAV, builds its .prm record and moves both
 * into place. Signals report each sound's success or failure, progress steps and the end of the
 * job. singleDelWaveFile removes a sound's .wav and then its .prm, and the shared file-name prefix
 * lets removeStaleTemporaries clear what an interrupted run left behind.
 */
#include "usbupdate.h"

#include "model/modulelayout.h"
#include "model/modulerecords.h"
#include "services/audioconverter.h"
#include "services/privatetemp.h"
#include "model/regularfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Makes `folder` (one level) unless it exists; a folder made in between by
// the other worker counts as made.
bool ensureFolder(const QString& folder)
{
    // The mkdir result is ignored because the other worker may make the folder first; the isDir
    // test after it decides the outcome either way.
    if (QFileInfo(folder).isDir())
        return true;
    QDir().mkdir(folder);
    return QFileInfo(folder).isDir();
}

// Puts `from` in the place of `to`, replacing a file that is there.
bool moveInto(const QString& from, const QString& to, QString* reason)
{
    // QFile::rename fails when the target exists, so an older file at the target is removed first;
    // if that removal fails, nothing moves.
    QFile old(to);
    if (old.exists() && !old.remove()) {
        *reason = old.errorString();
        return false;
    }
    QFile file(from);
    if (!file.rename(to)) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* reason)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *reason = f.errorString();
        return false;
    }
    // A short write or a failed flush fails the write; close can still report an error, so the
    // error state is checked again after it.
    bool ok = f.write(bytes) == bytes.size() && f.flush();
    if (!ok)
        *reason = f.errorString();
    f.close();
    if (ok && f.error() != QFile::NoError) {
        *reason = f.errorString();
        ok = false;
    }
    return ok;
}

// Why the converter failed, on one line: what ffmpeg says went wrong (a
// file it cannot read, a full disk), its lines joined by "; ".
QString oneLine(const QString& output)
{
    QStringList lines;
    // Whitespace-only lines are dropped and the rest are trimmed, so "a\n\n  b  \n" becomes "a;
    // b".
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

UsbUpdate::UsbUpdate(QObject* parent) : QObject(parent) {}

UsbUpdate::~UsbUpdate() = default;

UsbUpdate::Converter UsbUpdate::ffmpegConverter(const QString& programFolder)
{
    // programFolder is captured by value so the converter outlives the caller; an empty folder
    // leaves the converter's own default.
    return [programFolder](const QString& source, const QString& target) {
        ConversionOutcome outcome;
        // The converter keeps its samples in the temporary folder: refused
        // where saves, exports and previews refuse it, with their reason.
        QString refused;
        if (!PrivateTemp::usable(&refused)) {
            outcome.kind = ConversionOutcome::Failed;
            outcome.errorOutput = refused;
            return outcome;
        }
        audioconverter conv;
        if (!programFolder.isEmpty())
            conv.setProgramFolder(programFolder);
        QString errorOutput;
        conv.audioConverterRun(source, target, errorOutput);
        const Conversion::Judgement j = conv.judgeLastRun(errorOutput, target);
        if (j.ok())
            outcome.kind = ConversionOutcome::Ok;
        else if (j.outcome == Conversion::Outcome::ProgramMissing)
            outcome.kind = ConversionOutcome::ProgramMissing;
        else
            outcome.kind = ConversionOutcome::Failed;
        // Why, in a line or two: ffmpeg's error lines, or the 4 GiB limit.
        outcome.errorOutput = Conversion::reason(j, errorOutput);
        return outcome;
    };
}

void UsbUpdate::getSoundList(const QVector<int>& numList, const QVector<QString>& waveList,
                             const QVector<QString>& nameList, const QString& dataFile, const QString& prmFile,
                             int index)
{
    outpath = dataFile;
    prmFilePath = prmFile;
    // The index picks one of four triples; outside 1 .. 4 nothing is stored, but outpath and
    // prmFilePath are set all the same.
    QVector<QString>* lists[] = {&soundList1, &soundList2, &soundList3, &soundList4};
    QVector<int>* nums[] = {&addNum1, &addNum2, &addNum3, &addNum4};
    QVector<QString>* names[] = {&addName1, &addName2, &addName3, &addName4};
    if (index < 1 || index > 4)
        return;
    *lists[index - 1] = waveList;
    *nums[index - 1] = numList;
    *names[index - 1] = nameList;
}

QString UsbUpdate::temporaryPrefix()
{
    // Temporaries are named with this prefix, the thread id and the sound number, e.g.
    // ".zqe-sync-1-205.wav" for thread 1, sound 205.
    return QStringLiteral(".zqe-sync-");
}

int UsbUpdate::removeStaleTemporaries(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    // QDir::Hidden is needed because the prefix begins with a dot, which hides the files on
    // Unix-like systems.
    const QStringList names =
        dir.entryList({temporaryPrefix() + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString& name : names) {
        if (QFile::remove(dir.filePath(name)))
            ++removed;
        else
            qDebug() << "Cannot remove the temporary file" << dir.filePath(name);
    }
    return removed;
}

UsbUpdate::Failure UsbUpdate::writeOne(int threadId, int number, const QString& source, const QString& name,
                                       quint32* byteLength, QString* reason)
{
    ModuleLayout::SoundLocation loc;
    // The number's folder and file name come from ModuleLayout; a number it cannot place fails
    // before anything is made or written.
    if (!ModuleLayout::soundLocation(number, &loc)) {
        qDebug() << "Only supports creating 100 folders";
        return NumberOutOfRange;
    }
    const QString dataFolder = QDir(outpath).filePath(loc.folder);
    const QString prmFolder = QDir(prmFilePath).filePath(loc.folder);
    // The .wav and the .prm trees use the same folder name, so both folders must exist before
    // anything is moved.
    for (const QString& folder : {dataFolder, prmFolder}) {
        if (!ensureFolder(folder)) {
            qDebug().noquote() << tr("Failed to create the folder.") + QStringLiteral("\r\n") + tr("Folder Location: ")
                                          + folder;
            *reason = QDir::toNativeSeparators(folder);
            return FolderFailed;
        }
    }

    // The thread id in the name keeps two workers from sharing a temporary; leftovers from an
    // earlier attempt with the same name are removed before converting.
    const QString stem = QDir(m_tempFolder).filePath(
        temporaryPrefix() + QString::number(threadId) + QLatin1Char('-') + QString::number(number));
    const QString tempWav = stem + QLatin1String(ModuleLayout::WAV_SUFFIX);
    const QString tempPrm = stem + QLatin1String(ModuleLayout::PRM_SUFFIX);
    QFile::remove(tempWav);
    QFile::remove(tempPrm);
    auto dropTemporaries = [&] {
        QFile::remove(tempWav);
        QFile::remove(tempPrm);
    };

    // Having no converter counts as a missing program, which ends the whole job rather than
    // failing just this sound.
    const ConversionOutcome conv =
        m_converter ? m_converter(source, tempWav) : ConversionOutcome{ConversionOutcome::ProgramMissing, {}};
    if (conv.kind == ConversionOutcome::ProgramMissing) {
        qDebug().noquote() << tr("Missing some files for the program!");
        dropTemporaries();
        return ProgramMissing;
    }
    if (conv.kind != ConversionOutcome::Ok) {
        qDebug().noquote() << tr("Wrong data in file：") + QStringLiteral("\r\n") + conv.errorOutput;
        *reason = oneLine(conv.errorOutput);
        dropTemporaries();
        return ConversionFailed;
    }

    // Only a complete stored WAV gets a record: a file under 44 bytes, of
    // another format or beyond the record's 32-bit lengths is a failure.
    QFile wav(tempWav);
    if (!RegularFile::openForReading(wav)) {
        dropTemporaries();
        return InvalidWav;
    }
    // The size is read before the check; it becomes both the record's length and the byte length
    // reported to the caller.
    const qint64 size = wav.size();
    const ModuleRecords::WavCheck check = ModuleRecords::checkStoredWav(&wav);
    wav.close();
    // A failed check leaves the record empty, so the size test below catches a bad WAV and a
    // record that could not be built alike.
    const QByteArray record = check == ModuleRecords::WavCheck::Ok
                                  ? ModuleRecords::buildPrmRecordLatin1(quint16(number), name, size)
                                  : QByteArray();
    if (record.size() != ModuleRecords::PRM_RECORD_SIZE) {
        qDebug() << "No valid sound from" << source;
        dropTemporaries();
        return InvalidWav;
    }
    if (!writeWhole(tempPrm, record, reason)) {
        qDebug().noquote() << tr("Open Error") << tempPrm;
        dropTemporaries();
        return WriteFailed;
    }

    const QString wavTarget = QDir(dataFolder).filePath(loc.file + QLatin1String(ModuleLayout::WAV_SUFFIX));
    const QString prmTarget = QDir(prmFolder).filePath(loc.file + QLatin1String(ModuleLayout::PRM_SUFFIX));
    // The .wav first: a record never names a sound that is not there.
    if (!moveInto(tempWav, wavTarget, reason)) {
        qDebug() << "Cannot put the sound in place:" << wavTarget;
        dropTemporaries();
        return WriteFailed;
    }
    // When the record cannot be placed, the .wav just moved in is removed so the number is left
    // without either file.
    if (!moveInto(tempPrm, prmTarget, reason)) {
        qDebug() << "Cannot put the record in place:" << prmTarget;
        QFile::remove(wavTarget);
        dropTemporaries();
        return WriteFailed;
    }
    *byteLength = quint32(size);
    return None;
}

bool UsbUpdate::generateStandardWave(int threadId)
{
    const QVector<QString>* lists[] = {&soundList1, &soundList2};
    const QVector<int>* nums[] = {&addNum1, &addNum2};
    const QVector<QString>* names[] = {&addName1, &addName2};
    // Thread ids other than 1 and 2 have no list here and finish at once as completed.
    if (threadId != 1 && threadId != 2) {
        emit sendJobFinished(threadId, true);
        return true;
    }
    const QVector<QString>& sources = *lists[threadId - 1];
    const QVector<int>& numbers = *nums[threadId - 1];
    const QVector<QString>& soundNames = *names[threadId - 1];
    // Only the shortest of the three lists is worked through; e.g. with 5 sources and 4 numbers,
    // count is 4.
    const int count = std::min({sources.size(), numbers.size(), soundNames.size()});

    bool completed = true;
    int i = 0;
    for (; i < count; ++i) {
        if (stopRequested()) {
            completed = false;
            break;
        }
        quint32 byteLength = 0;
        QString reason;
        const Failure f = writeOne(threadId, numbers.at(i), sources.at(i), soundNames.at(i), &byteLength, &reason);
        if (f == None) {
            emit sendSoundWritten(threadId, i, byteLength);
            emit sendProgress(1);
            continue;
        }
        if (!reason.isEmpty())
            emit sendSoundFailReason(threadId, i, reason);
        emit sendSoundFailed(threadId, i, f);
        // A sound that failed by itself does not end the job; a missing
        // program, folder or a failed write would fail every sound after it.
        if (f == ConversionFailed || f == InvalidWav)
            continue;
        // Sound i has already been reported, so i is advanced first and the loop below marks every
        // later sound NotAttempted.
        completed = false;
        ++i;
        break;
    }
    for (; i < count; ++i)
        emit sendSoundFailed(threadId, i, NotAttempted);
    // Sources beyond count (where the numbers or names run short) are reported NotAttempted too;
    // in the 5-and-4 example, source 4 is.
    for (int j = count; j < sources.size(); ++j)
        emit sendSoundFailed(threadId, j, NotAttempted);
    emit sendJobFinished(threadId, completed);
    return completed;
}

bool UsbUpdate::singleDelWaveFile(QVector<QString> pathList, QVector<QString> waveDataList,
                                  QVector<QString> wavePrmList, int threadId)
{
    is_done = false;
    // The numbered folders by their cleaned paths, once per job, so each path
    // finds its folder without listing any.
    QHash<QString, int> folderIndex;
    // Each numbered data folder maps to its index j in both folder lists; a duplicate path keeps
    // the last index.
    for (int j = 0; j < waveDataList.size(); ++j)
        folderIndex.insert(QDir::cleanPath(waveDataList.at(j)), j);

    bool completed = true;
    for (const QString& native : pathList) {
        if (stopRequested()) {
            completed = false;
            break;
        }
        const QFileInfo wav(QDir::fromNativeSeparators(native));
        // The folder of the path is looked up by its cleaned absolute path; -1 means it is not one
        // of the numbered folders.
        const int j = folderIndex.value(QDir::cleanPath(wav.absolutePath()), -1);
        // Only a .wav in a known folder whose folder and file names give a sound number above zero
        // is deleted; any other path is skipped but still counted.
        const bool isSound = j >= 0 && j < wavePrmList.size()
                             && wav.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0
                             && ModuleLayout::soundNumber(wav.dir().dirName(), wav.completeBaseName()) > 0;
        if (isSound) {
            bool wavGone = true;
            if (wav.exists() && !QFile::remove(wav.filePath())) {
                wavGone = false;
                qDebug().noquote() << tr("Failed to delete the file. File location:") + QStringLiteral("\r\n")
                                          + wav.filePath();
                emit sendDelFailed(wav.filePath());
            }
            // The .prm goes only after the .wav has gone, so a record never outlives the sound it
            // names, and a .wav that stays keeps its record.
            if (wavGone) {
                const QString prmName = wav.completeBaseName() + QLatin1String(ModuleLayout::PRM_SUFFIX);
                QString prm = QDir(wavePrmList.at(j)).filePath(prmName);
                // When the expected name is not there, ModuleLayout::findEntry searches that
                // folder; an empty result leaves nothing to remove.
                if (!QFileInfo::exists(prm))
                    prm = ModuleLayout::findEntry(wavePrmList.at(j), prmName, QDir::Files);
                if (!prm.isEmpty() && QFileInfo::exists(prm) && !QFile::remove(prm)) {
                    qDebug().noquote() << tr("Failed to delete the file. File location:") + QStringLiteral("\r\n")
                                              + prm;
                    emit sendDelFailed(prm);
                }
            }
        }
        // Each path is one progress step, whether it was deleted, skipped or failed.
        emit sendDelProgress(1);
    }
    // The result is true even when stopped; whether the job completed travels only in
    // sendJobFinished.
    is_done = true;
    emit sendJobFinished(threadId, completed);
    return true;
}
