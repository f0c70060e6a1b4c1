// SPDX-License-Identifier: MIT
// argv_echo: writes the arguments it was given after the first to
// <first>.crt (as the C runtime split them) and <first>.shell (as
// CommandLineToArgvW split them), each argument in UTF-8 followed by a NUL.
// Each file appears whole (written beside it, then renamed), so a test can
// wait for it.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out; // ends with its NUL
}

bool writeArguments(const std::wstring& path, int count, wchar_t** arguments)
{
    std::string bytes;
    for (int i = 2; i < count; ++i)
        bytes += utf8(arguments[i]);
    const std::wstring partial = path + L".part";
    const HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    ::CloseHandle(file);
    return ok && ::MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    int shellCount = 0;
    wchar_t** shellArguments = ::CommandLineToArgvW(::GetCommandLineW(), &shellCount);
    if (!shellArguments)
        return 1;
    const std::wstring base = argv[1];
    const bool ok = writeArguments(base + L".crt", argc, argv) &&
                    writeArguments(base + L".shell", shellCount, shellArguments);
    ::LocalFree(shellArguments);
    return ok ? 0 : 1;
}
