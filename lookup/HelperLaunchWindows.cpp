// SPDX-License-Identifier: MIT
#include "lookup/HelperLaunch.h"

#include <QProcess>

#include <windows.h>

#include <memory>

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

} // namespace

// The helper is created suspended and runs its first instruction only once
// it is in the job, so no moment exists in which it could outlive the
// window. QProcess keeps the PROCESS_INFORMATION it passes to CreateProcessW
// for the process's life; its handles are used here.
void prepareHelperLaunch(QProcess& process)
{
    auto created = std::make_shared<PROCESS_INFORMATION*>(nullptr);
    process.setCreateProcessArgumentsModifier(
        [created](QProcess::CreateProcessArguments* arguments) {
            arguments->flags |= CREATE_SUSPENDED;
            *created = arguments->processInformation;
        });
    QObject::connect(&process, &QProcess::stateChanged, &process,
                     [created](QProcess::ProcessState state) {
                         PROCESS_INFORMATION* const info = *created;
                         if (state != QProcess::Running || !info)
                             return;
                         if (const HANDLE job = helperJob())
                             ::AssignProcessToJobObject(job, info->hProcess);
                         ::ResumeThread(info->hThread);
                         *created = nullptr;
                     });
}
