// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The per-user data folder, <app data>/Caldrimo/Nimbrel, with History.ini
// and MenuConf.ini in it. On a user's first run the folder is made and the
// default MenuConf.ini is copied into it from the program's "Data" folder.
class DataFolder
{
public:
    // Names the folder; touches nothing on disk (see prepare()).
    DataFolder(const QString& appDataFolder, QString programDataFolder);

    QString path() const { return m_path; }
    QString menuConfPath() const { return m_path + QStringLiteral("/MenuConf.ini"); }
    QString historyPath() const { return m_path + QStringLiteral("/History.ini"); }

    // Makes the folder, with the folders above it, when it is missing, and
    // copies the default MenuConf.ini into it when the folder is made now, or
    // when the copy of an earlier first run did not finish (a full disk) and
    // the user has no MenuConf.ini yet. A MenuConf.ini the user deleted later
    // is not copied again. Cheap once the folder exists, so it is called
    // again before saves: a folder that could not be made is tried again.
    // The message a user reads when the folder cannot be made ("The data
    // folder PATH could not be made: REASON"), or an empty string. A copy
    // that fails is not told: the Tools menu is empty until a later try
    // succeeds.
    QString prepare();

private:
    void seedMenuConf();

    QString m_path;
    QString m_programDataFolder;
};
