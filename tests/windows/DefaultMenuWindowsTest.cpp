// SPDX-License-Identifier: MIT
// The Windows package's default Tools menu, read as the popup reads it:
// every entry starts a program (no command interpreter or script) and
// carries the value inside exactly one argument, whatever the value holds;
// an IPv6 address arrives in the form a URL or a UNC path takes.

#include "ArgvEchoFiles.h"
#include "MenuEntryByCaption.h"
#include "ini/IniFile.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/ParameterLine.h"
#include "tools_menu/ToolStartWindows.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

struct ShippedCase
{
    const char* caption;
    const char* application;
    QStringList arguments;     // with the value "VALUE"
    QStringList ipv6Arguments; // with the value "2001:db8:77::31"
};

class DefaultMenuWindows : public ::testing::TestWithParam<ShippedCase>
{
protected:
    static std::optional<ToolMenuEntry> entry(const QString& caption)
    {
        return menuEntryByCaption(QStringLiteral(NIMBREL_WINDOWS_MENU_CONF), caption);
    }
};

TEST_P(DefaultMenuWindows, StartsItsProgramWithTheValueAsOneArgument)
{
    const std::optional<ToolMenuEntry> shipped = entry(QString::fromUtf8(GetParam().caption));
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->application, QString::fromUtf8(GetParam().application));
    EXPECT_EQ(splitParameterLine(shipped->parameters, QStringLiteral("VALUE")),
              GetParam().arguments);

    // A hostile value changes only the argument it sits in.
    const QString hostile = QStringLiteral("a b\" & calc & \" 'c' %PATH%");
    QStringList expected = GetParam().arguments;
    expected.replaceInStrings(QStringLiteral("VALUE"), hostile);
    EXPECT_EQ(splitParameterLine(shipped->parameters, hostile), expected);
}

// The arguments for an IPv6 address, as the program receives them.
TEST_P(DefaultMenuWindows, GivesAnIpv6AddressInItsProgramsForm)
{
    const std::optional<ToolMenuEntry> shipped = entry(QString::fromUtf8(GetParam().caption));
    ASSERT_TRUE(shipped);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("argv"));
    const QStringList arguments =
        splitParameterLine(shipped->parameters, QStringLiteral("2001:db8:77::31"));
    ASSERT_TRUE(
        startDetachedProcess(QStringLiteral(NIMBREL_ARGV_ECHO), QStringList{base} + arguments)
            .started);
    EXPECT_EQ(waitForArguments(base + QStringLiteral(".crt")), GetParam().ipv6Arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DefaultMenuWindows,
    ::testing::Values(ShippedCase{"Ping",
                                  "ping.exe",
                                  {QStringLiteral("-t"), QStringLiteral("VALUE")},
                                  {QStringLiteral("-t"), QStringLiteral("2001:db8:77::31")}},
                      ShippedCase{"Trace Route",
                                  "tracert.exe",
                                  {QStringLiteral("VALUE")},
                                  {QStringLiteral("2001:db8:77::31")}},
                      ShippedCase{"Remote Desktop",
                                  "mstsc.exe",
                                  {QStringLiteral("/v:VALUE")},
                                  {QStringLiteral("/v:2001:db8:77::31")}},
                      ShippedCase{"Open in Web Browser",
                                  "explorer.exe",
                                  {QStringLiteral("http://VALUE/")},
                                  {QStringLiteral("http://[2001:db8:77::31]/")}},
                      ShippedCase{"Browse Shared Folders",
                                  "explorer.exe",
                                  {QStringLiteral("\\\\VALUE")},
                                  {QStringLiteral("\\\\2001-db8-77--31.ipv6-literal.net")}}),
    [](const auto& row) {
        std::string name = row.param.caption;
        std::erase(name, ' ');
        return name;
    });

} // namespace
