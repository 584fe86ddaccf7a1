#pragma once
// An external program (ffmpeg) run for the editor that never outlives it,
// with the part of QProcess's interface the audio converter uses: a program
// and its argument list, the error output (and standard output) kept, the
// exit code and status, waits with a time limit, a stop of the program with
// everything it started, and a failure to start with the system's reason.
// When the program ends, whatever it started in its group is ended too.
// Its standard input is empty.
//
//   BoundProcess p;
//   p.start(program, arguments);
//   if (!p.waitForStarted(ms)) { ... p.errorString() ... }
//   while (!p.waitForFinished(slice) && p.state() != QProcess::NotRunning)
//       ... p.readAllStandardError() ... p.killGroup() ...
//
// POSIX (platform/childspawn.h): the child is bound to the editor from its
// first instruction after the fork (Linux: the kernel kills it when the
// thread that started it dies; everywhere: it ends at once should the editor
// be gone already), leads a process group of its own, and inherits no
// descriptor of the editor's but its pipes. The thread that calls start()
// must do every wait and outlive the program: each caller here waits for its
// run on the thread that started it. Waits read the pipes, so a program that
// writes much never blocks on them.
// Windows (platform/processgroup.h): a GroupProcess, in a job object that
// ends its processes with the editor.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#ifdef Q_OS_WIN
class GroupProcess;
#else
class ChildSpawn;
#endif

class BoundProcess final
{
public:
    BoundProcess();
    // A program still running is stopped with its group.
    ~BoundProcess();
    BoundProcess(const BoundProcess&) = delete;
    BoundProcess& operator=(const BoundProcess&) = delete;

    // What the program writes on its standard output is read and dropped.
    void setStandardOutputDiscarded(bool discarded);
    // The file open as the descriptor `fd` (of the C runtime) is handed to
    // the program at the next start, under the number outputNumber() (-1:
    // nothing handed over); the program writes it as ffmpeg's "pipe:N"
    // output does. POSIX: its descriptor 3; Windows: its standard output.
    // The editor keeps its own descriptor.
    void setOutputDescriptor(int fd);
    static int outputNumber();

    // Starts `program` (a path; the search path is not used) with its
    // arguments. A failure to start is seen through waitForStarted() (or at
    // once through state() and error()).
    void start(const QString& program, const QStringList& arguments);
    // True once the program runs (or has run); false on a failure to start
    // (error() is FailedToStart, errorString() says why) or at the limit.
    bool waitForStarted(int msecs = 30000);
    // True once the program has ended; false at the limit or when it does
    // not run.
    bool waitForFinished(int msecs = 30000);

    QProcess::ProcessState state() const { return m_state; }
    QProcess::ProcessError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    qint64 processId() const;

    // What the program wrote since the last call.
    QByteArray readAllStandardOutput();
    QByteArray readAllStandardError();

    // The end of the program: CrashExit when a signal ended it (the code is
    // then the signal's number, as QProcess has it).
    QProcess::ExitStatus exitStatus() const { return m_exitStatus; }
    int exitCode() const { return m_exitCode; }

    // Stops the program and everything in its group; the program itself is
    // killed also when it could not be given a group of its own. Does not
    // wait: wait with waitForFinished().
    void killGroup();
    // Stops a program still running (as killGroup() does) and waits for it.
    void close();

private:
    void failedToStart(const QString& reason);
    void finish();

    QString m_program;
    bool m_discardOutput = false;
    int m_outputFd = -1;
    QProcess::ProcessState m_state = QProcess::NotRunning;
    QProcess::ProcessError m_error = QProcess::UnknownError;
    QString m_errorString;
    QProcess::ExitStatus m_exitStatus = QProcess::NormalExit;
    int m_exitCode = 0;
    QByteArray m_output;
    QByteArray m_errorOutput;
#ifdef Q_OS_WIN
    std::unique_ptr<GroupProcess> m_process;
#else
    std::unique_ptr<ChildSpawn> m_child;
#endif
};
