// SPDX-License-Identifier: MIT
#include "tools_menu/ToolLauncher.h"

#include "ScopedVariable.h"
#include "TableTest.h"
#include "TempHome.h"
#include "tools_menu/ToolMenuEntry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// Catches what the launcher would start or open, so no test starts a browser.
struct LaunchRecorder
{
    QList<std::pair<QString, QStringList>> started;
    QList<QUrl> opened;

    ToolLauncher launcher()
    {
        return ToolLauncher(
            [this](const QString& program, const QStringList& arguments) {
                started.append({program, arguments});
                return ToolStartResult::ran();
            },
            [this](const QUrl& url) {
                opened.append(url);
                return ToolStartResult::ran();
            });
    }
};

class ScopedCurrentDir
{
public:
    explicit ScopedCurrentDir(const QString& path) : m_old(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~ScopedCurrentDir() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

bool writeFile(const QString& path, const QByteArray& content, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    if (executable)
        return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return true;
}

// A script that runs a loop printing NUL-terminated items into outFile. It
// writes to a side file and renames it, so a poll never sees half a list.
bool writeReportingScript(const QString& scriptPath, const QString& outFile, const QByteArray& loop)
{
    const QByteArray out = outFile.toUtf8();
    return writeFile(scriptPath,
                     "#!/bin/sh\n" + loop + " > '" + out + ".part' && mv '" + out + ".part' '" +
                         out + "'\n",
                     true);
}

// Reports each argument the script gets.
bool writeArgumentDumper(const QString& scriptPath, const QString& outFile)
{
    return writeReportingScript(scriptPath, outFile,
                                "for a in \"$@\"; do printf '%s\\0' \"$a\"; done");
}

// Reports what each of the script's open descriptors refers to.
bool writeDescriptorLister(const QString& scriptPath, const QString& outFile)
{
    return writeReportingScript(
        scriptPath, outFile,
        "for f in /proc/$$/fd/*; do printf '%s\\0' \"$(readlink \"$f\")\"; done");
}

// A descriptor opened the way careless code opens one: inheritable.
class InheritableDescriptor
{
public:
    explicit InheritableDescriptor(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {}
    ~InheritableDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InheritableDescriptor(const InheritableDescriptor&) = delete;
    InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;

    bool isInheritable() const { return m_fd >= 0 && !(::fcntl(m_fd, F_GETFD) & FD_CLOEXEC); }

private:
    int m_fd;
};

std::optional<QStringList> waitForArguments(const QString& outFile)
{
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(outFile)) {
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(20);
    }
    QFile file(outFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> parts = file.readAll().split('\0');
    parts.removeLast(); // each argument ends with a NUL: the last piece is empty
    QStringList arguments;
    for (const QByteArray& part : parts)
        arguments.append(QString::fromUtf8(part));
    return arguments;
}

struct RealLaunchCase
{
    const char* name;
    bool byName; // found on PATH rather than given as a path
    QString parameters;
    QString value;        // "PWNED" stands for a file the value tries to create
    QStringList expected; // likewise

    friend void PrintTo(const RealLaunchCase& c, std::ostream* out) { *out << c.name; }
};

class RealLaunchTest : public ::testing::TestWithParam<RealLaunchCase>
{
};

// Starts a real program and reads back what it received: the value arrives
// as one argument, exactly, and nothing in it is ever run.
TEST_P(RealLaunchTest, ProgramReceivesExactlyTheSplitArguments)
{
    const RealLaunchCase& c = GetParam();
    TempHome home;
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString outFile = home.path() + QStringLiteral("/args.out");
    const QString pwned = home.path() + QStringLiteral("/pwned");
    ASSERT_TRUE(writeArgumentDumper(bin.filePath(QStringLiteral("nimbrel-dump-args")), outFile));

    const QByteArray path = bin.path().toLocal8Bit() + ':' + qgetenv("PATH");
    const ScopedVariable pathEnv("PATH", path);
    const QString application = c.byName ? QStringLiteral("nimbrel-dump-args")
                                         : bin.filePath(QStringLiteral("nimbrel-dump-args"));
    QString value = c.value;
    value.replace(QStringLiteral("PWNED"), pwned);
    QStringList expected = c.expected;
    expected.replaceInStrings(QStringLiteral("PWNED"), pwned);

    ToolLauncher().launch({QStringLiteral("Dump"), application, c.parameters}, value);

    const std::optional<QStringList> received = waitForArguments(outFile);
    ASSERT_TRUE(received.has_value()) << "the program did not run";
    EXPECT_EQ(*received, expected);
    EXPECT_FALSE(QFile::exists(pwned)) << "text of the value was run";
}

const QString kHostileValue =
    QStringLiteral("a b; touch PWNED $(touch PWNED) `touch PWNED` \"q\" 'r' | x\n-z");

INSTANTIATE_TEST_SUITE_P(
    Table, RealLaunchTest,
    ::testing::Values(
        RealLaunchCase{
            "HostileValueByPath",
            false,
            R"(-n 4 %val "%val" '[%val]' x\ y "")",
            kHostileValue,
            {"-n", "4", kHostileValue, kHostileValue, "[" + kHostileValue + "]", "x y", ""}},
        RealLaunchCase{"HostileValueByName", true, "%val", kHostileValue, {kHostileValue}},
        RealLaunchCase{"EmptyValue", false, R"(-n 4 %val "%val")", "", {"-n", "4", ""}},
        RealLaunchCase{"NoParameters", true, "", "v", {}}),
    CaseName());

// A launched program gets the standard streams, not what Nimbrel holds open.
TEST(ToolLauncherTest, InheritableDescriptorDoesNotReachTheProgram)
{
    TempHome home;
    const QString marker = home.path() + QStringLiteral("/held-open");
    const QString outFile = home.path() + QStringLiteral("/fds.out");
    const QString lister = home.path() + QStringLiteral("/nimbrel-list-fds");
    ASSERT_TRUE(writeFile(marker, "x", false));
    ASSERT_TRUE(writeDescriptorLister(lister, outFile));
    const InheritableDescriptor held(marker);
    ASSERT_TRUE(held.isInheritable());

    ToolLauncher().launch({QStringLiteral("List"), lister, QString()}, QString());

    const std::optional<QStringList> targets = waitForArguments(outFile);
    ASSERT_TRUE(targets.has_value()) << "the program did not run";
    EXPECT_FALSE(targets->isEmpty());
    EXPECT_FALSE(targets->contains(marker)) << "descriptors: " << targets->join(u' ').toStdString();
}

// Nothing is started or opened when the application names nothing that
// exists, and the caller hears why, in a shell's words.
TEST(ToolLauncherTest, MissingApplicationIsReported)
{
    TempHome home;
    ScopedCurrentDir cwd(home.path());
    ASSERT_TRUE(writeFile(home.path() + QStringLiteral("/local-tool"), "#!/bin/sh\n", true));

    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("/nonexistent/nimbrel/tool"), QStringLiteral("No such file or directory")},
        {QStringLiteral("missing/notes.txt"), QStringLiteral("No such file or directory")},
        {QStringLiteral("~/bin/nimbrel-missing"), QStringLiteral("No such file or directory")},
        {QStringLiteral("nimbrel-no-such-program"), QStringLiteral("command not found")},
        // An executable in the current folder, named without a path: a
        // shell would not run it, and it is not a document either.
        {QStringLiteral("local-tool"), QStringLiteral("command not found")},
    };
    for (const auto& [application, reason] : cases) {
        LaunchRecorder recorder;
        const std::optional<ToolLaunchFailure> failure = recorder.launcher().launch(
            {QStringLiteral("x"), QStringLiteral(" ") + application, QStringLiteral("%val")},
            QStringLiteral("v"));
        EXPECT_TRUE(recorder.started.isEmpty()) << application.toStdString();
        EXPECT_TRUE(recorder.opened.isEmpty()) << application.toStdString();
        ASSERT_TRUE(failure.has_value()) << application.toStdString();
        EXPECT_EQ(failure->application, application);
        EXPECT_EQ(failure->reason, reason) << application.toStdString();
    }
}

// An entry without an application does nothing and has nothing to report.
TEST(ToolLauncherTest, EmptyApplicationDoesNothing)
{
    for (const QString& application : {QString(), QStringLiteral("   ")}) {
        LaunchRecorder recorder;
        EXPECT_FALSE(recorder.launcher()
                         .launch({QStringLiteral("x"), application, QStringLiteral("%val")},
                                 QStringLiteral("v"))
                         .has_value());
        EXPECT_TRUE(recorder.started.isEmpty());
        EXPECT_TRUE(recorder.opened.isEmpty());
    }
}

// Files that exist but do not start are reported with what the system said
// when asked to run them.
TEST(ToolLauncherTest, ProgramThatCannotStartIsReported)
{
    TempHome home;
    const QString garbage = home.path() + QStringLiteral("/not-a-program");
    ASSERT_TRUE(writeFile(garbage, QByteArray("\x01\x02\x03 not a program", 17), true));
    const QString folder = home.path() + QStringLiteral("/tool-folder");
    ASSERT_TRUE(QDir().mkpath(folder));

    const std::optional<ToolLaunchFailure> failure =
        ToolLauncher().launch({QStringLiteral("x"), garbage, QString()}, QString());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->application, garbage);
    EXPECT_EQ(failure->reason, QString::fromLocal8Bit(std::strerror(ENOEXEC)));

