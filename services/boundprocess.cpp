/*
 * Runs the external program on both platforms behind one state machine: start() puts it in
 * Starting, waitForStarted() moves it to Running, and waitForFinished() moves it to NotRunning
 * through finish(), which records the exit. On POSIX a ChildSpawn does the fork and exec and fills
 * the output buffers during waits; on Windows a GroupProcess does the work, and its output is
 * collected both during waits and on each read. m_state, m_error and m_errorString are kept here,
 * so callers see one QProcess-like view whichever way the program failed.
 */
#include "services/boundprocess.h"

#include <QElapsedTimer>
#include <QFile>

#ifdef Q_OS_WIN
#include "platform/processgroup.h"

#include <io.h>
#include <qt_windows.h>
#else
#include "platform/childspawn.h"
#endif

namespace {

// Time a stopped program gets to end.
constexpr int KillWaitMs = 5000;

} // namespace

// Returns what has gathered and leaves the buffer empty through the swap, so each byte is handed
// out once. On POSIX only the waits fill m_output; on Windows whatever the process holds is taken
// in first, unless output is discarded.
QByteArray BoundProcess::readAllStandardOutput()
{
#ifdef Q_OS_WIN
    if (!m_discardOutput)
        m_output += m_process->readAllStandardOutput();
#endif
    QByteArray out;
    out.swap(m_output);
    return out;
}

// The same hand-over for the error output, which is never discarded.
QByteArray BoundProcess::readAllStandardError()
{
#ifdef Q_OS_WIN
    m_errorOutput += m_process->readAllStandardError();
#endif
    QByteArray err;
    err.swap(m_errorOutput);
    return err;
}

void BoundProcess::setStandardOutputDiscarded(bool discarded)
{
    m_discardOutput = discarded;
}

void BoundProcess::setOutputDescriptor(int fd)
{
    m_outputFd = fd;
}

// The number under which the handed file appears in the child: standard output (1) on Windows,
// ChildSpawn's passed descriptor on POSIX. ffmpeg's "pipe:N" argument must use this value.
int BoundProcess::outputNumber()
{
#ifdef Q_OS_WIN
    return 1;
#else
    return ChildSpawn::PassedNumber;
#endif
}

void BoundProcess::failedToStart(const QString& reason)
{
    m_state = QProcess::NotRunning;
    m_error = QProcess::FailedToStart;
    m_errorString = reason;
}

BoundProcess::~BoundProcess()
{
    close();
}

// A running or starting program gets up to KillWaitMs to end after the kill. The state is set to
// NotRunning even when that wait runs out.
void BoundProcess::close()
{
    if (m_state != QProcess::NotRunning) {
        killGroup();
        waitForFinished(KillWaitMs);
    }
#ifdef Q_OS_WIN
    m_process->close();
#endif
    m_state = QProcess::NotRunning;
}

#ifndef Q_OS_WIN

BoundProcess::BoundProcess() : m_child(std::make_unique<ChildSpawn>()) {}

namespace {

// Names the system call that failed, for the error string; a stage of None falls back to "start".
QString stageName(ChildSpawn::Stage stage)
{
    switch (stage) {
    case ChildSpawn::Stage::Pipe:
        return QStringLiteral("pipe");
    case ChildSpawn::Stage::Fork:
        return QStringLiteral("fork");
    case ChildSpawn::Stage::Redirect:
        return QStringLiteral("dup2");
    case ChildSpawn::Stage::Exec:
        return QStringLiteral("execve");
    case ChildSpawn::Stage::None:
        break;
    }
    return QStringLiteral("start");
}

} // namespace

// A second start while one runs is refused with a warning, and the running program's state is
// kept. Names and arguments go through QFile::encodeName, so they reach the program as local
// file-name bytes.
void BoundProcess::start(const QString& program, const QStringList& arguments)
{
    if (m_state != QProcess::NotRunning) {
        qWarning("BoundProcess: %s is still running; %s is not started", qPrintable(m_program), qPrintable(program));
        return;
    }
    m_program = program;
    m_error = QProcess::UnknownError;
    m_errorString.clear();
    m_exitStatus = QProcess::NormalExit;
    m_exitCode = 0;
    m_output.clear();
    m_errorOutput.clear();
    QList<QByteArray> encoded;
    encoded.reserve(arguments.size());
    for (const QString& a : arguments)
        encoded.append(QFile::encodeName(a));
    m_child->setPassedDescriptor(m_outputFd);
    // A failure found before the exec ends the start at once with "stage: reason". Otherwise the
    // state is Starting until waitForStarted() learns whether the exec succeeded.
    if (!m_child->start(QFile::encodeName(program), encoded)) {
        failedToStart(stageName(m_child->failedStage()) + QStringLiteral(": ") + qt_error_string(m_child->error()));
        return;
    }
    m_state = QProcess::Starting;
}

bool BoundProcess::waitForStarted(int msecs)
{
    if (m_state == QProcess::Running)
        return true;
    if (m_state != QProcess::Starting)
        return false;
    // Pending means the exec is still not known at the limit. The state stays Starting, so a later
    // wait can try again.
    switch (m_child->waitForExec(msecs)) {
    case ChildSpawn::Exec::Done:
        m_state = QProcess::Running;
        if (const int error = m_child->groupError()) {
            qWarning("BoundProcess: %s runs in the editor's process group (setpgid: %s); a stop ends it alone",
                     qPrintable(m_program), qPrintable(qt_error_string(error)));
        }
        return true;
    case ChildSpawn::Exec::Failed:
        failedToStart(stageName(m_child->failedStage()) + QStringLiteral(": ") + qt_error_string(m_child->error()));
        return false;
    case ChildSpawn::Exec::Pending:
        break;
    }
    m_error = QProcess::Timedout;
    m_errorString = QStringLiteral("%1 did not start within %2 ms").arg(m_program).arg(msecs);
    return false;
}

