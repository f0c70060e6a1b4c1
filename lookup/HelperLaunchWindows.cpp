// SPDX-License-Identifier: MIT
#include "lookup/HelperLaunch.h"

#include <QProcess>

#include <windows.h>

namespace {

// One job for all of this program's helpers. Its handle is never closed by
// us: the system closes it when the program ends, and the job's
// kill-on-close limit then ends every helper still in it.
HANDLE helperJob()
{
    static const HANDLE job = [] {
        const HANDLE created = ::CreateJobObjectW(nullptr, nullptr);
        if (!created)
            return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits,
                                       sizeof limits)) {
            ::CloseHandle(created);
            return HANDLE(nullptr);
        }
        return created;
    }();
    return job;
}

// The helper runs nothing but its own lookups and starts no process, so
// joining right after its start leaves nothing outside the job.
void joinHelperJob(QProcess& process)
{
    const HANDLE job = helperJob();
    if (!job)
        return;
    const HANDLE helper = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE,
                                        static_cast<DWORD>(process.processId()));
    if (!helper)
        return;
    ::AssignProcessToJobObject(job, helper);
    ::CloseHandle(helper);
}

} // namespace

void PrepareHelperLaunch(QProcess& process)
{
    QObject::connect(&process, &QProcess::started, &process,
                     [&process] { joinHelperJob(process); });
}
