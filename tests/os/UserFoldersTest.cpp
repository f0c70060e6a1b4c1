// SPDX-License-Identifier: MIT
#include "os/UserFolders.h"

#include "TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Sets an environment variable for one scope; an empty value unsets it.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(UserFolders, UnsetHomeIsTheAccountsHomeNotTheRoot)
{
    TempHome home;
    const ScopedVariable noHome("HOME", {});
    const ScopedVariable noData("XDG_DATA_HOME", {});
    const ScopedVariable noAppData("APPDATA", {});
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
    const ScopedVariable data("XDG_DATA_HOME", "relative/data");
    const ScopedVariable config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(userAppDataFolder(), home.path() + QStringLiteral("/.local/share"));
    EXPECT_EQ(userConfigFolder(), home.path() + QStringLiteral("/.config"));
}

} // namespace