bool BoundProcess::waitForFinished(int msecs)
{
    if (m_state == QProcess::NotRunning)
        return false;
    QElapsedTimer t;
    t.start();
    if (m_state == QProcess::Starting && !waitForStarted(msecs))
        return false;
    // Whatever the start took comes off the limit. For example, 1000 ms with 300 ms spent starting
    // leaves 700, never below 0; a negative msecs means no limit.
    const int remaining = msecs < 0 ? -1 : int(qMax<qint64>(0, msecs - t.elapsed()));
    // The wait also drains the pipes into the buffers; a null output buffer drops standard output.
    // On a timeout the state stays Running.
    if (!m_child->waitForEnd(remaining, m_discardOutput ? nullptr : &m_output, &m_errorOutput)) {
        m_error = QProcess::Timedout;
        return false;
    }
    finish();
    return true;
}

void BoundProcess::finish()
{
    m_state = QProcess::NotRunning;
    if (m_child->exitedNormally()) {
        m_exitStatus = QProcess::NormalExit;
        m_exitCode = m_child->exitCode();
    } else {
        m_exitStatus = QProcess::CrashExit;
        // For a signal the exit code holds the signal's number, as the header states.
        m_exitCode = m_child->exitSignal();
        m_error = QProcess::Crashed;
        m_errorString = QStringLiteral("%1 ended by signal %2").arg(m_program).arg(m_exitCode);
    }
}

qint64 BoundProcess::processId() const
{
    return m_child->pid();
}

void BoundProcess::killGroup()
{
    m_child->killGroup();
}

#else

BoundProcess::BoundProcess() : m_process(std::make_unique<GroupProcess>()) {}

// Unlike the POSIX start, a program already running is not checked for here.
void BoundProcess::start(const QString& program, const QStringList& arguments)
{
    m_program = program;
    m_error = QProcess::UnknownError;
    m_errorString.clear();
    m_exitStatus = QProcess::NormalExit;
    m_exitCode = 0;
    m_output.clear();
    m_errorOutput.clear();
    // The file handed over is the program's standard output, through an
    // inheritable copy of its handle that lives only for the start.
    HANDLE handed = nullptr;
    // The handle is duplicated as inheritable so the child can receive it. qt_error_string(-1)
    // reports the system's last error from that step.
    if (m_outputFd >= 0) {
        const HANDLE own = HANDLE(_get_osfhandle(m_outputFd));
        if (own == INVALID_HANDLE_VALUE
            || !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &handed, 0, TRUE,
                                DUPLICATE_SAME_ACCESS)) {
            failedToStart(qt_error_string(-1));
            return;
        }
    } else if (m_discardOutput) {
        m_process->setStandardOutputFile(QProcess::nullDevice());
    }
    m_process->setStandardOutputHandle(handed);
    m_process->start(program, arguments, QIODevice::ReadWrite);
    // The inheritable copy is closed once the start is over; the child holds its own, and the
    // editor keeps the descriptor it was given.
    m_process->setStandardOutputHandle(nullptr);
    if (handed)
        CloseHandle(handed);
    m_state = m_process->state();
    if (m_state == QProcess::NotRunning)
        failedToStart(m_process->errorString());
}

bool BoundProcess::waitForStarted(int msecs)
{
    if (m_state == QProcess::Running)
        return true;
    if (m_state != QProcess::Starting)
        return false;
    // ReadWrite mode opens a write channel for the child. It is closed once the child has started,
    // so the child sees the end of its input at once.
    if (!m_process->waitForStarted(msecs)) {
        m_state = m_process->state();
        m_error = m_process->error();
        m_errorString = m_process->errorString();
        if (m_state == QProcess::NotRunning)
            failedToStart(m_errorString);
        return false;
    }
    // The program reads an empty input.
    m_process->closeWriteChannel();
    m_state = QProcess::Running;
    return true;
}

bool BoundProcess::waitForFinished(int msecs)
{
    if (m_state == QProcess::NotRunning)
        return false;
    QElapsedTimer t;
    t.start();
    if (m_state == QProcess::Starting && !waitForStarted(msecs))
        return false;
    const int remaining = msecs < 0 ? -1 : int(qMax<qint64>(0, msecs - t.elapsed()));
    // A program that has already ended makes waitForFinished fail, so a NotRunning state also
    // counts as ended. The output is collected before the timeout check, so nothing is lost on a
    // timed-out wait.
    const bool ended = m_process->waitForFinished(remaining) || m_process->state() == QProcess::NotRunning;
    m_errorOutput += m_process->readAllStandardError();
    if (!m_discardOutput)
        m_output += m_process->readAllStandardOutput();
    if (!ended) {
        m_error = QProcess::Timedout;
        return false;
    }
    finish();
    return true;
}

void BoundProcess::finish()
{
    // Nothing the program started outlives its run.
    m_process->killGroup();
    m_state = QProcess::NotRunning;
    m_exitStatus = m_process->exitStatus();
    m_exitCode = m_process->exitCode();
    if (m_exitStatus == QProcess::CrashExit) {
        m_error = QProcess::Crashed;
        m_errorString = m_process->errorString();
    }
}

qint64 BoundProcess::processId() const
{
    return m_process->processId();
}

void BoundProcess::killGroup()
{
    m_process->killGroup();
}

#endif
