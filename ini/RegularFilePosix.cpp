// SPDX-License-Identifier: MIT
#include "ini/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

RegularFileOpen openRegularFile(const QString& path, QFile& file, QString& reason)
{
    // O_NONBLOCK: opening a pipe that has no writer would wait for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return RegularFileOpen::Missing;
        // A device that refuses to open (or a socket) is still not a file of ours.
        if (errno == ENXIO || errno == ENODEV)
            return RegularFileOpen::Device;
        reason = qt_error_string(errno);
        return RegularFileOpen::Failed;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? RegularFileOpen::Device
                                                              : RegularFileOpen::NotRegular;
    }
    // Reads of a regular file never block; the flag no longer matters.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        reason = file.errorString();
        ::close(fd);
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}
