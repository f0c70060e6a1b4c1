// SPDX-License-Identifier: MIT
#include "tools_menu/WindowsCommandLine.h"
#include "tools_menu/ToolStart.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <vector>

namespace {

const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// CreateProcessW runs a command script through the command interpreter,
// which reads & | < > ^ % in the arguments as its own syntax: a value could
// then start other programs. Scripts are therefore not started.
bool isCommandScript(const QString& program)
{
    const QString suffix = QFileInfo(program).suffix();
    return suffix.compare(QStringLiteral("bat"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QStringLiteral("cmd"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool StartToolProcess(const QString& program, const QStringList& arguments)
{
    if (isCommandScript(program))
        return false;
    const QString nativeProgram = QDir::toNativeSeparators(program);
    // CreateProcessW may write into the command line, so it gets a copy.
    const QString line = WindowsCommandLine(program, arguments);
    std::vector<wchar_t> commandLine(wide(line), wide(line) + line.size() + 1);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // No handle of this program is inherited; a console tool gets a console
    // of its own, as when started from the desktop.
    if (!::CreateProcessW(wide(nativeProgram), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                          &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return true;
}

// Only web pages and local documents: "open" on any other scheme would hand
// the text to whatever handler claims that scheme.
bool OpenToolUrl(const QUrl& url)
{
    QString target;
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        target = url.toString(QUrl::FullyEncoded);
    else if (url.isLocalFile())
        target = QDir::toNativeSeparators(url.toLocalFile());
    else
        return false;
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", wide(target), nullptr, nullptr, SW_SHOWNORMAL);
    // Success is a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
