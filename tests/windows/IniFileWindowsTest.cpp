// SPDX-License-Identifier: MIT
// History.ini on Windows: the writer's LockFileEx lock, the atomic replace,
// and a file the Windows profile functions read as the program wrote it.

#include "history/HistoryFile.h"
#include "ini/IniFile.h"
#include "ini/IniFileIo.h"
#include "ini/IniFileLock.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/ToolMenuEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <stop_token>

namespace {

using namespace std::chrono_literals;

const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

QString profileString(const QString& path, const wchar_t* section, const wchar_t* key)
{
    wchar_t buffer[512] = {};
    const DWORD n = ::GetPrivateProfileStringW(section, key, L"<missing>", buffer, 512,
                                               wide(QDir::toNativeSeparators(path)));
    return QString::fromWCharArray(buffer, static_cast<qsizetype>(n));
}

IniDocument documentOf(const char* text)
{
    return IniDocument::fromBytes(QByteArray(text));
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(IniFileWindows, LockIsExclusiveUntilReleased)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lockPath = dir.filePath(QStringLiteral("History.ini.lock"));
    {
        IniFileLock first(lockPath);
        ASSERT_TRUE(first.lock(1s, {}));
        // LockFileEx locks belong to the handle: a second one, as another
        // program would hold, waits and gives up.
        IniFileLock second(lockPath);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(second.lock(300ms, {}));
        EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    }
    IniFileLock later(lockPath);
    EXPECT_TRUE(later.lock(1s, {}));
}

// A save leaves no lock file behind in the data folder.
TEST(IniFileWindows, LockFileGoesWithItsLastHolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lockPath = dir.filePath(QStringLiteral("History.ini.lock"));
    {
        IniFileLock lock(lockPath);
        ASSERT_TRUE(lock.lock(1s, {}));
        EXPECT_TRUE(QFile::exists(lockPath));
    }
    EXPECT_FALSE(QFile::exists(lockPath));

    IniFile ini;
    ini.setFileName(dir.filePath(QStringLiteral("History.ini")));
    recordQueryInHistoryFile(ini, QStringLiteral("localhost"));
    ASSERT_TRUE(ini.flush(10s));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("History.ini")});
}

// A save leaves only the file, also where a save killed before its rename
// left its temporary.
TEST(IniFileWindows, ReplaceSwapsWholeFileAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("History.ini"));
    const QByteArray cutShort("[main]\r\nnrec=");
    QFile killed(path + QStringLiteral(".saving"));
    ASSERT_TRUE(killed.open(QIODevice::WriteOnly));
    ASSERT_EQ(killed.write(cutShort), cutShort.size());
    killed.close();
    ASSERT_EQ(replaceIniFile(path, documentOf("[main]\r\nnrec=1\r\n")), QString());
    ASSERT_EQ(replaceIniFile(path, documentOf("[main]\r\nnrec=2\r\n")), QString());
    EXPECT_EQ(contentOf(path), "[main]\r\nnrec=2\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("History.ini")});
}

