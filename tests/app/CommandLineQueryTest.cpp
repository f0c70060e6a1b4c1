// SPDX-License-Identifier: MIT
#include "app/CommandLineQuery.h"

#include "app/ProgramArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct QueryCase
{
    const char* name;
    std::vector<std::string> arguments; // after the program's name
    const char* query;
};

class CommandLineQueryTest : public ::testing::TestWithParam<QueryCase>
{
};

// The whole command line is the query; Qt sees only the program's name, so
// its options stay in the query instead of changing the window.
TEST_P(CommandLineQueryTest, IsTheQueryAndQtGetsOnlyTheProgramName)
{
    std::vector<std::string> storage = {"nimbrel"};
    storage.insert(storage.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QStringList arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments << QString::fromStdString(argument);
    CommandLineQuery commandLine(static_cast<int>(storage.size()), argv.data(), arguments);
    EXPECT_EQ(commandLine.query().toStdString(), GetParam().query);
    EXPECT_EQ(commandLine.qtArgc(), 1);
    EXPECT_STREQ(commandLine.qtArgv()[0], "nimbrel");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineQuery, CommandLineQueryTest,
    ::testing::Values(
        QueryCase{"none", {}, ""}, QueryCase{"one_word", {"fileserver"}, "fileserver"},
        QueryCase{"split_by_the_shell", {"\"two", "words\""}, "\"two words\""},
        QueryCase{
            "qt_options", {"-reverse", "-style", "fusion", "host"}, "-reverse -style fusion host"},
        QueryCase{"platform_option", {"-platform", "nosuchplugin"}, "-platform nosuchplugin"},
        QueryCase{"utf8",
                  {"b\xc3\xbc"
                   "cher.example"},
                  "b\xc3\xbc"
                  "cher.example"}),
    [](const auto& row) { return std::string(row.param.name); });

#ifndef Q_OS_WIN
// POSIX hands a program its arguments split, in the locale's encoding
// (UTF-8 here); Windows' own are tested by the packaged window under Wine.
TEST(ProgramArgumentsTest, ArgumentsAfterTheNameDecoded)
{
    std::string name = "nimbrel",
                first = "b\xc3\xbc"
                        "cher.example",
                second = "two words";
    char* argv[] = {name.data(), first.data(), second.data(), nullptr};
    EXPECT_EQ(programArguments(3, argv),
              (QStringList{QStringLiteral("b\u00fccher.example"), QStringLiteral("two words")}));
}
#endif

} // namespace
