// SPDX-License-Identifier: MIT
#include "tools_menu/ParameterLine.h"

#include "TableTest.h"
#include "tools_menu/OptionLikeValue.h"
#include "tools_menu/ValuePlacement.h"

#include <gtest/gtest.h>

namespace {

// Table-driven checks of how a tool's parameter line and a value become program arguments, and of
// where the value ends up. The tests call pure text functions and compare what they return, so no
// program is started. Each table row is a case struct that GoogleTest hands to the fixture's
// TEST_P through GetParam, and CaseName turns its name field into the test's name. The first
// tables cover plain token replacement, the next ones splitting by POSIX and by Windows quoting
// rules with the same row type. The last two judge a line: whether a given value could be taken
// for an option, and whether the placeholder stands among options or inside a script.
struct SubstituteCase
{
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores
    // here, and no duplicates within one table.
    const char* name;
    QString text;
    QString value;
    QString expected;

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it,
    // failure messages and test listings would show the struct's raw bytes.
    friend void PrintTo(const SubstituteCase& c, std::ostream* out) { *out << c.name; }
};

class SubstituteValTest : public ::testing::TestWithParam<SubstituteCase>
{
};

TEST_P(SubstituteValTest, ReplacesEveryExactToken)
{
    const SubstituteCase& c = GetParam();
    EXPECT_EQ(substituteVal(c.text, c.value), c.expected);
}

// Matching is one pass from left to right over the original text, and inserted text is not scanned
// again. In "%%valval" the first percent sign starts no token, the match begins at the second, and
// the trailing "val" stays, giving "%xval". "%va%val" with "l" yields "%val", which is left alone.
// The URL form puts brackets around an IPv6 address and writes the zone's "%" as "%25", so
// "fe80::1%4" becomes "[fe80::1%254]". The UNC form turns colons into dashes and the zone's "%"
// into "s". Names and IPv4 addresses pass through both forms unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, SubstituteValTest,
    ::testing::Values(
        SubstituteCase{"HostValue", "-n 4 %val", "server1", "-n 4 server1"},
        SubstituteCase{"InputValue", "-n 4 %val", "10.0.0.1", "-n 4 10.0.0.1"},
        SubstituteCase{"Twice", "%val %val", "h", "h h"},
        SubstituteCase{"UpperCaseUntouched", "%VAL", "h", "%VAL"},
        SubstituteCase{"TokenInsideLongerWord", "%value", "h", "hue"},
        SubstituteCase{"EmptyValueRemoves", "-n 4 %val%val", "", "-n 4 "},
        SubstituteCase{"NoToken", "--help", "h", "--help"},
        SubstituteCase{"LeftToRightNonOverlapping", "%%valval", "x", "%xval"},
        SubstituteCase{"ValueHoldingTokenNotSearchedAgain", "%val", "%val!", "%val!"},
        SubstituteCase{"ValueCompletingTokenNotSearchedAgain", "%va%val", "l", "%val"},
        SubstituteCase{"UrlFormBracketsIpv6", "http://%urlval/", "2001:db8:77::31",
                       "http://[2001:db8:77::31]/"},
        SubstituteCase{"UrlFormEncodesTheZone", "http://%urlval/", "fe80::1%4",
                       "http://[fe80::1%254]/"},
        SubstituteCase{"UrlFormOfIpv4MappedAddress", "%urlval", "::ffff:192.0.2.1",
                       "[::ffff:192.0.2.1]"},
        SubstituteCase{"UncFormOfIpv6", "\\\\%uncval\\c$", "2001:DB8:77::31",
                       "\\\\2001-DB8-77--31.ipv6-literal.net\\c$"},
        SubstituteCase{"UncFormOfTheZone", "%uncval", "fe80::1%eth0",
                       "fe80--1seth0.ipv6-literal.net"},
        SubstituteCase{"FormsOfIpv4AreTheValue", "%urlval %uncval", "192.0.2.1",
                       "192.0.2.1 192.0.2.1"},
        SubstituteCase{"FormsOfANameAreTheName", "%urlval %uncval", "host.test",
                       "host.test host.test"},
        SubstituteCase{"ColonInANameIsNoAddress", "%urlval", "a:b.test", "a:b.test"},
        SubstituteCase{"AllThreeTogether", "%val|%urlval|%uncval", "::1",
                       "::1|[::1]|--1.ipv6-literal.net"},
        SubstituteCase{"FormsOfEmptyValueRemove", "x%urlval%uncval", "", "x"},
        SubstituteCase{"FormTokensAreCaseSensitive", "%URLVAL %UncVal", "::1", "%URLVAL %UncVal"}),
    CaseName());

