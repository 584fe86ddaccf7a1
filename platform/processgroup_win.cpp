// The Windows side of GroupProcess: a job object holds the program and
// every process it starts, and ends them all when its last handle closes.
#include "platform/processgroup.h"

#ifdef Q_OS_WIN

#include <QtGlobal>

#include <windows.h>

namespace {

QString lastError()
{
    return qt_error_string(int(GetLastError()));
}

} // namespace

GroupProcess::GroupProcess(QObject* parent) : QProcess(parent)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) {
        qWarning("GroupProcess: no job object (%s); a stop ends the program alone", qPrintable(lastError()));
    } else {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
            qWarning("GroupProcess: the job object does not end its processes when closed (%s)",
                     qPrintable(lastError()));
        m_job = job;
    }
    // The program is created suspended: it runs no instruction, and so
    // starts nothing, before it belongs to the job. Qt fills the process
    // information (both handles stay open while the process is known) when
    // the process has been created, and reports the Running state at once,
    // on this thread.
    setCreateProcessArgumentsModifier([this](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_SUSPENDED;
        m_starting = args->processInformation;
        if (m_stdout) {
            args->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
            args->startupInfo->hStdOutput = static_cast<HANDLE>(m_stdout);
            args->inheritHandles = true;
        }
    });
    connect(this, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::Running)
            joinJobAndResume();
        else if (state == QProcess::NotRunning)
            m_starting = nullptr;  // a start that failed: nothing to resume
    });
    // Should a Qt version report the start only by started(): the same, once.
    connect(this, &QProcess::started, this, &GroupProcess::joinJobAndResume);
}

GroupProcess::~GroupProcess()
{
    if (m_job)
        CloseHandle(static_cast<HANDLE>(m_job));
}

void GroupProcess::setupChildProcess() {}

void GroupProcess::joinJobAndResume()
{
    auto* const info = static_cast<PROCESS_INFORMATION*>(m_starting);
    m_starting = nullptr;
    if (!info || !info->hProcess || !info->hThread)
        return;
    m_inOwnGroup = false;
    if (m_job) {
        if (AssignProcessToJobObject(static_cast<HANDLE>(m_job), info->hProcess))
            m_inOwnGroup = true;
        else
            qWarning("GroupProcess: %s runs outside its job object (%s); a stop ends it alone",
                     qPrintable(program()), qPrintable(lastError()));
    }
    if (ResumeThread(info->hThread) == DWORD(-1)) {
        // A program that cannot be resumed would wait for ever: it is ended.
        qWarning("GroupProcess: %s could not be resumed (%s); it is ended", qPrintable(program()),
                 qPrintable(lastError()));
        TerminateProcess(info->hProcess, 1);
    }
}

void GroupProcess::killGroup()
{
    if (m_job && m_inOwnGroup)
        TerminateJobObject(static_cast<HANDLE>(m_job), 1);
    kill();
}

#endif
