#pragma once
// A QProcess whose program runs in a group of its own, so that stopping it
// also stops every process the program started.
//
// POSIX (processgroup_posix.cpp): the child makes itself the leader of a new
// process group before the program is executed; killGroup() sends SIGKILL to
// that whole group. Windows (processgroup_win.cpp): the program is put into
// a job object as soon as it has started (processes it starts later belong
// to the job too); killGroup() ends every process of the job, and the job
// ends them when the object goes.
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
    void* m_job = nullptr;  // Windows: the job object's handle
};