    const ToolStartResult folderStart = startToolProcess(folder, {});
    EXPECT_FALSE(folderStart.started);
    EXPECT_EQ(folderStart.reason, QString::fromLocal8Bit(std::strerror(EACCES)));
}

// Documents, folders and URLs go to the desktop's handler, never to a
// process, and parameters do not travel with them.
TEST(ToolLauncherTest, NonExecutableGoesToDesktopOpener)
{
    TempHome home;
    ScopedCurrentDir cwd(home.path());
    const QString notes = home.path() + QStringLiteral("/notes.txt");
    ASSERT_TRUE(writeFile(notes, "text\n", false));

    const QList<std::pair<QString, QUrl>> cases = {
        {notes, QUrl::fromLocalFile(notes)},
        {QStringLiteral("notes.txt"), QUrl::fromLocalFile(notes)},
        {home.path(), QUrl::fromLocalFile(home.path())},
        {QStringLiteral("https://example.org/q?host=1"),
         QUrl(QStringLiteral("https://example.org/q?host=1"))},
        {QStringLiteral("mailto:admin@example.org"),
         QUrl(QStringLiteral("mailto:admin@example.org"))},
    };
    for (const auto& [application, url] : cases) {
        LaunchRecorder recorder;
        recorder.launcher().launch({QStringLiteral("x"), application, QStringLiteral("-x %val")},
                                   QStringLiteral("v"));
        EXPECT_TRUE(recorder.started.isEmpty()) << application.toStdString();
        EXPECT_EQ(recorder.opened, QList<QUrl>{url}) << application.toStdString();
    }
}

