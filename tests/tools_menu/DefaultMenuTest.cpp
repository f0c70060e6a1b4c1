// SPDX-License-Identifier: MIT
#include "MenuEntryByCaption.h"
#include "TableTest.h"
#include "TempHome.h"
#include "ini/IniFile.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/ParameterLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

// An entry of the Tools menu a new user gets, read as the popup reads it.
std::optional<ToolMenuEntry> shippedEntry(const QString& caption)
{
    // QStringLiteral accepts just a string literal, so the macro has to expand to a quoted text
    // fixed when the test is built. A caption without an entry comes back as an empty optional,
    // which the test reports by name.
    return menuEntryByCaption(QStringLiteral(NIMBREL_DEFAULT_MENU_CONF), caption);
}

// Stand-ins for the programs the entries start. Each appends one line to
// $NIMBREL_FAKE_LOG: its name and its arguments, separated by 0x1f. The
// terminal runs its "-e" command at once, with no input, so a "read" in it
// returns.
bool installFakes(const QString& bin, const QStringList& tools)
{
    const QByteArray recorder =
        "#!/bin/sh\n"
        "{ printf '%s' \"${0##*/}\"; for a; do printf '\\037%s' \"$a\"; done;"
        " echo; } >> \"$NIMBREL_FAKE_LOG\"\n";
    // "$@" hands the command on word for word. Standard output is left alone, so a text the
    // command prints still reaches the test's QProcess.
    const QByteArray terminal = "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" </dev/null\n";
    if (!QFile::link(QStringLiteral("/bin/sh"), bin + QStringLiteral("/sh")))
        return false;
    QStringList all = tools;
    all << QStringLiteral("x-terminal-emulator");
    for (const QString& tool : all) {
        QFile file(bin + u'/' + tool);
        const QByteArray& text =
            tool == QStringLiteral("x-terminal-emulator") ? terminal : recorder;
        // A short write counts as a failure too, since a cut-off script could still run and log
        // something misleading.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        // Closing flushes the buffered text. It also has to come before the run: Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        // A new file has no execute permission, and both findExecutable and the shell's PATH
        // search need it.
        if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner))
            return false;
    }
    return true;
}

struct DefaultEntryCase
{
    const char* name;
    QString caption;
    QString value;
    QStringList installed;   // stand-in programs on PATH besides sh and the terminal
    QStringList expectedRun; // what the entry finally runs (program, then arguments)
    QString expectedOutput;  // a text the entry must print, or empty

    // GoogleTest finds this through the argument's type and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const DefaultEntryCase& c, std::ostream* out) { *out << c.name; }
};

class DefaultMenuTest : public ::testing::TestWithParam<DefaultEntryCase>
{
};

// Each default entry runs on a plain system with these programs: the value
// reaches the shell as its last argument, whole and outside its script, and
// the tool it finally starts gets it after "--" or behind a URL prefix.
TEST_P(DefaultMenuTest, StartsTheToolWithTheValueGuarded)
{
    const DefaultEntryCase& c = GetParam();
    const std::optional<ToolMenuEntry> entry = shippedEntry(c.caption);
    ASSERT_TRUE(entry.has_value()) << "no entry " << c.caption.toStdString();

    const QStringList arguments = splitParameterLine(entry->parameters, c.value);
    // indexOf gives -1 when there is no "-c", so the sum is 0 and the next check fails. Otherwise
    // it is the index of the script itself.
    const qsizetype script = arguments.indexOf(QStringLiteral("-c")) + 1;
    ASSERT_GT(script, 0) << "not started through sh -c";
    // After "-c", sh takes the script, then $0, then $1. With the script at index 1, the name is
    // at 2 and the value at 3, four arguments in all.
    ASSERT_EQ(arguments.size(), script + 3) << "script, name and value after -c";
    EXPECT_EQ(arguments.last(), c.value);
    EXPECT_FALSE(arguments[script].contains(c.value)) << "the value became part of the script";

    TempHome home;
    const QString bin = home.path() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(installFakes(bin, c.installed));
    // The search is limited to bin, so a program installed on the test machine cannot stand in for
    // a missing fake.
    const QString program = QStandardPaths::findExecutable(entry->application, {bin});
    ASSERT_FALSE(program.isEmpty()) << entry->application.toStdString() << " not on PATH";

    const QString log = home.path() + QStringLiteral("/run.log");
    // This environment starts empty and gets two variables. The test runner's PATH is not
    // inherited, so a tool left out of c.installed is missing for the entry even if the machine
    // has it.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), bin);
    environment.insert(QStringLiteral("NIMBREL_FAKE_LOG"), log);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The log is complete only once the entry has ended, hence the wait before reading it. A
    // program that could not be started fails here as well.
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());

    QFile file(log);
    QStringList run;
    if (file.open(QIODevice::ReadOnly))
        run = QString::fromUtf8(file.readAll()).chopped(1).split(QChar(0x1f));
    EXPECT_EQ(run, c.expectedRun) << "printed: " << output.toStdString();
    if (!c.expectedOutput.isEmpty()) {
        EXPECT_TRUE(output.contains(c.expectedOutput)) << "printed: " << output.toStdString();
    }
}

