// SPDX-License-Identifier: MIT
#include "os/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// An XDG base folder: the variable's value when it is an absolute path,
// else the given folder under the home folder.
QString XdgFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return UserHomeFolder() + QLatin1Char('/') + fallbackUnderHome;
}

} // namespace

QString UserAppDataFolder()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return appData;
    return XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString ProgramDataFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString besideExecutable = programFolder + QStringLiteral("/Data");
    if (QFileInfo(besideExecutable).isDir())
        return besideExecutable;
    return QDir::cleanPath(programFolder + QStringLiteral("/" NIMBREL_DATA_FROM_BIN "/Data"));
}
