#include "audioconverter.h"

#include "model/regularfile.h"
#include "model/safefilereplace.h"
#include "model/soundexportnames.h"
#include "model/soundnames.h"
#include "model/systempath.h"
#include "services/boundprocess.h"
#include "services/privatetemp.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString programName = QStringLiteral("ffmpeg");
// Time a killed program gets to end.
constexpr int KillWaitMs = 5000;

} // namespace

audioconverter::audioconverter() = default;

audioconverter::~audioconverter()
{
    delete po;
}

QString audioconverter::localFileArgument(const QString& path)
{
    // The file the system opens for it: a ".." is taken in the folder it
    // really is in (after a linked folder, that folder's parent), never
    // folded away with the name before it.
    return QStringLiteral("file:")
           + QDir::toNativeSeparators(SystemPath::resolved(path, SystemPath::Missing::AsGiven));
}

QString audioconverter::inputFileArgument(const QString& path)
{
    // Every link followed, every ".." taken where it really is; a path
    // that leads to nothing as given (ffmpeg then says why).
    return localFileArgument(path);
}

namespace {

// The ffmpeg input formats (demuxers) that read the sound files the program
// accepts, by their suffix (SoundNames::soundFileSuffixes()). Each is a
// plain audio format that reads its one file and nothing else.
struct SuffixFormats {
    const char* suffix;
    const char* formats;  // comma-separated
};
const SuffixFormats suffixFormats[] = {
    // RIFF WAVE, RF64 and BW64; AIFF and Sony Wave64, often saved as .wav
    {"wav", "wav,aiff,w64"},
    {"ape", "ape"},        // Monkey's Audio
    {"flac", "flac"},
    // MPEG audio layer 2 and 3; an M4A file renamed .mp3
    {"mp3", "mp3,mov"},
    {"wma", "asf"},        // Windows Media Audio lives in ASF
    // Raw ADTS AAC; AAC in an MP4 (M4A) file. ffmpeg's MP4 reader ("mov",
    // the one for mov, mp4 and m4a) follows no reference to another file
    // unless asked (its enable_drefs is off by default); it cannot be
    // switched off here by name, as ffmpeg refuses that option for an
    // input any other reader opens.
    {"aac", "aac,mov"},
    {"aa3", "oma"},        // Sony OpenMG (ATRAC)
    {"ac3", "ac3,eac3"},   // AC-3 and its extension
    {"ogg", "ogg"},
};

} // namespace

QStringList audioconverter::inputFormatsFor(const QString& suffix)
{
    const QString lower = suffix.toLower();
    for (const SuffixFormats& s : suffixFormats) {
        if (lower == QLatin1String(s.suffix))
            return QString::fromLatin1(s.formats).split(QLatin1Char(','));
    }
    return {};
}

QString audioconverter::inputFormatList()
{
    static const QString list = [] {
        QStringList formats;
        for (const QString& suffix : SoundNames::soundFileSuffixes()) {
            for (const QString& f : inputFormatsFor(suffix)) {
                if (!formats.contains(f))
                    formats.append(f);
            }
        }
        return formats.join(QLatin1Char(','));
    }();
    return list;
}

// ffmpeg opens its input and its output as local files only: each is named
// through the file protocol, and each may use no other protocol (so neither
// a name that looks like a URL nor a playlist or list file that names one
// makes it open a connection). The input is read only by the audio formats
// of the sound files the program accepts: a file that is really a playlist
// or a list of other files (an HLS or ffconcat list, whatever its name) is
// refused before any file it names is opened, and the run fails with
// ffmpeg's reason. The input is named by the file the system resolves its
// path to (inputFileArgument), the one the program looked at.
// ffmpeg writes no banner, and each line of its error output begins with
// its level ("[error] ..."), so that a message can show ffmpeg's errors
// alone (Conversion::reason).
QStringList audioconverter::inputArguments(const QString& inFile)
{
    return {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("level+info"),
            QStringLiteral("-protocol_whitelist"), QStringLiteral("file"), QStringLiteral("-format_whitelist"),
            inputFormatList(), QStringLiteral("-i"), inputFileArgument(inFile)};
}

QStringList audioconverter::outputArguments(const QString& format, const QString& outFile)
{
    return {QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-ac"), QStringLiteral("2"),
            QStringLiteral("-f"), format, QStringLiteral("-protocol_whitelist"), QStringLiteral("file"),
            QStringLiteral("-y"), localFileArgument(outFile)};
}

qint64 audioconverter::rawSizeLimit()
{
    return qint64(StoredSound::MaxDataLength) + 1;
}

QStringList audioconverter::rawArguments(const QString& inFile, const QString& rawFile)
{
    // -fs: ffmpeg stops writing once the file has reached the limit, so a
    // sound too long for the stored format ends there, a little past it.
    return inputArguments(inFile) + QStringList{QStringLiteral("-fs"), QString::number(rawSizeLimit())}
           + outputArguments(QStringLiteral("s16le"), rawFile);
}