TEST(IniFileWindows, ReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("History.ini"));
    ASSERT_EQ(replaceIniFile(path, documentOf("[main]\r\nnrec=1\r\n")), QString());
    ASSERT_TRUE(
        ::SetFileAttributesW(wide(QDir::toNativeSeparators(path)), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(replaceIniFile(path, documentOf("[main]\r\nnrec=2\r\n")),
              QStringLiteral("the file is read-only"));
    EXPECT_EQ(contentOf(path), "[main]\r\nnrec=1\r\n");
    ::SetFileAttributesW(wide(QDir::toNativeSeparators(path)), FILE_ATTRIBUTE_NORMAL);
}

// A history Nimbrel creates is UTF-16LE with a byte order mark, which the
// profile functions read as Unicode: non-ASCII queries come back whole.
TEST(IniFileWindows, ProfileFunctionsReadTheHistory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("History.ini"));
    IniFile ini;
    ini.setFileName(path);
    const QStringList history{QStringLiteral("localhost"), QStringLiteral("192.0.2.7"),
                              QStringLiteral("host with blanks"),
                              QStringLiteral("\u00fcn\u00efc\u00f6d\u00e9.example"),
                              QStringLiteral("\u65e5\u672c.example")};
    // Recorded oldest first, so the list reads most recent first.
    for (auto query = history.crbegin(); query != history.crend(); ++query)
        recordQueryInHistoryFile(ini, *query);
    ASSERT_TRUE(ini.flush(10s));
    EXPECT_TRUE(contentOf(path).startsWith(QByteArray("\xFF\xFE[\0", 4)))
        << contentOf(path).left(8).toHex().constData();

    EXPECT_EQ(::GetPrivateProfileIntW(L"main", L"nrec", -1, wide(QDir::toNativeSeparators(path))),
              5u);
    for (int i = 0; i < history.size(); ++i) {
        const QString key = QStringLiteral("ind-%1").arg(i);
        EXPECT_EQ(profileString(path, L"History", wide(key)), history[i]) << i;
    }
    EXPECT_EQ(profileString(path, L"History", L"ind-5"), QStringLiteral("<missing>"));
    EXPECT_EQ(readHistoryFile(ini), history);
}

// A file that exists stays 8-bit while its text is ASCII; once it is not,
// it is written as UTF-16LE with a mark, and the profile functions read
// every text of it.
TEST(IniFileWindows, AsciiHistoryBecomesUtf16ForNonAsciiQuery)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("History.ini"));
    ASSERT_EQ(replaceIniFile(path, documentOf("[main]\r\nnrec=0\r\n")), QString());
    IniFile ini;
    ini.setFileName(path);
    recordQueryInHistoryFile(ini, QStringLiteral("localhost"));
    ASSERT_TRUE(ini.flush(10s));
    EXPECT_TRUE(contentOf(path).startsWith("[main]\r\n"));

    recordQueryInHistoryFile(ini, QStringLiteral("b\u00fcch.example"));
    ASSERT_TRUE(ini.flush(10s));
    EXPECT_TRUE(contentOf(path).startsWith(QByteArray("\xFF\xFE[\0", 4)));
    EXPECT_EQ(profileString(path, L"History", L"ind-0"), QStringLiteral("b\u00fcch.example"));
    EXPECT_EQ(profileString(path, L"History", L"ind-1"), QStringLiteral("localhost"));
}

// The shipped Tools menu is ASCII; a caption, path or parameter line that is
// not makes it UTF-16LE, which other Windows programs read right.
TEST(IniFileWindows, ProfileFunctionsReadANonAsciiMenu)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("MenuConf.ini"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIMBREL_WINDOWS_MENU_CONF), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QList<ToolMenuEntry> rows{
        {QStringLiteral("\u65e5\u672c"),
         QStringLiteral("C:\\Werkzeuge\\\u00dcber\\t\u00f6\u00f6l.exe"),
         QStringLiteral("-n 4 \u00ab%val\u00bb")},
        {QStringLiteral("Ping"), QStringLiteral("ping.exe"), QStringLiteral("-t %val")}};
    IniFile ini;
    ini.setFileName(path);
    ASSERT_EQ(writeMenuConf(ini, readMenuConfForCustomize(ini), rows), QString());
    EXPECT_TRUE(contentOf(path).startsWith("\xFF\xFE"))
        << contentOf(path).left(8).toHex().constData();
    EXPECT_EQ(profileString(path, L"Main", L"nrows"), QStringLiteral("2"));
    for (int i = 0; i < rows.size(); ++i) {
        const QString section = QStringLiteral("Row %1").arg(i);
        EXPECT_EQ(profileString(path, wide(section), L"Caption"), rows[i].caption) << i;
        EXPECT_EQ(profileString(path, wide(section), L"Application"), rows[i].application) << i;
        EXPECT_EQ(profileString(path, wide(section), L"Parameters"), rows[i].parameters) << i;
    }
}

} // namespace
