// SPDX-License-Identifier: MIT
#include "ini/IniFileLock.h"

#include <windows.h>

namespace {

HANDLE handleOf(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

// The lock file goes when its last handle closes, so none is left in the
// data folder after a save. While another writer's last handle is closing
// the file is briefly "delete pending" and cannot be opened: that is waited
// out, for at most about a second.
bool IniFileLock::open()
{
    for (int attempt = 0;; ++attempt) {
        const HANDLE file = ::CreateFileW(
            reinterpret_cast<const wchar_t*>(m_path.utf16()), GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_handle = reinterpret_cast<qintptr>(file);
            return true;
        }
        if (::GetLastError() != ERROR_ACCESS_DENIED || attempt == 1000)
            return false;
        ::Sleep(1);
    }
}

IniFileLock::Attempt IniFileLock::tryLock()
{
    OVERLAPPED whole = {};
    if (::LockFileEx(handleOf(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                     MAXDWORD, MAXDWORD, &whole))
        return Attempt::Locked;
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::Busy : Attempt::Failed;
}

void IniFileLock::close()
{
    if (m_handle != -1)
        ::CloseHandle(handleOf(m_handle));
    m_handle = -1;
}
