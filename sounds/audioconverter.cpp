#include "audioconverter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#endif

namespace {

const QString programName = QStringLiteral("ffmpeg");
// Time a stopped program gets to end after it was killed.
constexpr int KillWaitMs = 5000;

// Moves from over to in one step, replacing to when it exists.
bool replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// The output is written under a name of its own beside the target and put
// in the target's place only once it is complete, so that a failed run
// never leaves a partial sound under the target's name. (QSaveFile does the
// same but also waits for the disk, which costs more than a whole
// conversion of a short sound.)
class OutputAside {
public:
    explicit OutputAside(const QString& target) : m_target(target) {}
    ~OutputAside()
    {
        if (!m_committed && !m_file.fileName().isEmpty())
            m_file.remove();
    }
    OutputAside(const OutputAside&) = delete;
    OutputAside& operator=(const OutputAside&) = delete;

    bool open()
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            m_file.setFileName(m_target + QLatin1Char('.') + audioconverter::randomQString(6)
                               + QStringLiteral(".part"));
            if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return true;
            if (QFileInfo::exists(m_file.fileName()))
                continue;
            break;
        }
        m_file.setFileName(QString());
        return false;
    }

    QIODevice& device() { return m_file; }

    bool commit()
    {
        if (!m_file.flush())
            return false;
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            return false;
        const QFileInfo old(m_target);
        if (old.exists())
            m_file.setPermissions(old.permissions());
        if (!replaceFile(m_file.fileName(), m_target))
            return false;
        m_committed = true;
        return true;
    }

private:
    QString m_target;
    QFile m_file;
    bool m_committed = false;
};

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

    // The raw samples go to a file of our own in the temporary folder,
    // removed when the run ends.
    QTemporaryFile raw(QDir(QDir::tempPath()).filePath(QStringLiteral("XXXXXXX")));
    if (!raw.open()) {
        qDebug() << "audioconverter: no temporary file for" << QFileInfo(inFile).completeBaseName();
        m_status.prepared = false;
        return;
    }
    const QString rawPath = raw.fileName();
    raw.close();

    if (!runProgram(rawArguments(inFile, QDir::toNativeSeparators(rawPath)), mesg))
        return;
    if (m_status.crashed || m_status.exitCode != 0)
        return;

    QFile rawIn(rawPath);
    if (!rawIn.open(QIODevice::ReadOnly)) {
        qDebug() << "audioconverter: cannot read the samples of" << QFileInfo(inFile).completeBaseName();
        m_status.outputWritten = false;
        return;
    }
    OutputAside out(outFile);
    if (!out.open()) {
        qDebug() << "audioconverter: cannot write beside" << outFile;
        m_status.outputWritten = false;
        return;
    }
    const StoredSound::WriteResult result = StoredSound::writeStoredSound(rawIn, rawIn.size(), out.device());
    if (result != StoredSound::WriteResult::Ok) {
        qDebug() << "audioconverter: writing" << outFile << "failed:"
                 << (result == StoredSound::WriteResult::TooLarge ? "raw data of 4 GiB or more"
                                                                   : "short read or write");
        m_status.outputWritten = false;
        return;
    }
    if (!out.commit()) {
        qDebug() << "audioconverter: writing" << outFile << "failed";
        m_status.outputWritten = false;
    }
}

void audioconverter::audioConverterWaveRun(const QString& inFile, const QString& outFile, QString& mesg)
{
    mesg.clear();
    m_status = Conversion::RunStatus();
    runProgram(waveArguments(inFile, outFile), mesg);
}
