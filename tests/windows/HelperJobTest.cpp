// SPDX-License-Identifier: MIT
// A window's lookup helper ends with the window's process, even when that
// process is killed and has no chance to stop it.

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <optional>

namespace {

// The first nimbrel-resolver.exe whose parent is parent.
std::optional<DWORD> helperOf(DWORD parent)
{
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<DWORD> found;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parent &&
            _wcsicmp(entry.szExeFile, L"nimbrel-resolver.exe") == 0)
            found = entry.th32ProcessID;
    }
    ::CloseHandle(snapshot);
    return found;
}

TEST(HelperJob, HelperEndsWhenTheWindowIsKilled)
{
    QTemporaryDir appData;
    ASSERT_TRUE(appData.isValid());
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("APPDATA"), appData.path());
    window.setProcessEnvironment(environment);
    // A query given on the command line starts the helper once the window
    // is up (without one, the first key would); nothing is looked up.
    window.start(QStringLiteral(NIMBREL_WINDOW_PROGRAM), {QStringLiteral("dual.nimbrel.test")});
    ASSERT_TRUE(window.waitForStarted(10000));
    const auto windowId = static_cast<DWORD>(window.processId());

    std::optional<DWORD> helperId;
    const QDeadlineTimer deadline(20000);
    while (!(helperId = helperOf(windowId)) && !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_TRUE(helperId) << "no helper started";
    const HANDLE helper = ::OpenProcess(SYNCHRONIZE, FALSE, *helperId);
    ASSERT_TRUE(helper);

    window.kill(); // TerminateProcess: the window runs no code of its own after it
    ASSERT_TRUE(window.waitForFinished(10000));
    EXPECT_EQ(::WaitForSingleObject(helper, 10000), WAIT_OBJECT_0)
        << "the helper outlived its window";
    ::CloseHandle(helper);
}

} // namespace