// Serves both the POSIX and the Windows fixture, so a row does not say which rules it follows; the
// suite it is instantiated for decides that.
struct SplitCase
{
    const char* name;
    QString line;
    QString value;
    // An empty list means no arguments at all, while a list holding one empty string means a
    // single empty argument. The tables depend on that difference.
    QStringList expected;

    friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

// Several tables below are bound to this one fixture, so their prefixes (HostileValues,
// EmptyArguments and so on) must differ from one another. Row names need to be unique only within
// their own table.
class SplitParameterLineTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitParameterLineTest, GivesExactlyTheseArguments)
{
    const SplitCase& c = GetParam();
    // PrintTo shows just the row's name, so the line and the value are streamed in to make a
    // failure readable without looking up the table.
    EXPECT_EQ(splitPosixParameterLine(c.line, c.value), c.expected)
        << "line: " << c.line.toStdString() << "\nvalue: " << c.value.toStdString();
}

// The value must always land inside the argument that held "%val", whole.
INSTANTIATE_TEST_SUITE_P(
    HostileValues, SplitParameterLineTest,
    ::testing::Values(SplitCase{"Spaces", "-n 4 %val", "a b  c", {"-n", "4", "a b  c"}},
                      SplitCase{"Quotes", "%val", R"(a "b" 'c' \d)", {R"(a "b" 'c' \d)"}},
                      SplitCase{"Semicolon", "%val", "x; rm -rf ~", {"x; rm -rf ~"}},
                      SplitCase{"CommandSubstitution", "%val", "$(id)", {"$(id)"}},
                      SplitCase{"Backticks", "%val", "`id`", {"`id`"}},
                      SplitCase{"LeadingDash", "-- %val", "-rf", {"--", "-rf"}},
                      SplitCase{"Newline", "%val end", "a\nb", {"a\nb", "end"}},
                      SplitCase{"InsideDoubleQuotes", R"("%val")", R"(" a "$b)", {R"(" a "$b)"}},
                      SplitCase{"InsideSingleQuotes", "'%val'", "' ; '", {"' ; '"}},
                      SplitCase{"JoinedToText", "--host=%val:80", "a b", {"--host=a b:80"}}),
    CaseName());

// Quotes decide whether an argument that ends up empty survives. A bare "%val" with an empty value
// vanishes, and so does "%val%val", but "%val''" stays as one empty argument because the pair of
// quotes marks it as intended. Text around the token also keeps the argument: "pre%valpost"
// becomes "prepost".
INSTANTIATE_TEST_SUITE_P(
    EmptyArguments, SplitParameterLineTest,
    ::testing::Values(SplitCase{"UnquotedEmptyDropped", "-n 4 %val", "", {"-n", "4"}},
                      SplitCase{"UnquotedTwiceEmptyDropped", "%val%val x", "", {"x"}},
                      SplitCase{"UnquotedWithTextKept", "pre%valpost", "", {"prepost"}},
                      SplitCase{"DoubleQuotedKept", R"(-n 4 "%val")", "", {"-n", "4", ""}},
                      SplitCase{"SingleQuotedKept", "'%val' x", "", {"", "x"}},
                      SplitCase{"PartlyQuotedKept", "%val''", "", {""}},
                      SplitCase{"EmptyQuotesAlwaysKept", R"("" '')", "v", {"", ""}},
                      SplitCase{"EmptyLine", "", "v", {}},
                      SplitCase{"BlanksOnly", " \t\n ", "v", {}}),
    CaseName());

