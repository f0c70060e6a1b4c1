// SPDX-License-Identifier: MIT
#include "os/CloseOnExec.h"

#include <fcntl.h>
#include <unistd.h>

void markCloseOnExecFrom(int first)
{
#ifdef __linux__
    // An upper end of ~0U covers each descriptor from first up in one call; when the call fails,
    // the loop below does the work.
    if (::close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    const long max = ::sysconf(_SC_OPEN_MAX);
    for (long fd = first; fd < max; ++fd) {
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        // Numbers that are not open give -1 and are skipped.
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
}
