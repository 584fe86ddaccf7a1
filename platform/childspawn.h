#pragma once
// A program started in a child process that is bound to the editor's life
// from its first instruction after the fork, and waited for by the thread
// that started it. POSIX only (platform/childspawn_posix.cpp); Windows runs
// its programs through GroupProcess (platform/processgroup.h).
//
// Between the fork and the exec the child makes only async-signal-safe
// calls, waits for nothing of the parent's and allocates nothing (the
// program, the arguments and the environment are laid out before the fork):
//   1. Linux: the kernel is asked for SIGKILL at the death of the thread
//      that forked (so with the editor, however it ends);
//   2. a child whose parent is gone already (the editor died before step 1)
//      ends at once;
//   3. the child makes itself the leader of a new process group; a refusal
//      is reported to the parent (groupError()) and the start goes on;
//   4. signal actions go back to their defaults (SIGPIPE and SIGXFSZ also
//      when the editor ignores them), standard input reads an
//      empty pipe, standard output and error go into pipes of the parent;
//   5. a descriptor handed over (setPassedDescriptor) becomes descriptor 3;
//      every other descriptor is closed at the exec (close_range where the
//      kernel has it, else a loop up to the descriptor limit);
//   6. the signal mask is restored and the program executed.
// macOS has no request like step 1: there a child ends with the editor only
// if the editor died before step 2, or by its stop.
//
// The thread that calls start() must outlive the child (the death signal
// follows the forking thread): it waits for the child's end itself. The
// child is reaped by waitpid on its own process id only; Qt's SIGCHLD
// handler (of any QProcess) reaps only the children it started.

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <QByteArray>
#include <QList>

#include <sys/types.h>

#include <vector>

class ChildSpawn final
{
public:
    // Where a start failed.
    enum class Stage { None, Pipe, Fork, Redirect, Exec };
    enum class Exec { Done, Failed, Pending };

    ChildSpawn() = default;
    // A child still running is killed with its group; it is reaped if it
    // ends within a moment.
    ~ChildSpawn();
    ChildSpawn(const ChildSpawn&) = delete;
    ChildSpawn& operator=(const ChildSpawn&) = delete;

    // Forks and executes `program` (a path; the search path is not used),
    // with `arguments` after argv[0] (the program) and the editor's
    // environment. False when no child was made (failedStage(), error()).
    bool start(const QByteArray& program, const QList<QByteArray>& arguments);
    // The descriptor `fd` of the editor's (open while start() runs) is the
    // child's descriptor 3 at the next start (-1: none). The editor keeps
    // its own.
    void setPassedDescriptor(int fd) { m_passed = fd; }
    // The number the child has it under.
    static constexpr int PassedNumber = 3;
    // Waits at most `ms` milliseconds (negative: no limit) until the child
    // has executed its program (Done) or ended without it (Failed: the
    // child's failedStage() and error(); it is reaped).
    Exec waitForExec(int ms);
    // Waits at most `ms` milliseconds (negative: no limit) for the child's
    // end, reading its output meanwhile (appended to `out` and `err`; null:
    // dropped), so that a child that writes much never blocks. True once it
    // has ended and was reaped; what it wrote up to then has been read.
    // When it ends, what is left of its process group (the processes it
    // started and did not move elsewhere) is killed before it is reaped.
    bool waitForEnd(int ms, QByteArray* out, QByteArray* err);

    // Started and not yet reaped.
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // The child's setpgid errno (0: it leads a group of its own).
    int groupError() const { return m_groupError; }

    // The end of the last child: a normal exit and its code, or the signal
    // that ended it.
    bool exitedNormally() const { return m_exited; }
    int exitCode() const { return m_exitCode; }
    int exitSignal() const { return m_exitSignal; }

    Stage failedStage() const { return m_failedStage; }
    int error() const { return m_error; }

    // SIGKILL to the child's group (while its leader is not reaped, the
    // group's number is its own) and to the child itself. Does not wait.
    void killGroup();

private:
    enum class End { Running, Ended, Unknown };
    // The child's end, if it has come: the rest of its group killed, the
    // child reaped, its output read (Unknown: reaped by someone else).
    End collectEnd(QByteArray* out, QByteArray* err);
    void reap(int status);
    void readReport(bool* ended);
    bool drain(int& fd, QByteArray* to);
    void closeAll();

    // The set-up the child reads (laid out before the fork).
    std::vector<QByteArray> m_strings;
    std::vector<char*> m_argv;
    std::vector<char*> m_envp;

    pid_t m_pid = 0;
    int m_pidFd = -1;    // Linux: readable once the child has ended
    int m_out = -1;      // reading ends of the child's standard output
    int m_err = -1;      // and error
    int m_report = -1;   // reading end of the child's report; end of file at the exec
    int m_passed = -1;   // the descriptor handed over as the child's 3
    int m_groupError = 0;
    bool m_exited = false;
    int m_exitCode = 0;
    int m_exitSignal = 0;
    Stage m_failedStage = Stage::None;
    int m_error = 0;
};

#endif
