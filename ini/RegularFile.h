// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QFile;

// Opening a file for reading only when it is a regular file, in a way that
// can never block: a named pipe, a device or a socket in place of a data
// file (or a link to one, such as a link to /dev/null that switches a file
// off) must neither hang the program nor be read or replaced.
enum class RegularFileOpen {
    Opened,     // file is open for reading
    Missing,    // nothing at the path (a dangling link counts as nothing)
    Device,     // a device (a link to /dev/null switches a file off): leave it alone
    NotRegular, // a directory, pipe or socket: leave it alone
    Failed,     // it exists but cannot be opened; reason says why
};

// Opens path (links followed) into file, read only.
RegularFileOpen openRegularFile(const QString& path, QFile& file, QString& reason);
