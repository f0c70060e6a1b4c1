// SPDX-License-Identifier: MIT
// Each program carries the icon, the version record and the manifest, read
// back as Explorer reads them.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t* wide(const QString& text)
{
    // QString stores UTF-16 and wchar_t is 16 bits wide on Windows, so the cast changes no data.
    // The pointer leads into text's own buffer and must not be kept beyond the call it is passed
    // to.
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// A string of the version record's U.S. English, Unicode block.
QString versionString(const std::vector<char>& record, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    // The path names a single language and code page, so a string stored under another pair counts
    // as missing and comes back empty.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(record.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    // For strings the length counts characters with the terminating null: "Nimbrel" reports 8 and
    // 7 are kept. A length of 0 has to be turned away first, since -1 would make fromWCharArray()
    // measure the text itself.
    return QString::fromWCharArray(static_cast<const wchar_t*>(value), int(length) - 1);
}

class ProgramResources : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ProgramResources, VersionRecordIconAndManifest)
{
    const QString program = QString::fromUtf8(GetParam());
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(wide(program), &ignored);
    // The size is 0 when the file or its version record cannot be found, and nothing below could
    // work without the record.
    ASSERT_GT(size, 0u) << GetParam();
    std::vector<char> record(size);
    ASSERT_TRUE(::GetFileVersionInfoW(wide(program), 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block is the fixed, language-independent part. The pointer leads into record, which
    // must therefore outlive it.
    ASSERT_TRUE(::VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4")
                  .arg(HIWORD(fixed->dwFileVersionMS))
                  .arg(LOWORD(fixed->dwFileVersionMS))
                  .arg(HIWORD(fixed->dwFileVersionLS))
                  .arg(LOWORD(fixed->dwFileVersionLS)),
              QStringLiteral(NIMBREL_PROJECT_VERSION));
    EXPECT_EQ(versionString(record, L"ProductName"), QStringLiteral("Nimbrel"));
    EXPECT_EQ(versionString(record, L"CompanyName"), QStringLiteral("Caldrimo"));
    EXPECT_EQ(versionString(record, L"ProductVersion"), QStringLiteral(NIMBREL_PROJECT_VERSION));
    EXPECT_FALSE(versionString(record, L"FileDescription").isEmpty());
    EXPECT_TRUE(versionString(record, L"LegalCopyright").startsWith(QStringLiteral("Copyright")));
    std::printf("%s: %s; %s %s; %s; %s\n", GetParam(),
                qPrintable(versionString(record, L"FileDescription")),
                qPrintable(versionString(record, L"ProductName")),
                qPrintable(versionString(record, L"FileVersion")),
                qPrintable(versionString(record, L"CompanyName")),
                qPrintable(versionString(record, L"LegalCopyright")));

    // Mapped as data, the program is neither started nor are its imports loaded; only its
    // resources can be read.
    const HMODULE module = ::LoadLibraryExW(
        wide(program), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(::FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
    const HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    // The resource has no terminating null, so its size is passed along. QByteArray copies the
    // bytes.
    const QByteArray text(
        static_cast<const char*>(::LockResource(::LoadResource(module, manifest))),
        ::SizeofResource(module, manifest));
    EXPECT_TRUE(text.contains("PerMonitorV2"));
    EXPECT_TRUE(text.contains("Microsoft.Windows.Common-Controls"));
    EXPECT_TRUE(text.contains("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")); // Windows 10 and 11
    ::FreeLibrary(module);
}

// Cases are named 0, 1 and 2, because a test name may not hold the slashes and dots of a path.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources,
                         ::testing::Values(NIMBREL_WINDOW_PROGRAM, NIMBREL_LOOKUP_PROGRAM,
                                           NIMBREL_HELPER_PROGRAM),
                         [](const auto& row) { return std::to_string(row.index); });

} // namespace