// Inside double quotes a backslash disappears only before a double quote, a backslash, a dollar
// sign or a backtick; before "n" it stays, so that row ends in a literal backslash and "n6", not a
// line break. Outside quotes a line break separates arguments just as a blank does. Adjacent
// pieces form one argument: x, 'y', "z" and an escaped blank followed by w give "xyz w".
INSTANTIATE_TEST_SUITE_P(
    Quoting, SplitParameterLineTest,
    ::testing::Values(
        SplitCase{"BlanksSeparate", " a   b\tc\nd ", "", {"a", "b", "c", "d"}},
        SplitCase{"QuotesGroup", R"('a b' "c d" e\ f)", "", {"a b", "c d", "e f"}},
        SplitCase{"PiecesJoin", R"(x'y'"z"\ w)", "", {"xyz w"}},
        SplitCase{"DoubleQuoteEscapes", R"("1\"2\\3\$4\`5\n6")", "", {R"(1"2\3$4`5\n6)"}},
        SplitCase{"SingleQuotesLiteral", R"('a\b "c"')", "", {R"(a\b "c")"}},
        SplitCase{"ApostropheInDoubleQuotes", R"("it's")", "", {"it's"}},
        SplitCase{"BackslashEscapesQuote", R"(\"a b\')", "", {"\"a", "b'"}},
        SplitCase{"TrailingBackslashKept", R"(a\)", "", {R"(a\)"}},
        SplitCase{"NoExpansion", R"($HOME ~ * a;b|c>d)", "", {"$HOME", "~", "*", "a;b|c>d"}},
        // Replacement sees the argument after its quotes are removed.
        SplitCase{"TokenAcrossQuotes", "%v'al'", "X", {"X"}},
        SplitCase{"UpperCaseToken", "%VAL", "X", {"%VAL"}}),
    CaseName());

// A quote without a partner is an ordinary character: it never runs on to
// the end of the line and swallows the arguments after it.
INSTANTIATE_TEST_SUITE_P(
    UnmatchedQuotes, SplitParameterLineTest,
    ::testing::Values(
        SplitCase{"Apostrophe", "--title=Bob's %val -x", "v", {"--title=Bob's", "v", "-x"}},
        SplitCase{"DoubleQuote", R"(say "hi %val -x)", "v", {"say", "\"hi", "v", "-x"}},
        SplitCase{"AfterClosedPair", "'a b' c' %val", "v", {"a b", "c'", "v"}},
        SplitCase{"EscapedQuoteDoesNotClose", R"("a\" %val)", "v", {"\"a\"", "v"}},
        SplitCase{"LoneQuoteStaysAnArgument", "' %val", "", {"'"}},
        SplitCase{"BackslashEndsLineInsideQuote", R"(%val "a\)", "v", {"v", R"("a\)"}}),
    CaseName());

// Needs to be a fixture of its own although the row type is shared: a TEST_P runs for every table
// of its suite, so a common fixture would put the POSIX rows through the Windows splitter and the
// other way round.
class SplitWindowsParameterLineTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitWindowsParameterLineTest, GivesExactlyTheseArguments)
{
    const SplitCase& c = GetParam();
    // Called with no platform check around it, so the Windows rules are tested on other systems
    // too.
    EXPECT_EQ(splitWindowsParameterLine(c.line, c.value), c.expected)
        << "line: " << c.line.toStdString() << "\nvalue: " << c.value.toStdString();
}

// Paths keep their backslashes; only a backslash run before a quote is read.
INSTANTIATE_TEST_SUITE_P(
    Paths, SplitWindowsParameterLineTest,
    ::testing::Values(
        SplitCase{"LogFileAndShare",
                  R"(/log C:\Temp\out.txt \\%val\c$ %val)",
                  "host1",
                  {"/log", R"(C:\Temp\out.txt)", R"(\\host1\c$)", "host1"}},
        SplitCase{"QuotedPathWithBlank",
                  R"("C:\Program Files\x y\a.txt" -v)",
                  "",
                  {R"(C:\Program Files\x y\a.txt)", "-v"}},
        SplitCase{"QuotedUncWithValue", R"("\\%val\share name")", "srv", {R"(\\srv\share name)"}},
        SplitCase{
            "TrailingBackslashBeforeClosingQuote", R"("C:\dir\\" x)", "", {R"(C:\dir\)", "x"}},
        SplitCase{"OddBackslashesEscapeQuote", R"(a\\\"b)", "", {R"(a\"b)"}},
        SplitCase{"EvenBackslashesThenQuoteGroups", R"(a\\"b c")", "", {R"(a\b c)"}},
        SplitCase{"TrailingBackslashes", R"(C:\ x\\)", "", {R"(C:\)", R"(x\\)"}}),
    CaseName());

