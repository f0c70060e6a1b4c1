// SPDX-License-Identifier: MIT
#include "os/WriteAll.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

int writeAll(int fd, std::string_view bytes)
{
    // Windows' write() counts in unsigned int: a gigabyte a call fits both.
    constexpr std::size_t kMaxChunk = 1u << 30;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const auto written = ::write(fd, data, static_cast<unsigned>(std::min(left, kMaxChunk)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}
