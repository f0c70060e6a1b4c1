// SPDX-License-Identifier: MIT
#include "os/UserFolders.h"

#include "ScopedVariable.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

TEST(UserFolders, UnsetHomeIsTheAccountsHomeNotTheRoot)
{
    // Declared first, so it is destroyed last, after the overrides below have ended.
    TempHome home;
    const ScopedVariable noHome("HOME", {});
    const ScopedVariable noData("XDG_DATA_HOME", {});
    const ScopedVariable noAppData("APPDATA", {});
    // The expected folder comes from the password database, so the test follows whichever account
    // runs it. That account needs an entry there, because getpwuid returns null without one.
    const QString accountHome = QFile::decodeName(::getpwuid(::getuid())->pw_dir);
    EXPECT_EQ(userHomeFolder(), accountHome);
    EXPECT_EQ(userAppDataFolder(), accountHome + QStringLiteral("/.local/share"));
}

// The XDG rules ignore a relative path, which would depend on the working
// folder.
TEST(UserFolders, RelativeXdgFoldersAreIgnored)
{
    TempHome home;
    const ScopedVariable noAppData("APPDATA", {});
    // Neither value starts with a slash, so both count as relative.
    const ScopedVariable data("XDG_DATA_HOME", "relative/data");
    const ScopedVariable config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(userAppDataFolder(), home.path() + QStringLiteral("/.local/share"));
    EXPECT_EQ(userConfigFolder(), home.path() + QStringLiteral("/.config"));
}

} // namespace