// A doubled quote inside a quoted part yields one quote character and ends that part. In """a"""
// the first quote opens, the next two give a quote and close, "a" is plain text, and the last
// three repeat the pattern, so the result is "a" with its quotes. In "a""b c" the part is closed
// before b, so the blank splits and c stands alone. Unlike under the POSIX rules, line breaks and
// apostrophes are plain text and an unmatched quote groups everything to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Quoting, SplitWindowsParameterLineTest,
    ::testing::Values(
        SplitCase{"BlanksSeparate", " a   b\tc ", "", {"a", "b", "c"}},
        SplitCase{"LineBreakIsText", "a\nb", "", {"a\nb"}},
        SplitCase{"ApostrophesAreText", "'a b'", "", {"'a", "b'"}},
        SplitCase{"PiecesJoin", R"(x"y z"w)", "", {"xy zw"}},
        SplitCase{"UnmatchedQuoteRunsToEnd", R"(a "b %val c)", "v", {"a", "b v c"}},
        SplitCase{"DoubledQuoteInsideGivesQuoteAndCloses", R"("a""b c")", "", {"a\"b", "c"}},
        SplitCase{"TripleQuoteGivesQuote", R"("""a""")", "", {"\"a\""}},
        SplitCase{"EmptyQuotesKept", R"("" %val)", "", {""}},
        SplitCase{"UnquotedEmptyDropped", "-n 4 %val", "", {"-n", "4"}},
        SplitCase{"ValueWithQuotesStaysWhole",
                  R"(-x "%val")",
                  R"(a" & calc & "b)",
                  {"-x", R"(a" & calc & "b)"}},
        SplitCase{"NoExpansion", "%PATH% ^& | <>", "", {"%PATH%", "^&", "|", "<>"}}),
    CaseName());

struct OptionLikeCase
{
    const char* name;
    QString parameters;
    QString value;
    // Expected to be true only if the value fills a whole argument, starts with a dash and has no
    // "--" argument in front of it.
    bool mayBeOption;

    friend void PrintTo(const OptionLikeCase& c, std::ostream* out) { *out << c.name; }
};

class OptionLikeValueTest : public ::testing::TestWithParam<OptionLikeCase>
{
};

TEST_P(OptionLikeValueTest, FlagsAWholeArgumentStartingWithADashBeforeAnyDoubleDash)
{
    const OptionLikeCase& c = GetParam();
    EXPECT_EQ(valueMayBeReadAsOption(c.parameters, c.value), c.mayBeOption);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionLikeValueTest,
    ::testing::Values(OptionLikeCase{"AloneIsAnOption", "%val", "-oProxyCommand=x", true},
                      OptionLikeCase{"AfterOptions", "-c 4 %val", "-x", true},
                      OptionLikeCase{"QuotedStillWhole", "-c 4 \"%val\"", "-x", true},
                      OptionLikeCase{"AfterDoubleDash", "-c 4 -- %val", "-x", false},
                      OptionLikeCase{"DoubleDashAfterIt", "%val --", "-x", true},
                      OptionLikeCase{"PartOfAnArgument", "http://%val/", "-x", false},
                      OptionLikeCase{"NoDash", "%val", "x-y", false},
                      OptionLikeCase{"NoValueInTheLine", "-c 4", "-x", false}),
    CaseName());

// Has no value field, unlike OptionLikeCase: placement is judged from the application and the
// parameter line alone, before any value is known.
struct PlacementCase
{
    const char* name;
    QString application;
    QString parameters;
    // True when a placeholder is a whole argument that the program may read as an option. No row
    // expects this together with a script runner: in ScriptAndAloneAfterIt the value also stands
    // alone after the script, yet only the script is reported.
    bool whereOptionsGo;
    // File name of the interpreter whose inline script holds the placeholder, without its folder
    // but with any version or extension: "/usr/bin/python3.11" gives "python3.11". Empty means
    // that no such script was found.
    QString scriptRunner;

    friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
};

class ValuePlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(ValuePlacementTest, FindsTheValueWhereOptionsGoOrInAScript)
{
    const PlacementCase& c = GetParam();
    const ValuePlacement placement = valuePlacement(c.application, c.parameters);
    EXPECT_EQ(placement.whereOptionsGo, c.whereOptionsGo);
    EXPECT_EQ(placement.scriptRunner, c.scriptRunner);
    // Worked out from the two expected columns, so a row cannot contradict itself and isSafe() is
    // held to agree with both findings in every row.
    EXPECT_EQ(placement.isSafe(), !c.whereOptionsGo && c.scriptRunner.isEmpty());
}

// To find the script, the search must get past what stands before it: the argument of "-o" in "-o
// pipefail -c", an assignment such as "LANG=C" after env, a terminal's "-e", or other letters in a
// cluster like "-ec". The %urlval and %uncval forms count as the value too. For cmd.exe and pwsh
// the unquoted words after "/C" or "-Command" belong to the command, so a lone %val there is
// reported as script text and not as an option position. A value passed after an inline script is
// neither, because the script reads it as "$1" or sys.argv.
INSTANTIATE_TEST_SUITE_P(
    Table, ValuePlacementTest,
    ::testing::Values(
        PlacementCase{"AloneForSsh", "ssh", "%val", true, ""},
        PlacementCase{"AfterOptions", "ping", "-c 4 %val", true, ""},
        PlacementCase{"QuotedStillAlone", "ping", "-c 4 \"%uncval\"", true, ""},
        PlacementCase{"DoubleDashAfterIt", "ssh", "%val --", true, ""},
        PlacementCase{"AfterDoubleDash", "ping", "-c 4 -- %val", false, ""},
        PlacementCase{"BehindAPrefix", "xdg-open", "http://%urlval/", false, ""},
        PlacementCase{"NoValue", "sh", "-c 'ping -c 4 localhost'", false, ""},
        PlacementCase{"SshIsNoShell", "ssh", "-p 22 %val", true, ""},
        // The safe forms the default entries use: the value after the script.
        PlacementCase{"ShellScriptReadsItsArgument", "sh",
                      "-c 'exec xdg-open \"http://$1/\"' web %val", false, ""},
        PlacementCase{"TerminalRunsAShellThatReadsItsArgument", "x-terminal-emulator",
                      "-e sh -c 'ping -c 4 -- \"$1\"; read -r _' ping %val", false, ""},
        PlacementCase{"PythonReadsArgv", "python3", "-c 'import sys; print(sys.argv[1])' %val",
                      false, ""},
        PlacementCase{"InShScript", "sh", "-c \"ping -- %val\"", false, "sh"},
        PlacementCase{"InOptionClusterScript", "/bin/bash", "-ec \"ping -- %val\"", false, "bash"},
        PlacementCase{"ShellOptionArgumentSkipped", "bash", "-o pipefail -c \"x %val\"", false,
                      "bash"},
        PlacementCase{"TerminalRunsAScriptWithIt", "x-terminal-emulator",
                      "-e bash -c \"ssh %val; read -r _\"", false, "bash"},
        PlacementCase{"EnvRunsAShell", "env", "LANG=C dash -c \"host %val\"", false, "dash"},
        PlacementCase{"ScriptAndAloneAfterIt", "sh", "-c \"ping %val\" ping %val", false, "sh"},
        PlacementCase{"VersionedPython", "/usr/bin/python3.11",
                      "-c \"import os; os.system('ping %val')\"", false, "python3.11"},
        PlacementCase{"PerlOneLiner", "perl", "-e \"print '%val'\"", false, "perl"},
        PlacementCase{"CmdCommandLine", "C:\\Windows\\System32\\cmd.exe", "/C ping %val", false,
                      "cmd.exe"},
        PlacementCase{"PowerShellCommand", "pwsh", "-NoProfile -Command Test-Connection %val",
                      false, "pwsh"},
        // A script given as a file holds no value; what follows it is its
        // argument, where it may read options.
        PlacementCase{"ShellScriptFile", "sh", "/opt/probe.sh %val", true, ""}),
    CaseName());

#ifndef Q_OS_WIN
// Single quotes group a script only where the line is split as a shell
// splits it; a Windows command line keeps them as text.
INSTANTIATE_TEST_SUITE_P(
    SingleQuoted, ValuePlacementTest,
    ::testing::Values(PlacementCase{"InShScript", "sh", "-c 'ping -- %val'", false, "sh"},
                      PlacementCase{"TerminalRunsAScriptWithIt", "x-terminal-emulator",
                                    "-e bash -c 'ssh %val; read -r _'", false, "bash"}),
    CaseName());
#endif

} // namespace
