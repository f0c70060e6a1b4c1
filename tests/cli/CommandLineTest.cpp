// SPDX-License-Identifier: MIT
// Reading nimbrel-lookup's arguments: what each accepted command line asks
// for, and which ones are usage errors.

#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr IpVersion kIpv4 = IpVersion::Ipv4;
constexpr IpVersion kIpv6 = IpVersion::Ipv6;

// Rows fill these fields by position, so a new field belongs at the end with a default value, as
// maxRecords has; put anywhere else, it shifts the values in the rows below.
struct AcceptedCase
{
    // Becomes the last part of the generated test's name, so it must be unique in its table and
    // made of letters, digits and underscores only.
    const char* name;
    QStringList arguments;
    IpVersion ipVersion;
    bool json;
    int jobs;
    // Empty when no --timeout is given, written {} in the rows; that is not the same as 0.
    std::optional<int> timeoutMs;
    QStringList queries;
    // False for a single literal query. True for several, and also for "-" on its own, since
    // standard input can hold many queries.
    bool labelled;
    // Rows that leave this out expect the default of 15. The --max 0 row expects 0 itself to be
    // stored, not a large number in its place.
    int maxRecords = 15;
};

class CommandLineAccepts : public ::testing::TestWithParam<AcceptedCase>
{
};

TEST_P(CommandLineAccepts, WhatItAsksFor)
{
    const AcceptedCase& c = GetParam();
    // The list starts with the program name, as argv does; the parser is given that entry along
    // with the arguments.
    const CommandLine line =
        parseCommandLine(QStringList{QStringLiteral("nimbrel-lookup")} + c.arguments);
    // Stops here when the line was not accepted, and shows the parser's own text as the reason,
    // because the options mean nothing then.
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.text.toStdString();
    EXPECT_EQ(line.options.ipVersion, c.ipVersion);
    EXPECT_EQ(line.options.json, c.json);
    EXPECT_EQ(line.options.jobs, c.jobs);
    EXPECT_EQ(line.options.timeoutMs, c.timeoutMs);
    EXPECT_EQ(line.options.queries, c.queries);
    EXPECT_EQ(line.options.labelsQueries(), c.labelled);
    EXPECT_EQ(line.options.maxRecords, c.maxRecords);
}

// --timeout takes seconds and is kept in milliseconds: 0.25 gives 250, while 0.0001 would be a
// tenth of a millisecond and comes out as 1, not 0. The row with 64 jobs is the upper edge, as 65
// is rejected further down. With no query at all the list becomes the single query "-".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineAccepts,
    ::testing::Values(
        AcceptedCase{"OneQueryIpv4ByDefault", {"a.test"}, kIpv4, false, 8, {}, {"a.test"}, false},
        AcceptedCase{"Ipv6", {"-6", "a.test"}, kIpv6, false, 8, {}, {"a.test"}, false},
        AcceptedCase{"ExplicitIpv4", {"-4", "a.test"}, kIpv4, false, 8, {}, {"a.test"}, false},
        AcceptedCase{"NoQueryReadsStandardInput", {}, kIpv4, false, 8, {}, {"-"}, true},
        AcceptedCase{
            "DashAmongQueries", {"a", "-", "b"}, kIpv4, false, 8, {}, {"a", "-", "b"}, true},
        AcceptedCase{
            "SeveralQueriesAreLabelled", {"a", "b"}, kIpv4, false, 8, {}, {"a", "b"}, true},
        AcceptedCase{"AllOptions",
                     {"--json", "--jobs", "3", "--timeout", "0.25", "-6", "-"},
                     kIpv6,
                     true,
                     3,
                     250,
                     {"-"},
                     true},
        AcceptedCase{
            "OptionValueWithEquals", {"--jobs=64", "a"}, kIpv4, false, 64, {}, {"a"}, false},
        AcceptedCase{"TinyTimeoutIsOneMillisecond",
                     {"--timeout", "0.0001", "a"},
                     kIpv4,
                     false,
                     8,
                     1,
                     {"a"},
                     false},
        AcceptedCase{
            "QueryLikeAnOptionAfterDashDash", {"--", "-x"}, kIpv4, false, 8, {}, {"-x"}, false},
        AcceptedCase{"MaxZeroIsAll", {"--max", "0", "a"}, kIpv4, false, 8, {}, {"a"}, false, 0},
        AcceptedCase{"MaxAboveFifteen", {"--max=40", "a"}, kIpv4, false, 8, {}, {"a"}, false, 40}),
    [](const auto& param) { return std::string(param.param.name); });

