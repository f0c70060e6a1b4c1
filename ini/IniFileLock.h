// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <stop_token>

// An exclusive advisory kernel lock (flock on POSIX, LockFileEx on Windows)
// on a lock file beside an INI file, held while the file is read, changed
// and replaced. The lock file is created when missing and never deleted,
// written or synced: it only names the lock. The kernel drops the lock when
// its holder releases it, closes it or dies, so a crashed program never
// leaves a stale lock behind.
class IniFileLock
{
public:
    explicit IniFileLock(QString lockPath);
    // Releases the lock if held.
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

    // Waits for the lock while another holder keeps it, at most timeout and
    // not after stop is requested. False when it was not taken (the wait
    // ended, or the lock file cannot be opened or created); reason() then
    // says why.
    bool lock(std::chrono::milliseconds timeout, std::stop_token stop);
    QString reason() const { return m_reason; }

private:
    enum class Attempt { Locked, Busy, Failed };

    // The platform's part: open (or create) the lock file, try to take the
    // lock once without waiting, close the file (which releases the lock).
    bool open();
    Attempt tryLock();
    void close();

    QString m_path;
    QString m_reason;
    // The open lock file: a file descriptor on POSIX, a HANDLE on Windows;
    // -1 when closed.
    qintptr m_handle = -1;
};
