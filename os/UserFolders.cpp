// SPDX-License-Identifier: MIT
#include "os/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// An XDG base folder: the variable's value when it is an absolute path,
// else the given folder under the home folder.
QString xdgFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return userHomeFolder() + QLatin1Char('/') + fallbackUnderHome;
}

} // namespace

QString userAppDataFolder()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return appData;
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString userConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString programDataFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString besideExecutable = programFolder + QStringLiteral("/Data");
    if (QFileInfo(besideExecutable).isDir())
        return besideExecutable;
    return QDir::cleanPath(programFolder + QStringLiteral("/" NIMBREL_DATA_FROM_BIN "/Data"));
}
