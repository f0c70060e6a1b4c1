// SPDX-License-Identifier: MIT
#include "ini/ReplaceFile.h"
#include "os/WriteAll.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

// One fixed name per file rather than a random one, so that the next save
// (under the same lock) finds and removes what a killed save left behind.
QByteArray temporaryFileFor(const QString& target)
{
    return QFile::encodeName(target + QStringLiteral(".saving"));
}

// Writes bytes to the new file temporary, up to its checked close, with the
// permissions of the file it replaces (none: the umask's); the errno of the
// step that failed, or 0.
int writeNewFile(const QByteArray& temporary, const struct stat* replaced, const QByteArray& bytes)
{
    // Never through whatever a killed save left there: it goes first.
    if (::unlink(temporary.constData()) != 0 && errno != ENOENT)
        return errno;
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = replaced && ::fchmod(fd, replaced->st_mode & 07777) != 0 ? errno : 0;
    if (error == 0)
        error =
            writeAll(fd, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The data must be on the disk before the rename makes it the file: a
    // failed sync (EIO) means it may never get there.
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    // A file system that reports write errors only now (NFS) is heard too.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

} // namespace

QString replaceFile(const QString& target, const QByteArray& bytes)
{
    const QByteArray temporary = temporaryFileFor(target);
    struct stat old = {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    int error = writeNewFile(temporary, exists ? &old : nullptr, bytes);
    if (error == 0 && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        error = errno;
    if (error == 0)
        return {};
    ::unlink(temporary.constData());
    return qt_error_string(error);
}
