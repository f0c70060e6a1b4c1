// SPDX-License-Identifier: MIT
#include "main_dialog/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DataFolderPaths prepareDataFolder(const QString& appDataFolder, const QString& programDataFolder)
{
    DataFolderPaths paths;
    const QString makerFolder = appDataFolder + QStringLiteral("/Caldrimo");
    // The XDG data home may not exist yet on a fresh account, so the maker's
    // folder is made with its parents.
    if (!QFileInfo::exists(makerFolder))
        QDir().mkpath(makerFolder);

    paths.dataFolder = makerFolder + QStringLiteral("/Nimbrel");
    paths.menuConfPath = paths.dataFolder + QStringLiteral("/MenuConf.ini");
    paths.historyPath = paths.dataFolder + QStringLiteral("/History.ini");

    if (!QFileInfo::exists(paths.dataFolder) && QDir().mkdir(paths.dataFolder)) {
        if (QFileInfo::exists(programDataFolder))
            QFile::copy(programDataFolder + QStringLiteral("/MenuConf.ini"), paths.menuConfPath);
    }
    return paths;
}