QStringList audioconverter::waveArguments(const QString& inFile, const QString& outFile)
{
    return inputArguments(inFile) + outputArguments(QStringLiteral("wav"), outFile);
}

void audioconverter::getWaveHead(char* head, WAVE_PARA para, quint32 len)
{
    StoredSound::getWaveHead(head, para, len);
}

void audioconverter::write16bit(char* arr, quint16 data)
{
    StoredSound::write16bit(arr, data);
}

void audioconverter::write32bit(char* arr, quint32 data)
{
    StoredSound::write32bit(arr, data);
}

void audioconverter::writeFlag(char* arr, const QString& flag)
{
    StoredSound::writeFlag(arr, flag);
}

QString audioconverter::randomQString(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    out.reserve(qMax(0, length));
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]));
    return out;
}

void audioconverter::setProgramFolder(const QString& folder)
{
    m_folder = folder;
}

QString audioconverter::programFolder() const
{
    return m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
}

void audioconverter::setSearchPathUsed(bool used)
{
    m_searchPath = used;
}

QString audioconverter::programPath() const
{
    QString found = QStandardPaths::findExecutable(programName, {programFolder()});
    if (found.isEmpty()) {
        // A file there that cannot be executed (no execute permission, a
        // program for another system) is still the program: its run fails
        // with the system's reason, not as a missing program.
#ifdef Q_OS_WIN
        const QFileInfo there(QDir(programFolder()), programName + QStringLiteral(".exe"));
#else
        const QFileInfo there(QDir(programFolder()), programName);
#endif
        if (there.isFile())
            found = there.absoluteFilePath();
    }
    if (found.isEmpty() && m_searchPath)
        found = QStandardPaths::findExecutable(programName);
    return found.isEmpty() ? QString() : QDir::toNativeSeparators(found);
}

void audioconverter::setStallLimit(int milliseconds)
{
    m_stallLimit = qMax(1, milliseconds);
}

int audioconverter::stallLimit() const
{
    return m_stallLimit;
}

void audioconverter::setStopFlag(const std::atomic<bool>* stop)
{
    m_stopFlag = stop;
}

void audioconverter::setOutputWatch(std::atomic<qint64>* size)
{
    m_outputWatch = size;
}

Conversion::Judgement audioconverter::judgeLastRun(const QString& mesg, const QString& outFile) const
{
    return Conversion::judge(mesg, m_status, outFile);
}

bool audioconverter::runProgram(const QStringList& arguments, const QString& watched, QString& mesg)
{
    delete po;
    // ffmpeg runs in a group of its own: a stop ends it with everything it
    // started. It never outlives the program.
    auto* const process = new BoundProcess;
    po = process;

    const QString program = programPath();
    if (program.isEmpty()) {
        qDebug() << "audioconverter: no ffmpeg beside the program or on the search path";
        m_status.programFound = false;
        return false;
    }
    // Standard output is not used; the error output is collected while
    // ffmpeg runs (it reports its progress there). Its input is empty.
    po->setStandardOutputDiscarded(true);
    po->start(program, arguments);
    if (!po->waitForStarted(m_stallLimit)) {
        qDebug() << "audioconverter: ffmpeg did not start:" << po->errorString();
        if (po->error() == QProcess::FailedToStart) {
            m_status.startError = po->errorString();
        } else {
            m_status.timedOut = true;
            m_status.stalledMs = m_stallLimit;
        }
        po->close();
        return false;
    }

    // ffmpeg may take as long as it needs while it works; it is stopped
    // only after a stretch of the stall limit without any sign of work.
    QByteArray errorOutput;
    qint64 watchedSize = -1;
    QElapsedTimer quiet;
    quiet.start();
    const int slice = qBound(10, m_stallLimit / 4, 250);
    while (!po->waitForFinished(slice) && po->state() != QProcess::NotRunning) {
        if (m_stopFlag && m_stopFlag->load()) {
            process->killGroup();
            po->waitForFinished(KillWaitMs);
            m_status.timedOut = true;
            break;
        }
        bool working = false;
        const QByteArray more = po->readAllStandardError();
        if (!more.isEmpty()) {
            errorOutput += more;
            working = true;
        }
        const qint64 size = QFileInfo(watched).size();
        if (size != watchedSize) {
            watchedSize = size;
            working = true;
            if (m_outputWatch)
                m_outputWatch->store(size);
        }
        if (working) {
            quiet.restart();
        } else if (quiet.hasExpired(m_stallLimit)) {
            qDebug() << "audioconverter: ffmpeg stopped after" << m_stallLimit << "ms without progress";
            process->killGroup();
            po->waitForFinished(KillWaitMs);
            m_status.timedOut = true;
            m_status.stalledMs = m_stallLimit;
            break;
        }
    }
    errorOutput += po->readAllStandardError();
    mesg = QString::fromUtf8(errorOutput);
    m_status.crashed = po->exitStatus() == QProcess::CrashExit;
    m_status.exitCode = po->exitCode();
    po->close();
    return !m_status.timedOut;
}

