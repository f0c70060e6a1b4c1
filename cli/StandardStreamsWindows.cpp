// SPDX-License-Identifier: MIT
#include "cli/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

// A program started without a console, or with a standard handle closed,
// has runtime descriptors 0-2 without a handle behind them.
bool OpenClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) >= 0)
            continue;
        const int opened = ::_open("NUL", _O_RDWR | _O_BINARY);
        if (opened < 0)
            return false;
        const bool placed = opened == fd || ::_dup2(opened, fd) == 0;
        if (opened != fd)
            ::_close(opened);
        if (!placed)
            return false;
    }
    return true;
}
