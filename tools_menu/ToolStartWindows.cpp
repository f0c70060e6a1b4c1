// SPDX-License-Identifier: MIT
#include "tools_menu/ToolStartWindows.h"

#include "os/SystemMessage.h"
#include "tools_menu/WindowsCommandLine.h"

#include <QCoreApplication>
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

bool isConsoleProgram(const QString& program)
{
    const QString path = QDir::toNativeSeparators(program);
    // A console program's type is "PE" with no window-system version.
    SHFILEINFOW info = {};
    const DWORD_PTR type = ::SHGetFileInfoW(wide(path), 0, &info, sizeof info, SHGFI_EXETYPE);
    return LOWORD(type) == IMAGE_NT_SIGNATURE && HIWORD(type) == 0;
}

ToolCommand toolCommand(const QString& program, const QStringList& arguments, const QString& holder)
{
    if (!isConsoleProgram(program))
        return {program, arguments};
    return {holder, QStringList{QDir::toNativeSeparators(program)} + arguments};
}

ToolStartResult startToolProcess(const QString& program, const QStringList& arguments)
{
    if (isCommandScript(program))
        return ToolStartResult::failed(
            QStringLiteral("command scripts (.bat, .cmd) are not started, as the command "
                           "interpreter would run commands written in their parameters"));
    const ToolCommand command = toolCommand(program, arguments,
                                            QCoreApplication::applicationDirPath() +
                                                QStringLiteral("/nimbrel-console.exe"));
    return startDetachedProcess(command.program, command.arguments);
}

ToolStartResult startDetachedProcess(const QString& program, const QStringList& arguments)
{
    const QString nativeProgram = QDir::toNativeSeparators(program);
    // CreateProcessW may write into the command line, so it gets a copy.
    const QString line = windowsCommandLine(program, arguments);
    std::vector<wchar_t> commandLine(wide(line), wide(line) + line.size() + 1);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // No handle of this program is inherited; a console tool gets a console
    // of its own, as when started from the desktop.
    if (!::CreateProcessW(wide(nativeProgram), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                          &startup, &started))
        return ToolStartResult::failed(systemMessage(::GetLastError()));
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return ToolStartResult::ran();
}

// Only web pages and local documents: "open" on any other scheme would hand
// the text to whatever handler claims that scheme.
ToolStartResult openToolUrl(const QUrl& url)
{
    QString target;
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        target = url.toString(QUrl::FullyEncoded);
    else if (url.isLocalFile())
        target = QDir::toNativeSeparators(url.toLocalFile());
    else
        return ToolStartResult::failed(QStringLiteral("only web pages and files are opened"));
    SHELLEXECUTEINFOW open = {};
    open.cbSize = sizeof open;
    // The reason is reported by the caller, once, instead of by the shell.
    open.fMask = SEE_MASK_FLAG_NO_UI;
    open.lpVerb = L"open";
    open.lpFile = wide(target);
    open.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&open))
        return ToolStartResult::failed(systemMessage(::GetLastError()));
    return ToolStartResult::ran();
}

bool isToolPath(const QString& application)
{
    return application.contains(u'/') || application.contains(u'\\') ||
           (application.size() >= 2 && application[1] == u':' && application[0].isLetter());
}

QString expandToolApplication(const QString& application)
{
    return application;
}

QString toolNotFoundReason(const QString&)
{
    return systemMessage(ERROR_FILE_NOT_FOUND);
}
