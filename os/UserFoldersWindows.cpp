// SPDX-License-Identifier: MIT
#include "os/UserFolders.h"

#include <QDir>

// Qt takes the profile folder from the system when USERPROFILE is unset.
QString UserHomeFolder()
{
    return QDir::homePath();
}
