#pragma once
// Windows: a QProcess whose program runs in a job object of its own, so that
// stopping it also stops every process the program started, and which ends
// with the editor (processgroup_win.cpp). The program is started suspended,
// put into a job object that ends its processes when its last handle closes
// (with the editor at the latest), and only then resumed, so that nothing it
// starts runs outside the job; a failed assignment is logged. killGroup()
// ends every process of the job.
//
// killGroup() does not wait: wait for the direct child with
// waitForFinished() as for QProcess::kill().
//
// POSIX systems start their programs through ChildSpawn
// (platform/childspawn.h), which binds the child to the editor from the fork
// on, something a QProcess cannot do.

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QProcess>

class GroupProcess final : public QProcess
{
public:
    explicit GroupProcess(QObject* parent = nullptr);
    ~GroupProcess() override;

    // Stops the program and everything in its group; the program itself is
    // killed also when it could not be given a group of its own.
    void killGroup();
    // The program's standard output goes to `handle` (an inheritable handle
    // of the editor's, open while start() runs) instead of a pipe; null: a
    // pipe, as QProcess has it.
    void setStandardOutputHandle(void* handle) { m_stdout = handle; }

protected:
    void setupChildProcess() override;

private:
    void joinJobAndResume();

    void* m_job = nullptr;      // the job object's handle
    void* m_starting = nullptr; // the PROCESS_INFORMATION of a start not yet resumed
    bool m_inOwnGroup = false;  // the running program is in the job
    void* m_stdout = nullptr;   // the standard output handed over, if any
};

#endif