// Programs are started by their full path, found as a shell finds them.
TEST(ToolLauncherTest, ExecutableGoesToProcessStarter)
{
    TempHome home;
    ScopedCurrentDir cwd(home.path());
    QDir(home.path()).mkpath(QStringLiteral("bin"));
    const QString tool = home.path() + QStringLiteral("/bin/nimbrel-tool");
    ASSERT_TRUE(writeFile(tool, "#!/bin/sh\n", true));
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(sh.isEmpty());

    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("sh"), sh},
        {tool, tool},
        {QStringLiteral("~/bin/nimbrel-tool"), tool},
        {QStringLiteral("bin/nimbrel-tool"), tool},
        {QStringLiteral("./bin/nimbrel-tool"), tool},
        {QStringLiteral("  ") + tool + QStringLiteral(" "), tool},
    };
    for (const auto& [application, program] : cases) {
        LaunchRecorder recorder;
        EXPECT_FALSE(recorder.launcher()
                         .launch({QStringLiteral("x"), application, QStringLiteral("-c '%val'")},
                                 QStringLiteral("a b"))
                         .has_value())
            << application.toStdString();
        EXPECT_TRUE(recorder.opened.isEmpty()) << application.toStdString();
        ASSERT_EQ(recorder.started.size(), 1) << application.toStdString();
        EXPECT_EQ(recorder.started[0].first, program);
        EXPECT_EQ(recorder.started[0].second, (QStringList{"-c", "a b"}));
    }
}

} // namespace
