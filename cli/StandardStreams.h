// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>

// Opens the null device (/dev/null, NUL) on each of standard input, output
// and error that is closed, so that no descriptor opened later takes its
// number: an event loop's own descriptor would otherwise be read as the input
// or written as the output. A closed input then reads as empty and a closed
// error takes what is written to it; on POSIX a closed output stays an error:
// writes to it fail with EBADF, as they would on the closed descriptor. To be
// called first in main, before anything opens a descriptor. False when the
// null device cannot be opened.
bool openClosedStandardStreams();

// Writes UTF-8 text to fd as writeAll (os/WriteAll.h) does; where fd is a console (Windows),
// as the console's own UTF-16 instead, so no code page alters a letter.
// Returns 0, or the errno of the write that failed (EIO for a console).
int writeText(int fd, QByteArrayView utf8);
