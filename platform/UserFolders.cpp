// SPDX-License-Identifier: MIT
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString UserAppDataFolder()
{
    // An unset variable and an empty one both read as an empty string, so either falls through to
    // the next choice.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return appData;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty())
        return dataHome;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString ProgramDataFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString besideExecutable = programFolder + QStringLiteral("/Data");
    if (QFileInfo(besideExecutable).isDir())
        return besideExecutable;
    // NIMBREL_DATA_FROM_BIN must be a string literal, since it is joined to its neighbours at
    // compile time.
    return QDir::cleanPath(programFolder + QStringLiteral("/" NIMBREL_DATA_FROM_BIN "/Data"));
}
