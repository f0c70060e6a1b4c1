#include "lookup/HelperChildSetup.h"

#include <fcntl.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

void closeOnExecFrom(int first)
{
#ifdef __linux__
    if (::close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    const long max = ::sysconf(_SC_OPEN_MAX);
    for (long fd = first; fd < max; ++fd)
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

} // namespace

void PrepareHelperChild()
{
#ifdef __linux__
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
#endif
    // Marked rather than closed, so the process launcher's own descriptor
    // that reports a failed exec still works until the exec.
    closeOnExecFrom(STDERR_FILENO + 1);
}