void audioconverter::audioConverterRun(const QString& inFile, const QString& outFile, QString& mesg)
{
    RawRun run = runToRaw(inFile);
    writeStored(run, inFile, outFile);
    mesg = run.errorOutput;
    m_status = run.status;
}

audioconverter::RawRun audioconverter::runToRaw(const QString& inFile)
{
    RawRun run;
    m_status = Conversion::RunStatus();

    // The raw samples go to a file named by 7 random letters and digits in a
    // folder of our own in the temporary folder, removed with the run (or,
    // should the program die, by a later run: the name says whose it is).
    // (ffmpeg makes the file itself: a file made for it beforehand costs
    // more time than converting a short sound.)
    run.folder = std::make_shared<QTemporaryDir>(PrivateTemp::folderTemplate());
    if (!run.folder->isValid()) {
        qDebug() << "audioconverter: no temporary folder for" << QFileInfo(inFile).completeBaseName();
        m_status.prepared = false;
        run.folder.reset();
        run.status = m_status;
        return run;
    }
    run.rawPath = run.folder->filePath(randomQString(7));
    run.samplesReady = runProgram(rawArguments(inFile, QDir::toNativeSeparators(run.rawPath)), run.rawPath,
                                  run.errorOutput)
                       && !m_status.crashed && m_status.exitCode == 0
                       && !Conversion::outputCutOff(run.errorOutput);
    // ffmpeg makes its output file even for an input without samples: a run
    // that ended well without one wrote nothing at all.
    if (run.samplesReady && !QFileInfo::exists(run.rawPath)) {
        m_status.outputMade = false;
        run.samplesReady = false;
    }
    run.status = m_status;
    return run;
}

void audioconverter::writePlainStored(RawRun& run, const QString& inFile, const QString& outFile)
{
    QString refused;
    if (run.samplesReady && !KitModel::mayWriteExportEntry(outFile, &refused)) {
        run.status.outputWritten = false;
        run.writeError = refused;
        run.folder.reset();
        return;
    }
    writeStored(run, inFile, outFile);
}

void audioconverter::writeStored(RawRun& run, const QString& inFile, const QString& outFile)
{
    // The temporary folder goes when this ends, whatever happens.
    const std::shared_ptr<QTemporaryDir> folder = std::move(run.folder);
    if (!run.samplesReady)
        return;

    // An input without samples gives an empty file and a header alone.
    QFile rawIn(run.rawPath);
    if (!RegularFile::mayReplace(run.rawPath) || !rawIn.open(QIODevice::ReadWrite)) {
        qDebug() << "audioconverter: cannot read the samples of" << QFileInfo(inFile).completeBaseName();
        run.status.outputWritten = false;
        return;
    }
    // The result is written beside outFile and put in its place only when
    // complete. It can be made again at any time, so the commit does not
    // wait for the disk (which would cost more than converting a short
    // sound).
    SafeFileReplace out(outFile);
    out.setSyncToDisk(false);
    out.setCleanOncePerFolder(true);
    if (!out.open()) {
        qDebug() << "audioconverter: cannot write beside" << outFile << out.errorString();
        run.writeError = out.errorString();
        run.status.outputWritten = false;
        return;
    }
    const StoredSound::WriteResult result = StoredSound::writeStoredSound(rawIn, rawIn.size(), *out.device());
    if (result != StoredSound::WriteResult::Ok) {
        qDebug() << "audioconverter: writing" << outFile << "failed:"
                 << (result == StoredSound::WriteResult::TooLarge ? "raw data of 4 GiB or more"
                                                                   : "short read or write");
        if (result == StoredSound::WriteResult::TooLarge)
            run.status.tooLarge = true;  // the judgement says so; nothing failed to write
        else
            run.writeError = out.deviceError();
        out.cancel();
        run.status.outputWritten = false;
        return;
    }
    // The commit writes out what is still buffered (a short sound is all
    // there) and fails with the system's reason when the disk is full.
    if (!out.commit()) {
        qDebug() << "audioconverter: writing" << outFile << "failed:" << out.errorString();
        run.writeError = out.errorString();
        run.status.outputWritten = false;
    }
}

void audioconverter::audioConverterWaveRun(const QString& inFile, const QString& outFile, QString& mesg)
{
    mesg.clear();
    m_status = Conversion::RunStatus();
    runProgram(waveArguments(inFile, outFile), outFile, mesg);
}
