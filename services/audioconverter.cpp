#include "audioconverter.h"

#include "model/regularfile.h"
#include "model/safefilereplace.h"
#include "model/soundduration.h"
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
#include <QtEndian>

#include <cerrno>

namespace {

const QString programName = QStringLiteral("ffmpeg");

// What the header of the source claims of its samples, into `status`
// (looked at only for a run that wrote none; a regular file alone, never
// waited for).
void lookAtSourceHeader(const QString& inFile, Conversion::RunStatus& status)
{
    QFile in(inFile);
    const SoundDuration::Samples said =
        RegularFile::openForReading(in) ? SoundDuration::samplesSaid(in) : SoundDuration::Samples::Unsaid;
    status.sourceHasSamples = said == SoundDuration::Samples::Some;
    status.sourceHasTooFew = said == SoundDuration::Samples::TooFew;
}
// Time a killed program gets to end.
constexpr int KillWaitMs = 5000;
// The start of the program is looked at this often (and the stop with it).
constexpr int StartSliceMs = 20;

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
    {"aif", "aiff"},       // AIFF and AIFF-C
    {"aiff", "aiff"},
    {"aifc", "aiff"},
    {"w64", "w64"},        // Sony Wave64
    {"m4a", "mov"},        // AAC (or ALAC) in an MP4 file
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
    if (outFile.isEmpty()) {
        return {QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-ac"), QStringLiteral("2"),
                QStringLiteral("-f"), format, QStringLiteral("-protocol_whitelist"), QStringLiteral("pipe"),
                QStringLiteral("-y"), QStringLiteral("pipe:%1").arg(BoundProcess::outputNumber())};
    }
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

bool audioconverter::runProgram(const QStringList& arguments, const TempFolderOps::OpenFile& output, QString& mesg)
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
    po->setOutputDescriptor(output.descriptor());
    po->start(program, arguments);
    // Its start is waited for in short slices, the stop read between them
    // as during the run: a start that hangs (a program on a folder that
    // does not answer) never holds a stop for more than a slice. A start
    // stopped or past the stall limit is killed with its group and reaped.
    QElapsedTimer starting;
    starting.start();
    while (!po->waitForStarted(StartSliceMs)) {
        const bool stopped = m_stopFlag && m_stopFlag->load();
        if (po->state() == QProcess::NotRunning || stopped || starting.hasExpired(m_stallLimit)) {
            qDebug() << "audioconverter: ffmpeg did not start:"
                     << (stopped ? QStringLiteral("stopped") : po->errorString());
            if (po->error() == QProcess::FailedToStart) {
                m_status.startError = po->errorString();
            } else {
                m_status.timedOut = true;
                if (!stopped)
                    m_status.stalledMs = m_stallLimit;
            }
            po->close();
            return false;
        }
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
        // How far it has written (the offset it shares with the file's
        // descriptor here).
        const qint64 size = output.position();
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

// The run's folder in the temporary folder, made as the window's are
// (PrivateFolder): known by its identity from its making, the raw samples'
// file is made in it only while it is the folder made, and it goes with the
// run, never through a link and only while it is still that folder. ffmpeg
// never opens anything there by name: it writes the file the converter
// made, handed to it open.
class audioconverter::RunFolder
{
public:
    // The folder, named as the run's folders are (after the run's lock is
    // held there), and the file `name` in it.
    bool make(const QString& name, QString* error)
    {
        if (!folder.make(error))
            return false;
        rawPath = QDir(folder.path()).filePath(name);
        return folder.makeFile(name, &file, error);
    }

    QString rawPath;
    // Declared before the file: the file is closed before the folder goes.
    PrivateFolder folder;
    TempFolderOps::OpenFile file;
};

audioconverter::RawRun audioconverter::runToRaw(const QString& inFile)
{
    RawRun run;
    m_status = Conversion::RunStatus();

    // The raw samples go to a file named by 7 random letters and digits in a
    // folder of our own in the temporary folder, removed with the run (or,
    // should the program die, by a later run: the name says whose it is).
    // The file is made and opened here and handed to ffmpeg open.
    run.folder = std::make_shared<RunFolder>();
    QString error;
    if (!run.folder->make(randomQString(7), &error)) {
        qDebug() << "audioconverter: no temporary folder for" << QFileInfo(inFile).completeBaseName() << error;
        m_status.prepared = false;
        run.folder.reset();
        run.status = m_status;
        return run;
    }
    run.rawPath = run.folder->rawPath;
    run.samplesReady = runProgram(rawArguments(inFile, QString()), run.folder->file, run.errorOutput)
                       && !m_status.crashed && m_status.exitCode == 0
                       && !Conversion::outputCutOff(run.errorOutput);
    // An input without samples gives an empty file; one that gave none
    // while ffmpeg said it failed, or from a source that holds samples, is
    // that failure.
    m_status.samplesWritten = run.folder->file.size() != 0;
    if (!m_status.samplesWritten)
        lookAtSourceHeader(inFile, m_status);
    if (Conversion::failedWithoutSamples(run.errorOutput, m_status))
        run.samplesReady = false;
    run.status = m_status;
    return run;
}

qint64 audioconverter::RawRun::rawSize() const
{
    return folder ? folder->file.size() : -1;
}

namespace {

// writeStored() and writePlainStored(): with `exported`, a link at outFile
// is replaced itself, never followed.
void storeSamples(audioconverter::RawRun& run, const QString& inFile, const QString& outFile, bool exported)
{
    // The temporary folder goes when this ends, whatever happens.
    const std::shared_ptr<audioconverter::RunFolder> folder = std::move(run.folder);
    if (!run.samplesReady || !folder)
        return;

    // An input without samples gives an empty file and a header alone. The
    // samples are read from the file ffmpeg was handed, from its start.
    QFile rawIn;
    if (!rawIn.open(folder->file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
        || !rawIn.seek(0)) {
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
    out.setLinkAtNameReplaced(exported);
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

} // namespace

void audioconverter::writeStored(RawRun& run, const QString& inFile, const QString& outFile)
{
    storeSamples(run, inFile, outFile, false);
}

void audioconverter::writePlainStored(RawRun& run, const QString& inFile, const QString& outFile)
{
    storeSamples(run, inFile, outFile, true);
}

namespace {

// ffmpeg writing a WAV file into a descriptor cannot go back to its header:
// it leaves the lengths of the RIFF chunk and of the sound data at
// 0xFFFFFFFF. They are written here once it has ended, as ffmpeg writes them
// into a file it opened itself (a length that does not fit stays as it is).
// The data chunk is found by the model's walk of a WAV's chunks. Output
// that is no such WAV file is left alone. The length of the sound data, -1
// when there is none to be read.
qint64 finishWaveHeader(int fd)
{
    QFile wav;
    if (!wav.open(fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
        return -1;
    const qint64 size = wav.size();
    const SoundDuration::WaveData found = SoundDuration::waveData(wav);
    if (found.form != "RIFF" || found.headerAt < 0)
        return -1;
    char field[4];
    if (found.said == 0xFFFFFFFFu && found.bytes < qint64(0xFFFFFFFFu)) {
        qToLittleEndian<quint32>(quint32(found.bytes), field);
        if (!wav.seek(found.headerAt + 4) || wav.write(field, 4) != 4)
            return found.bytes;
    }
    if (found.formSize == 0xFFFFFFFFu && size - 8 <= qint64(0xFFFFFFFFu)) {
        qToLittleEndian<quint32>(quint32(size - 8), field);
        if (wav.seek(4))
            wav.write(field, 4);
    }
    wav.flush();
    return found.bytes;
}

} // namespace

void audioconverter::audioConverterWaveRun(const QString& inFile, const QString& outFile, QString& mesg)
{
    mesg.clear();
    m_status = Conversion::RunStatus();
    if (programPath().isEmpty()) {
        qDebug() << "audioconverter: no ffmpeg beside the program or on the search path";
        m_status.programFound = false;
        return;
    }
    // outFile is opened here, never through a link at its name, and handed
    // to ffmpeg open: what ffmpeg writes goes to that file whatever is put
    // at its name or its folder's while it runs.
    // It is cut to what ffmpeg wrote once it has ended well; one made here
    // goes again when ffmpeg wrote nothing or failed, as when ffmpeg makes
    // its output itself.
    TempFolderOps::OpenFile out;
    QString error;
    bool created = false;
    if (!out.openForWriting(outFile, &created, &error)) {
        qDebug() << "audioconverter: cannot write" << outFile << error;
        m_status.prepared = false;
        return;
    }
    const bool ended = runProgram(waveArguments(inFile, QString()), out, mesg) && !m_status.crashed
                       && m_status.exitCode == 0 && !Conversion::outputCutOff(mesg);
    const qint64 written = out.position();
    if (ended && written >= 0 && out.truncate(written)) {
        const qint64 data = finishWaveHeader(out.descriptor());
        m_status.samplesWritten = data < 0 ? written != 0 : data > 0;
    } else if (ended) {
        qDebug() << "audioconverter: cannot cut" << outFile << "to what ffmpeg wrote";
        m_status.outputWritten = false;
    }
    if (ended && !m_status.samplesWritten)
        lookAtSourceHeader(inFile, m_status);
    if (created && (!ended || written <= 0 || Conversion::failedWithoutSamples(mesg, m_status)))
        out.removeAt(outFile);
}
