// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct DataFolderPaths
{
    QString dataFolder;   // <app data>/Caldrimo/Nimbrel
    QString menuConfPath; // <data folder>/MenuConf.ini
    QString historyPath;  // <data folder>/History.ini
};

// Sets up the per-user data folder inside appDataFolder: Caldrimo, and
// Nimbrel inside it, are created where missing. Only when the Nimbrel
// folder is created now (a user's first run) is MenuConf.ini copied into it
// from programDataFolder, if that folder exists. Failures are silent: the
// paths are returned all the same and later reads fall back to defaults.
DataFolderPaths prepareDataFolder(const QString& appDataFolder, const QString& programDataFolder);
