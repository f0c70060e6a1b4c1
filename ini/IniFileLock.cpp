// SPDX-License-Identifier: MIT
#include "ini/IniFileLock.h"

#include <QCoreApplication>

#include <algorithm>
#include <thread>

namespace {

// A holder keeps the lock for one read-modify-replace, milliseconds; polling
// at this pace finds it free soon after without spinning.
constexpr auto kMaxPoll = std::chrono::milliseconds(8);

} // namespace

IniFileLock::IniFileLock(QString lockPath) : m_path(std::move(lockPath))
{}

IniFileLock::~IniFileLock()
{
    close();
}

bool IniFileLock::lock(std::chrono::milliseconds timeout, std::stop_token stop)
{
    if (m_handle == -1 && !open()) {
        // The platform's last error: errno, or GetLastError() on Windows.
        m_reason = qt_error_string();
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        switch (tryLock()) {
        case Attempt::Locked:
            return true;
        case Attempt::Failed:
            m_reason = qt_error_string();
            return false;
        case Attempt::Busy:
            break;
        }
        if (stop.stop_requested() || std::chrono::steady_clock::now() >= deadline) {
            m_reason =
                QCoreApplication::translate("IniFile", "another program keeps the file locked");
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kMaxPoll);
    }
}