// No expected options here: each row must end in the same way, as a usage error.
struct RejectedCase
{
    const char* name;
    QStringList arguments;
};

class CommandLineRejects : public ::testing::TestWithParam<RejectedCase>
{
};

TEST_P(CommandLineRejects, WithAShortHelp)
{
    const CommandLine line =
        parseCommandLine(QStringList{QStringLiteral("nimbrel-lookup")} + GetParam().arguments);
    ASSERT_EQ(line.action, CommandLine::Action::UsageError);
    EXPECT_TRUE(line.text.startsWith(QStringLiteral("nimbrel-lookup: ")))
        << line.text.toStdString();
    // The leading newline in the pattern matters: the usage line must come after the line that
    // gives the reason, not open the message.
    EXPECT_TRUE(line.text.contains(QStringLiteral("\nUsage: nimbrel-lookup ")))
        << line.text.toStdString();
}

// Jobs 0 and 65 lie just outside the range 1 to 64. A timeout of 1e9 seconds is 10^12
// milliseconds, far above the 2147483647 an int can hold. "nan" converts to a floating-point value
// without an error, so a successful conversion alone does not make a timeout valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRejects,
    ::testing::Values(RejectedCase{"UnknownOption", {"-x", "a"}},
                      RejectedCase{"BothFamilies", {"-4", "-6", "a"}},
                      RejectedCase{"NoJobs", {"--jobs", "0", "a"}},
                      RejectedCase{"TooManyJobs", {"--jobs", "65", "a"}},
                      RejectedCase{"JobsNotANumber", {"--jobs", "many", "a"}},
                      RejectedCase{"JobsMissingValue", {"--jobs"}},
                      RejectedCase{"ZeroTimeout", {"--timeout", "0", "a"}},
                      RejectedCase{"NegativeTimeout", {"--timeout", "-1", "a"}},
                      RejectedCase{"TimeoutNotANumber", {"--timeout", "nan", "a"}},
                      RejectedCase{"TimeoutBeyondATimer", {"--timeout", "1e9", "a"}},
                      RejectedCase{"NegativeMax", {"--max", "-1", "a"}},
                      RejectedCase{"MaxAboveTheMost", {"--max", "4097", "a"}},
                      RejectedCase{"MaxNotANumber", {"--max", "all", "a"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Windows programs answer "-?" and "/?" with their help; elsewhere "/?" is a
// query like any other and "-?" an unknown option.
#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Carries the expected action because the same arguments can mean help on one platform and a query
// or an error on another.
struct HelpCase
{
    const char* name;
    QStringList arguments;
    CommandLine::Action action;
};

class CommandLineHelp : public ::testing::TestWithParam<HelpCase>
{
};

TEST_P(CommandLineHelp, NamesTheProgramNotItsPath)
{
    // The path has a space, a folder and an .exe ending, and none of them may reach the usage
    // line.
    const CommandLine line = parseCommandLine(
        QStringList{QStringLiteral("C:/Program Files/Nimbrel/nimbrel-lookup.exe")} +
        GetParam().arguments);
    ASSERT_EQ(line.action, GetParam().action) << line.text.toStdString();
    // Rows that expect Run or UsageError are done once the action matches; only help has this
    // text.
    if (line.action == CommandLine::Action::Help) {
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("Usage: nimbrel-lookup [-4|-6] ")))
            << line.text.toStdString();
        EXPECT_FALSE(line.text.contains(QStringLiteral("Program Files")));
        EXPECT_TRUE(line.text.contains(QStringLiteral("--timeout <SECONDS>")));
    }
}

constexpr auto kHelp = CommandLine::Action::Help;
constexpr auto kRun = CommandLine::Action::Run;
constexpr auto kUsageError = CommandLine::Action::UsageError;

// Help wins even with a query beside it, as in "-h a.test". Where kWindows is false, "/?" must run
// as a query and "-?" must be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineHelp,
    ::testing::Values(HelpCase{"LongOption", {"--help"}, kHelp},
                      HelpCase{"ShortOption", {"-h", "a.test"}, kHelp},
                      HelpCase{"Slash", {"/?"}, kWindows ? kHelp : kRun},
                      HelpCase{"SlashAfterAQuery", {"a.test", "/?"}, kWindows ? kHelp : kRun},
                      HelpCase{"DashQuestionMark", {"-?"}, kWindows ? kHelp : kUsageError}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
