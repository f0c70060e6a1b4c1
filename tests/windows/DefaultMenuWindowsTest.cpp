// SPDX-License-Identifier: MIT
// The Windows package's default Tools menu, read as the popup reads it:
// every entry starts a program (no command interpreter or script) and
// carries the value inside exactly one argument, whatever the value holds.

#include "MenuEntryByCaption.h"
#include "ini/IniFile.h"
#include "tools_menu/MenuConfig.h"
#include "tools_menu/ParameterLine.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>

namespace {

struct ShippedCase
{
    const char* caption;
    const char* application;
    QStringList arguments; // with the value "VALUE"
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

INSTANTIATE_TEST_SUITE_P(
    Entries, DefaultMenuWindows,
    ::testing::Values(
        ShippedCase{"Ping", "ping.exe", {QStringLiteral("-t"), QStringLiteral("VALUE")}},
        ShippedCase{"Trace Route", "tracert.exe", {QStringLiteral("VALUE")}},
        ShippedCase{"Remote Desktop", "mstsc.exe", {QStringLiteral("/v:VALUE")}},
        ShippedCase{"Open in Web Browser", "explorer.exe", {QStringLiteral("http://VALUE/")}},
        ShippedCase{"Browse Shared Folders", "explorer.exe", {QStringLiteral("\\\\VALUE")}}),
    [](const auto& row) {
        std::string name = row.param.caption;
        std::erase(name, ' ');
        return name;
    });

} // namespace
