// SPDX-License-Identifier: MIT
#include "ini/IniFileLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

// Takes the lock with flock on a descriptor that lock() opens once and keeps between attempts;
// flock ties the lock to that open file description, so two IniFileLock objects exclude each other
// even within one process.
bool IniFileLock::open()
{
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    m_handle = fd;
    return true;
}

IniFileLock::Attempt IniFileLock::tryLock()
{
    if (::flock(static_cast<int>(m_handle), LOCK_EX | LOCK_NB) == 0)
        return Attempt::Locked;
    // An interrupted call is tried again like a busy lock.
    return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Failed;
}

void IniFileLock::close()
{
    if (m_handle != -1)
        ::close(static_cast<int>(m_handle));
    m_handle = -1;
}
