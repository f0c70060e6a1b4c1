// SPDX-License-Identifier: MIT
#include "lookup/HelperChildSetup.h"

#include "os/CloseOnExec.h"

#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>

#include <csignal>
#endif

void prepareHelperChild(qint64 launcher)
{
#ifdef __linux__
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    // Killed outright: a helper blocked in a lookup has no use once nobody
    // reads its answer.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
#endif
    if (::getppid() != launcher)
        ::_exit(127);
    // Marked rather than closed, so the process launcher's own descriptor
    // that reports a failed exec still works until the exec.
    markCloseOnExecFrom(STDERR_FILENO + 1);
}
