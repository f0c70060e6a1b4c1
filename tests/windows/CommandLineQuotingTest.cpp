// SPDX-License-Identifier: MIT
// The Tools launcher's start on Windows: each row's value goes through
// startDetachedProcess (startToolProcess without the console holder, which
// would wait for Enter) to argv_echo, which reports the arguments it received as
// the C runtime and CommandLineToArgvW split its command line.

#include "ArgvEchoFiles.h"
#include "tools_menu/ParameterLine.h"
#include "tools_menu/ToolStartWindows.h"
#include "tools_menu/WindowsCommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

const QString kEcho = QStringLiteral(NIMBREL_ARGV_ECHO);

struct QuotingCase
{
    const char* name;
    QString value;
};

class CommandLineQuoting : public ::testing::TestWithParam<QuotingCase>
{
};

TEST_P(CommandLineQuoting, ValueArrivesAsOneArgument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("argv"));
    const QString value = GetParam().value;
    // Arguments before and after show that the value neither swallows nor
    // splits its neighbours.
    ASSERT_TRUE(startDetachedProcess(
                    kEcho, {base, QStringLiteral("before"), value, QStringLiteral("after")})
                    .started);
    const QStringList expected{QStringLiteral("before"), value, QStringLiteral("after")};
    EXPECT_EQ(waitForArguments(base + QStringLiteral(".crt")), expected);
    EXPECT_EQ(waitForArguments(base + QStringLiteral(".shell")), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CommandLineQuoting,
    ::testing::Values(QuotingCase{"Plain", QStringLiteral("example.test")},
                      QuotingCase{"Empty", QString()},
                      QuotingCase{"Spaces", QStringLiteral("a b  c")},
                      QuotingCase{"Tab", QStringLiteral("a\tb")},
                      QuotingCase{"Quote", QStringLiteral("say \"hi\"")},
                      QuotingCase{"OnlyQuote", QStringLiteral("\"")},
                      QuotingCase{"CommandInjection", QStringLiteral("a b\" & calc & \"")},
                      QuotingCase{"BackslashBeforeQuote", QStringLiteral("a\\\"b")},
                      QuotingCase{"BackslashesBeforeQuote", QStringLiteral("a\\\\\\\"b c")},
                      QuotingCase{"TrailingBackslash", QStringLiteral("C:\\Program Files\\")},
                      QuotingCase{"TrailingBackslashesNoBlank", QStringLiteral("C:\\dir\\\\")},
                      QuotingCase{"InnerBackslashes", QStringLiteral("\\\\server\\share x")},
                      QuotingCase{"ShellCharacters", QStringLiteral("&|<>^%PATH%")},
                      QuotingCase{"ShellCharactersQuoted", QStringLiteral("\"^&|<>%PATH%\" x")},
                      QuotingCase{"NonAscii", QStringLiteral("b\u00fccher \u65e5\u672c")},
                      QuotingCase{"WindowsPath", QStringLiteral("C:\\Temp\\out.txt")},
                      QuotingCase{"UncPath", QStringLiteral("\\\\host1\\c$")},
                      QuotingCase{"UncPathWithBlank", QStringLiteral("\\\\host1\\share name\\")}),
    [](const auto& row) { return std::string(row.param.name); });

// What CommandLineToArgvW makes of line as the arguments after a program's
// name.
QStringList shellSplit(const QString& line)
{
    const QString commandLine = QStringLiteral("program ") + line;
    int count = 0;
    LPWSTR* arguments =
        ::CommandLineToArgvW(reinterpret_cast<const wchar_t*>(commandLine.utf16()), &count);
    QStringList split;
    for (int i = 1; arguments && i < count; ++i)
        split << QString::fromWCharArray(arguments[i]);
    ::LocalFree(arguments);
    return split;
}

