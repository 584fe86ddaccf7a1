// The Windows side of GroupProcess: a job object holds the program and
// every process it starts.
#include "platform/processgroup.h"

#ifdef Q_OS_WIN

#include <windows.h>

GroupProcess::GroupProcess(QObject* parent) : QProcess(parent)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        m_job = job;
    }
    connect(this, &QProcess::started, this, [this] {
        if (!m_job)
            return;
        HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(processId()));
        if (process) {
            AssignProcessToJobObject(static_cast<HANDLE>(m_job), process);
            CloseHandle(process);
        }
    });
}

GroupProcess::~GroupProcess()
{
    if (m_job)
        CloseHandle(static_cast<HANDLE>(m_job));
}

void GroupProcess::setupChildProcess() {}

void GroupProcess::killGroup()
{
    if (m_job)
        TerminateJobObject(static_cast<HANDLE>(m_job), 1);
    kill();
}

#endif
