// SPDX-License-Identifier: MIT
#include "cli/StandardStreams.h"
#include "os/WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool openClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is fd itself: those below are open. Output
        // is opened for reading only, so that writing the records still
        // fails as on the closed descriptor (EBADF) and the run is not taken
        // for a success whose output went nowhere.
        const int opened = ::open("/dev/null", fd == STDOUT_FILENO ? O_RDONLY : O_RDWR);
        if (opened != fd) {
            if (opened >= 0)
                ::close(opened);
            return false;
        }
    }
    return true;
}

int writeText(int fd, QByteArrayView utf8)
{
    return writeAll(fd, std::string_view(utf8.data(), static_cast<std::size_t>(utf8.size())));
}
