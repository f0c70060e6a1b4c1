// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// Writes the whole of bytes to fd, going on after a signal or a short write.
// Returns 0, or the errno of the write that failed (EPIPE when the reading
// end is closed).
int writeAll(int fd, std::string_view bytes);