// A parameter line is split as Windows itself splits a command line.
TEST(WindowsParameterLine, SplitsAsCommandLineToArgvW)
{
    for (const char* line :
         {R"(/log C:\Temp\out.txt \\host1\c$ host1)", R"("C:\Program Files\x y\" -v)",
          R"(a\\\"b c\\"d e" f)", R"(x"y z"w)", R"("a""b c")", R"("""a""" b)", R"(a "b c)",
          R"("" x)", R"(C:\ x\\)", "a\tb   c"}) {
        const QString text = QString::fromLatin1(line);
        EXPECT_EQ(splitWindowsParameterLine(text, QString()), shellSplit(text)) << line;
    }
}

// An entry's parameter line with Windows paths arrives as the user wrote it.
TEST(WindowsParameterLine, PathsArriveWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("argv"));
    const QStringList arguments = splitParameterLine(
        QStringLiteral(R"(/log C:\Temp\out.txt \\%val\c$ "\\%val\share name" %val)"),
        QStringLiteral("host1"));
    ASSERT_TRUE(startDetachedProcess(kEcho, QStringList{base} + arguments).started);
    const QStringList expected{QStringLiteral("/log"), QStringLiteral(R"(C:\Temp\out.txt)"),
                               QStringLiteral(R"(\\host1\c$)"),
                               QStringLiteral(R"(\\host1\share name)"), QStringLiteral("host1")};
    EXPECT_EQ(waitForArguments(base + QStringLiteral(".crt")), expected);
    EXPECT_EQ(waitForArguments(base + QStringLiteral(".shell")), expected);
}

// The command interpreter would read & in a script's arguments as a second
// command, so a script is refused rather than started.
TEST(ToolStart, CommandScriptIsNotStarted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("ran"));
    for (const QString& suffix : {QStringLiteral("bat"), QStringLiteral("CMD")}) {
        const QString script = dir.filePath(QStringLiteral("tool.") + suffix);
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("echo ran > \"" + QDir::toNativeSeparators(marker).toLocal8Bit() + "\"\r\n");
        file.close();
        const ToolStartResult result = startToolProcess(script, {QStringLiteral("x & echo y")});
        EXPECT_FALSE(result.started) << suffix.toStdString();
        EXPECT_TRUE(result.reason.contains(QStringLiteral(".bat, .cmd")))
            << result.reason.toStdString();
    }
    QThread::msleep(500);
    EXPECT_FALSE(QFile::exists(marker));
}

// The reason is the system's own text for the error, as its shell gives it.
TEST(ToolStart, MissingProgramFailsWithTheSystemsReason)
{
    QTemporaryDir dir;
    const ToolStartResult result = startToolProcess(dir.filePath(QStringLiteral("none.exe")), {});
    EXPECT_FALSE(result.started);
    wchar_t expected[256] = {};
    ASSERT_GT(::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               ERROR_FILE_NOT_FOUND, 0, expected, 256, nullptr),
              0u);
    EXPECT_EQ(result.reason, QString::fromWCharArray(expected).trimmed());
}

const QString kHolder = QStringLiteral(NIMBREL_CONSOLE_HOLDER);

// A console program is started under the holder, a window program as it is.
TEST(ConsoleHolder, HoldsConsoleProgramsOnly)
{
    const QStringList arguments{QStringLiteral("a b"), QStringLiteral("2001:db8::1")};
    EXPECT_EQ(toolCommand(kEcho, arguments, kHolder),
              (ToolCommand{kHolder, QStringList{QDir::toNativeSeparators(kEcho)} + arguments}));
    const QString window = QStringLiteral(NIMBREL_WINDOW_PROGRAM);
    EXPECT_EQ(toolCommand(window, arguments, kHolder), (ToolCommand{window, arguments}));
}

struct HolderRun
{
    int exitCode = -1;
    QString output;
};

// Runs the holder with these arguments, quoted as startToolProcess quotes
// them, and ends its input at once: that stands for the user's Enter.
HolderRun runHolder(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << quoteWindowsArgument(argument);
    QProcess holder;
    holder.setProgram(kHolder);
    holder.setNativeArguments(quoted.join(u' '));
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start();
    holder.closeWriteChannel();
    if (!holder.waitForFinished(30000)) {
        holder.kill();
        holder.waitForFinished();
        return {};
    }
    return {holder.exitCode(), QString::fromUtf8(holder.readAll())};
}

// The program gets the holder's arguments untouched, whatever they hold; the
// holder waits for Enter, then ends with the program's status.
TEST(ConsoleHolder, PassesArgumentsAndStatusThrough)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("argv"));
    const QStringList values{QStringLiteral("2001:db8::1"),
                             QStringLiteral("a b"),
                             QStringLiteral(R"(x"y)"),
                             QStringLiteral("& calc & | ^"),
                             QStringLiteral("%PATH%"),
                             QStringLiteral(R"(C:\dir\)"),
                             QString()};
    const HolderRun run = runHolder(QStringList{QDir::toNativeSeparators(kEcho), base} + values);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Press Enter to close.")))
        << run.output.toStdString();
    EXPECT_EQ(waitForArguments(base + QStringLiteral(".crt")), values);
    EXPECT_EQ(waitForArguments(base + QStringLiteral(".shell")), values);

    // argv_echo without a file name ends with status 2.
    EXPECT_EQ(runHolder({QDir::toNativeSeparators(kEcho)}).exitCode, 2);
}

TEST(ConsoleHolder, SaysWhyAProgramDidNotStart)
{
    QTemporaryDir dir;
    const QString missing = QDir::toNativeSeparators(dir.filePath(QStringLiteral("none.exe")));
    const HolderRun run = runHolder({missing, QStringLiteral("x")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.startsWith(missing + QStringLiteral(": "))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Press Enter to close.")));
}

TEST(ToolStart, OnlyWebAndLocalUrlsAreOpened)
{
    // Schemes other than http, https and local files are refused before
    // anything is handed to the shell.
    for (const char* url : {"mailto:someone@example.test", "ftp://example.test/",
                            "ms-settings:network", "javascript:alert(1)"})
        EXPECT_FALSE(openToolUrl(QUrl(QString::fromLatin1(url))).started) << url;
}

} // namespace
