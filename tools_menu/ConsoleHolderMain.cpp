// SPDX-License-Identifier: MIT
// nimbrel-console PROGRAM [ARGUMENT...]: runs PROGRAM in this console with
// the arguments exactly as they were written on this program's command line,
// and when it ends keeps the console open until Enter is pressed (or
// standard input ends), so that what it printed can be read. The Tools menu
// starts console programs this way; no command interpreter is involved, so
// nothing in the arguments is read as a command. Exits with PROGRAM's exit
// status, or 1 when it could not be started.

#include <windows.h>

#include <string>
#include <string_view>

namespace {

// The rest of a command line after its first argument and the blanks after
// it, unchanged. The first argument is split as the system splits a
// program's name: up to the closing quote, or up to the first blank.
std::wstring_view afterFirstArgument(std::wstring_view line)
{
    std::size_t end = 0;
    if (!line.empty() && line.front() == L'"') {
        end = line.find(L'"', 1);
        end = end == std::wstring_view::npos ? line.size() : end + 1;
    } else {
        end = line.find_first_of(L" \t");
        if (end == std::wstring_view::npos)
            end = line.size();
    }
    line.remove_prefix(end);
    const std::size_t next = line.find_first_not_of(L" \t");
    return next == std::wstring_view::npos ? std::wstring_view() : line.substr(next);
}

void say(std::wstring_view text)
{
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (!::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        const int size = ::WideCharToMultiByte(
            CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                              size, nullptr, nullptr);
        ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

std::wstring systemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    return message;
}

// Keys typed while the program ran were meant for it: only a fresh Enter
// closes the window.
void waitForEnter()
{
    say(L"\r\nPress Enter to close. ");
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    ::FlushConsoleInputBuffer(in);
    char buffer[256];
    DWORD read = 0;
    while (::ReadFile(in, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        if (std::string_view(buffer, read).find('\n') != std::string_view::npos)
            break;
    }
}

// Ctrl+C and Ctrl+Break stop the program, which shares the console, and
// leave this one waiting, so the program's last words stay readable.
BOOL WINAPI keepOnInterrupt(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        say(L"Usage: nimbrel-console PROGRAM [ARGUMENT...]\r\n");
        return 64;
    }
    ::SetConsoleCtrlHandler(keepOnInterrupt, TRUE);
    // CreateProcessW may write into the command line, so it gets a copy.
    std::wstring commandLine(afterFirstArgument(::GetCommandLineW()));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    DWORD status = 1;
    if (::CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE,
                         CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &started)) {
        ::CloseHandle(started.hThread);
        ::WaitForSingleObject(started.hProcess, INFINITE);
        ::GetExitCodeProcess(started.hProcess, &status);
        ::CloseHandle(started.hProcess);
    } else {
        say(std::wstring(argv[1]) + L": " + systemMessage(::GetLastError()) + L"\r\n");
    }
    waitForEnter();
    return static_cast<int>(status);
}
