#pragma once
// A QProcess whose program runs in a group of its own, so that stopping it
// also stops every process the program started, and which ends with the
// editor.
//
// POSIX (processgroup_posix.cpp): the child makes itself the leader of a new
// process group before the program is executed; killGroup() sends SIGKILL to
// that whole group. On Linux the child also asks the kernel for SIGKILL when
// the thread that started it dies (so with the editor, however the editor
// ends), and ends at once should the editor be gone already. The caller
// must therefore start the program from a thread that outlives the run:
// every caller here waits for its run on the thread that started it. A
// child that could not get a group of its own is logged, and killGroup()
// then signals the program alone. Other POSIX systems (macOS) have no such
// request: there the program ends at the editor's death only by its own
// stop.
// Windows (processgroup_win.cpp): the program is started suspended, put into
// a job object that ends its processes when its last handle closes (with
// the editor at the latest), and only then resumed, so that nothing it
// starts runs outside the job; a failed assignment is logged. killGroup()
// ends every process of the job.
//
// killGroup() does not wait: wait for the direct child with
// waitForFinished() as for QProcess::kill().

#include <QProcess>

class GroupProcess final : public QProcess
{
public:
    explicit GroupProcess(QObject* parent = nullptr);
    ~GroupProcess() override;

    // Stops the program and everything in its group; the program itself is
    // killed also when it could not be given a group of its own.
    void killGroup();

protected:
    void setupChildProcess() override;

private:
#ifdef Q_OS_WIN
    void joinJobAndResume();

    void* m_job = nullptr;      // the job object's handle
    void* m_starting = nullptr; // the PROCESS_INFORMATION of a start not yet resumed
#else
    void prepareStart();
    void readGroupReport();
    void closeGroupReport();

    long long m_parentPid = 0;     // the editor's process id, taken before the fork
    int m_groupReport[2] = {-1, -1}; // the child writes setpgid's errno here on failure
#endif
    bool m_inOwnGroup = false;  // the running program leads its group (POSIX), is in the job (Windows)
};
