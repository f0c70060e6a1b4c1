// SPDX-License-Identifier: MIT
// The real nimbrel-lookup at the edges of its process: its standard streams
// closed or failing, input of any size, queries it cannot take whole, a
// helper that cannot start, and its own death. Lookups run in the scripted
// helper, installed beside a copy of the command the way the real helper is.

#include "ScriptedHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>

namespace {

const QString kAnswer = QStringLiteral("a4 192.0.2.1 one.nimbrel.test\n");

// Polls until cond holds; false when timeoutMs passes first.
bool waitFor(const std::function<bool()>& cond, int timeoutMs = 10000)
{
    for (int waited = 0; !cond(); waited += 10) {
        if (waited >= timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Whether the process's main thread sleeps in poll. With standard input a
// regular file, which poll always finds readable, it sleeps there only once
// it has stopped reading.
bool sleepsInPoll(qint64 pid)
{
    // The kernel's function it sleeps in: do_sys_poll,
    // poll_schedule_timeout.constprop.0, ... as the kernel names them.
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}

// A copy of nimbrel-lookup in bin/ of a folder of its own, as installed. With
// a helper, bin/nimbrel-resolver runs the scripted one on this test's
// script; without, the command looks for it in libexec/nimbrel/ and finds
// whatever the test leaves there.
class Installed
{
public:
    explicit Installed(bool withHelper = true)
    {
        QDir(m_root.path()).mkpath(QStringLiteral("bin"));
        QFile::copy(QStringLiteral(NIMBREL_LOOKUP_PROGRAM), command());
        if (!withHelper)
            return;
        QFile wrapper(m_root.filePath(QStringLiteral("bin/nimbrel-resolver")));
        EXPECT_TRUE(wrapper.open(QIODevice::WriteOnly));
        wrapper.write("#!/bin/sh\nexec '" + helper.program().toUtf8() + "' '" +
                      helper.arguments().front().toUtf8() + "' \"$@\"\n");
        wrapper.close();
        wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString command() const { return m_root.filePath(QStringLiteral("bin/nimbrel-lookup")); }
    QString path(const QString& name) const { return m_root.filePath(name); }

    ScriptedHelper helper;

private:
    QTemporaryDir m_root;
};

struct Finished
{
    bool exited = false; // by itself, with a status
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Waits for process to end by itself (killing it after timeoutMs).
Finished finish(QProcess& process, int timeoutMs = 20000)
{
    Finished run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exited = process.exitStatus() == QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Finished runCommand(const Installed& installed, const QStringList& arguments,
                    const QByteArray& input = {})
{
    QProcess process;
    process.start(installed.command(), arguments);
    process.write(input);
    process.closeWriteChannel();
    return finish(process);
}

QString fdTarget(qint64 pid, int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd));
}

// The helper's pid, from the describe file it writes once started.
pid_t describedPid(const QString& file)
{
    if (!waitFor([&] { return QFileInfo::exists(file); }))
        return -1;
    QFile described(file);
    if (!described.open(QIODevice::ReadOnly))
        return -1;
    return described.readLine().trimmed().mid(4).toInt();
}

// Output that fails: a pipe nobody reads any more stops the command at once
// and silently (here its input stays open, so nothing else would end it); any
// other error is named. Both end with status 1.
TEST(CommandOutput, AFailedWriteEndsTheRunWithStatus1)
{
    struct Case
    {
        const char* name;
        bool brokenPipe; // else /dev/full
        QStringList arguments;
        QByteArray err;
    };
    const QByteArray full = "nimbrel-lookup: write error: No space left on device\n";
    const Case cases[] = {
        {"reader gone", true, {QStringLiteral("-")}, {}},
        {"reader gone, JSON", true, {QStringLiteral("--json"), QStringLiteral("-")}, {}},
        {"disk full", false, {QStringLiteral("one.nimbrel.test")}, full},
        {"disk full, version", false, {QStringLiteral("--version")}, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installed installed;
        installed.helper.write(kAnswer);
        int pipeEnds[2] = {-1, -1};
        ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
        ::close(pipeEnds[0]);
        const int brokenPipe = pipeEnds[1];

        QProcess process;
        if (c.brokenPipe)
            process.setChildProcessModifier([brokenPipe] { ::dup2(brokenPipe, STDOUT_FILENO); });
        else
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(installed.command(), c.arguments);
        for (int i = 0; i < 20; ++i)
            process.write(QByteArrayLiteral("one.nimbrel.test\n"));
        const Finished run = finish(process);
        ::close(brokenPipe);
        EXPECT_TRUE(run.exited) << "still running";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

// Standard streams closed at start are /dev/null while the command runs,
// not descriptors it opened itself; with input closed, "-" is an empty list.
// Records written to a closed output are an error, as in coreutils: status 1
// and "write error: Bad file descriptor" (when standard error is open).
TEST(CommandStreams, ClosedStandardStreamsAreOpenedOnDevNull)
{
    const std::vector<std::set<int>> closedSets = {{0}, {1}, {2}, {0, 1, 2}};
    for (const std::set<int>& closed : closedSets) {
        SCOPED_TRACE(testing::PrintToString(closed));
        Installed installed;
        const QString described = installed.helper.path(QStringLiteral("described"));
        installed.helper.write(QStringLiteral("describe ") + described + '\n' +
                               QStringLiteral("hold ") +
                               installed.helper.path(QStringLiteral("go")) + '\n' + kAnswer);
        QProcess process;
        process.setChildProcessModifier([closed] {
            for (const int fd : closed)
                ::close(fd);
        });
        process.start(installed.command(), {QStringLiteral("one.nimbrel.test")});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_GT(describedPid(described), 0);
        for (const int fd : closed)
            EXPECT_EQ(fdTarget(process.processId(), fd), QStringLiteral("/dev/null")) << fd;
        installed.helper.release(QStringLiteral("go"));
        const Finished run = finish(process);
        EXPECT_TRUE(run.exited);
        const bool outputClosed = closed.contains(STDOUT_FILENO);
        EXPECT_EQ(run.status, outputClosed ? 1 : 0);
        if (!closed.contains(STDERR_FILENO)) {
            EXPECT_EQ(run.err,
                      outputClosed
                          ? QByteArray("nimbrel-lookup: write error: Bad file descriptor\n")
                          : QByteArray());
        }
    }

    Installed installed;
    QProcess process;
    process.setChildProcessModifier([] { ::close(STDIN_FILENO); });
    process.start(installed.command(), {QStringLiteral("-")});
    const Finished run = finish(process);
    EXPECT_TRUE(run.exited) << "still waiting for input";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QByteArray());
}

// Killed while a lookup hangs, the command takes its helper with it. This
// process adopts the orphan, so it can tell how the helper ended.
TEST(CommandDeath, TheHelperDiesWithTheCommand)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
    Installed installed;
    const QString described = installed.helper.path(QStringLiteral("described"));
    installed.helper.write(QStringLiteral("describe ") + described + '\n' +
                           QStringLiteral("hold ") + installed.helper.path(QStringLiteral("go")) +
                           '\n');
    QProcess process;
    process.start(installed.command(), {QStringLiteral("one.nimbrel.test")});
    const pid_t helperPid = describedPid(described);
    ASSERT_GT(helperPid, 0);
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();

    int status = 0;
    const bool ended =
        waitFor([&] { return ::waitpid(helperPid, &status, WNOHANG) == helperPid; }, 1000);
    if (!ended) {
        ::kill(helperPid, SIGKILL);
        ::waitpid(helperPid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the helper outlived the command";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

QJsonObject jsonObject(const QByteArray& line)
{
    return QJsonDocument::fromJson(line).object();
}

// A query the resolver would not get whole is refused, not cut or ended
// early; its neighbours still run. Text output shows control characters
// escaped.
TEST(CommandQueries, QueriesThatCannotBeTakenWholeAreRefused)
{
    Installed installed;
    installed.helper.write(kAnswer);
    const QByteArray longest(99, 'a');
    // 100 bytes of UTF-8 but 56 in ASCII form; 87 bytes of UTF-8 but 103 in
    // ASCII form.
    const QString umlauts(50, QChar(0xFC));
    const QString japanese = QStringList(4, u"日本語ドメイン"_qs).join(u'.');
    const QByteArray tooLong(100, 'a');
    const QByteArray input = longest + '\n' + tooLong + '\n' + QByteArray("bad\0name\n", 9) +
                             "tab\tinside\n" + umlauts.toUtf8() + '\n' + japanese.toUtf8() + '\n';

    const Finished json = runCommand(installed, {QStringLiteral("--json")}, input);
    EXPECT_EQ(json.status, 1);
    const QList<QByteArray> lines = json.out.split('\n');
    ASSERT_EQ(lines.size(), 7) << json.out.toStdString();
    const struct
    {
        QString query;
        QString error;
    } expected[] = {
        {QString::fromLatin1(longest), {}},
        {QString::fromLatin1(tooLong), QStringLiteral("longer than 99 bytes")},
        {QString::fromUtf8("bad\0name", 8), QStringLiteral("contains a control character")},
        {QStringLiteral("tab\tinside"), QStringLiteral("contains a control character")},
        {umlauts, {}},
        {japanese, QStringLiteral("longer than 99 bytes")},
    };
    for (int i = 0; i < 6; ++i) {
        const QJsonObject object = jsonObject(lines[i]);
        EXPECT_EQ(object.value(QStringLiteral("query")).toString(), expected[i].query) << i;
        EXPECT_EQ(object.value(QStringLiteral("error")).toString(), expected[i].error) << i;
        EXPECT_EQ(object.value(QStringLiteral("records")).toArray().size(),
                  expected[i].error.isEmpty() ? 1 : 0)
            << i;
    }

    const Finished text = runCommand(installed, {}, QByteArray("bad\0name\n", 9));
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, QByteArray("bad\\x00name\n"));
    EXPECT_EQ(text.err, QByteArray("nimbrel-lookup: bad\\x00name: contains a control character\n"));
}

// Standard input is read only as far as the queries waiting allow: with the
// first lookup held, a large input file is not read to its end. Lines too
// long are skipped with an error, the others answered.
TEST(CommandInput, InputIsReadWithBoundedMemory)
{
    Installed installed;
    const QString described = installed.helper.path(QStringLiteral("described"));
    installed.helper.write(QStringLiteral("describe ") + described + '\n' +
                           QStringLiteral("hold ") + installed.helper.path(QStringLiteral("go")) +
                           '\n' + kAnswer);
    QFile input(installed.path(QStringLiteral("input")));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    for (int i = 0; i < 100000; ++i)
        input.write(QStringLiteral("name%1.nimbrel.test\n").arg(i).toUtf8());
    const qint64 inputSize = input.size();
    input.close();

    QProcess process;
    process.setStandardInputFile(input.fileName());
    process.start(installed.command(), {QStringLiteral("--jobs"), QStringLiteral("1")});
    ASSERT_GT(describedPid(described), 0);
    // Settled: the command waits on the held lookup with what it has read.
    ASSERT_TRUE(waitFor([&] { return sleepsInPoll(process.processId()); }));
    QFile fdInfo(QStringLiteral("/proc/%1/fdinfo/0").arg(process.processId()));
    ASSERT_TRUE(fdInfo.open(QIODevice::ReadOnly));
    const qint64 read = fdInfo.readLine().trimmed().mid(4).trimmed().toLongLong();
    EXPECT_GT(read, 0);
    EXPECT_LT(read, inputSize / 4) << "read " << read << " of " << inputSize;
    process.kill();
    process.waitForFinished();

    installed.helper.write(kAnswer);
    const QByteArray longLine(5000, 'x');
    const Finished run = runCommand(installed, {QStringLiteral("--json")},
                                    "first\n" + longLine + "\nsecond\n" + longLine);
    EXPECT_EQ(run.status, 1);
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_EQ(jsonObject(lines[0]).value(QStringLiteral("query")).toString(), "first");
    EXPECT_EQ(jsonObject(lines[1]).value(QStringLiteral("query")).toString(), "second");
    EXPECT_EQ(run.err, "nimbrel-lookup: standard input line 2: longer than 4096 bytes, skipped\n"
                       "nimbrel-lookup: standard input line 4: longer than 4096 bytes, skipped\n");
}

// A helper that cannot start is named once, and every query fails.
TEST(CommandHelper, AHelperThatCannotStartIsNamedOnce)
{
    struct Case
    {
        const char* name;
        bool present; // there, but not executable
        QString reason;
    };
    const Case cases[] = {
        {"missing", false, QStringLiteral("No such file or directory")},
        {"not executable", true, QStringLiteral("Permission denied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installed installed(false);
        const QString helperPath =
            installed.path(QStringLiteral("libexec/nimbrel/nimbrel-resolver"));
        if (c.present) {
            QDir(installed.path(QString())).mkpath(QStringLiteral("libexec/nimbrel"));
            QFile helper(helperPath);
            ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
            helper.write("#!/bin/sh\n");
        }
        QStringList queries{QStringLiteral("--jobs"), QStringLiteral("2")};
        QByteArray failures;
        for (int i = 0; i < 20; ++i) {
            queries << QStringLiteral("q%1.nimbrel.test").arg(i);
            failures += QStringLiteral("nimbrel-lookup: q%1.nimbrel.test: The lookup failed\n")
                            .arg(i)
                            .toUtf8();
        }
        const Finished run = runCommand(installed, queries);
        EXPECT_EQ(run.status, 1);
        const QByteArray named = QStringLiteral("nimbrel-lookup: cannot start %1: %2\n")
                                     .arg(helperPath, c.reason)
                                     .toUtf8();
        QByteArray rest = run.err;
        EXPECT_EQ(rest.count(named), 1) << run.err.toStdString();
        rest.replace(named, {});
        EXPECT_EQ(rest, failures);
    }
}

} // namespace