const QString kIPv4 = QStringLiteral("192.0.2.10");
const QString kIPv6 = QStringLiteral("2001:db8::1");
// Begins like an ssh option and contains a space, so it shows both a missing "--" and a missing
// pair of quotes: unquoted, it would arrive as two arguments.
const QString kDashHost = QStringLiteral("-oProxyCommand=touch x");
// Holds both tracepath and traceroute, so the trace cases using it also show that tracepath is
// preferred.
const QStringList kAllTools = {"ping", "tracepath", "traceroute", "ssh", "xdg-open"};

INSTANTIATE_TEST_SUITE_P(
    Table, DefaultMenuTest,
    ::testing::Values(
        DefaultEntryCase{
            "PingIPv4", "Ping", kIPv4, kAllTools, {"ping", "-c", "4", "--", kIPv4}, ""},
        DefaultEntryCase{
            "PingIPv6", "Ping", kIPv6, kAllTools, {"ping", "-c", "4", "--", kIPv6}, ""},
        DefaultEntryCase{
            "PingDashHost", "Ping", kDashHost, kAllTools, {"ping", "-c", "4", "--", kDashHost}, ""},
        DefaultEntryCase{
            "TraceIPv4", "Trace Route", kIPv4, kAllTools, {"tracepath", "--", kIPv4}, ""},
        DefaultEntryCase{
            "TraceIPv6", "Trace Route", kIPv6, kAllTools, {"tracepath", "--", kIPv6}, ""},
        DefaultEntryCase{"TraceDashHost",
                         "Trace Route",
                         kDashHost,
                         kAllTools,
                         {"tracepath", "--", kDashHost},
                         ""},
        DefaultEntryCase{"TraceFallsBackToTraceroute",
                         "Trace Route",
                         kIPv6,
                         {"traceroute"},
                         {"traceroute", "--", kIPv6},
                         ""},
        DefaultEntryCase{"TraceWithNeither",
                         "Trace Route",
                         kIPv4,
                         {},
                         {},
                         "Neither tracepath nor traceroute is installed."},
        DefaultEntryCase{"SshIPv4", "SSH", kIPv4, kAllTools, {"ssh", "--", kIPv4}, ""},
        DefaultEntryCase{"SshIPv6", "SSH", kIPv6, kAllTools, {"ssh", "--", kIPv6}, ""},
        DefaultEntryCase{"SshDashHost", "SSH", kDashHost, kAllTools, {"ssh", "--", kDashHost}, ""},
        DefaultEntryCase{"WebIPv4",
                         "Open in Web Browser",
                         kIPv4,
                         kAllTools,
                         {"xdg-open", "http://192.0.2.10/"},
                         ""},
        DefaultEntryCase{"WebIPv6",
                         "Open in Web Browser",
                         kIPv6,
                         kAllTools,
                         {"xdg-open", "http://[2001:db8::1]/"},
                         ""},
        DefaultEntryCase{"WebDashHost",
                         "Open in Web Browser",
                         kDashHost,
                         kAllTools,
                         {"xdg-open", "http://" + kDashHost + "/"},
                         ""},
        DefaultEntryCase{"SharesIPv4",
                         "Browse Shared Folders",
                         kIPv4,
                         kAllTools,
                         {"xdg-open", "smb://192.0.2.10/"},
                         ""},
        DefaultEntryCase{"SharesIPv6",
                         "Browse Shared Folders",
                         kIPv6,
                         kAllTools,
                         {"xdg-open", "smb://[2001:db8::1]/"},
                         ""},
        DefaultEntryCase{"SharesDashHost",
                         "Browse Shared Folders",
                         kDashHost,
                         kAllTools,
                         {"xdg-open", "smb://" + kDashHost + "/"},
                         ""}),
    CaseName());

} // namespace
