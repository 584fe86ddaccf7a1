#include "audioconverter.h"

#include "model/safefilereplace.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString programName = QStringLiteral("ffmpeg");
// Time a stopped program gets to end after it was killed.
constexpr int KillWaitMs = 5000;

} // namespace

audioconverter::audioconverter() = default;

audioconverter::~audioconverter()
{
    delete po;
}

QStringList audioconverter::rawArguments(const QString& inFile, const QString& rawFile)
{
    return {QStringLiteral("-i"), inFile, QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-ac"),
            QStringLiteral("2"), QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-y"), rawFile};
}

QStringList audioconverter::waveArguments(const QString& inFile, const QString& outFile)
{
    return {QStringLiteral("-i"), inFile, QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-ac"),
            QStringLiteral("2"), QStringLiteral("-f"), QStringLiteral("wav"), QStringLiteral("-y"), outFile};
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
    if (found.isEmpty() && m_searchPath)
        found = QStandardPaths::findExecutable(programName);
    return found.isEmpty() ? QString() : QDir::toNativeSeparators(found);
}

void audioconverter::setTimeLimit(int milliseconds)
{
    m_timeLimit = qMax(1, milliseconds);
}

int audioconverter::timeLimit() const
{
    return m_timeLimit;
}

Conversion::Judgement audioconverter::judgeLastRun(const QString& mesg, const QString& outFile) const
{
    return Conversion::judge(mesg, m_status, outFile);
}

bool audioconverter::runProgram(const QStringList& arguments, QString& mesg)
{
    delete po;
    po = new QProcess;

    const QString program = programPath();
    if (program.isEmpty()) {
        qDebug() << "audioconverter: no ffmpeg beside the program or on the search path";
        return false;
    }
    // Standard output is not used; the error output is read at the end
    // (QProcess drains both pipes while it waits, so ffmpeg never blocks).
    po->setStandardOutputFile(QProcess::nullDevice());
    po->start(program, arguments, QIODevice::ReadWrite);
    if (!po->waitForStarted(m_timeLimit)) {
        qDebug() << "audioconverter: ffmpeg did not start:" << po->errorString();
        po->close();
        return false;
    }
    po->closeWriteChannel();

    bool ended = po->waitForFinished(m_timeLimit);
    if (!ended && po->state() != QProcess::NotRunning) {
        qDebug() << "audioconverter: ffmpeg stopped after" << m_timeLimit << "ms";
        po->kill();
        po->waitForFinished(KillWaitMs);
        m_status.timedOut = true;
    }
    mesg = QString::fromUtf8(po->readAllStandardError());
    m_status.crashed = po->exitStatus() == QProcess::CrashExit;
    m_status.exitCode = po->exitCode();
    po->close();
    return !m_status.timedOut;
}

void audioconverter::audioConverterRun(const QString& inFile, const QString& outFile, QString& mesg)
{
    mesg.clear();
    m_status = Conversion::RunStatus();

    // The raw samples go to a file named by 7 random letters and digits in a
    // folder of our own in the temporary folder, removed when the run ends.
    // (ffmpeg makes the file itself: a file made for it beforehand costs
    // more time than converting a short sound.)
    QTemporaryDir rawFolder;
    if (!rawFolder.isValid()) {
        qDebug() << "audioconverter: no temporary folder for" << QFileInfo(inFile).completeBaseName();
        m_status.prepared = false;
        return;
    }
    const QString rawPath = rawFolder.filePath(randomQString(7));

    if (!runProgram(rawArguments(inFile, QDir::toNativeSeparators(rawPath)), mesg))
        return;
    if (m_status.crashed || m_status.exitCode != 0)
        return;

    // Opened for reading and writing, so that an input without samples
    // (ffmpeg wrote no file) gives an empty one and a header alone.
    QFile rawIn(rawPath);
    if (!rawIn.open(QIODevice::ReadWrite)) {
        qDebug() << "audioconverter: cannot read the samples of" << QFileInfo(inFile).completeBaseName();
        m_status.outputWritten = false;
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
        m_status.outputWritten = false;
        return;
    }
    const StoredSound::WriteResult result = StoredSound::writeStoredSound(rawIn, rawIn.size(), *out.device());
    if (result != StoredSound::WriteResult::Ok) {
        qDebug() << "audioconverter: writing" << outFile << "failed:"
                 << (result == StoredSound::WriteResult::TooLarge ? "raw data of 4 GiB or more"
                                                                   : "short read or write");
        out.cancel();
        m_status.outputWritten = false;
        return;
    }
    if (!out.commit()) {
        qDebug() << "audioconverter: writing" << outFile << "failed:" << out.errorString();
        m_status.outputWritten = false;
    }
}

void audioconverter::audioConverterWaveRun(const QString& inFile, const QString& outFile, QString& mesg)
{
    mesg.clear();
    m_status = Conversion::RunStatus();
    runProgram(waveArguments(inFile, outFile), mesg);
}
