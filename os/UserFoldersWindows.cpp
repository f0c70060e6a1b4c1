// SPDX-License-Identifier: MIT
#include "os/UserFolders.h"

#include <QDir>

// Qt takes the profile folder from the system when USERPROFILE is unset.
QString userHomeFolder()
{
    return QDir::homePath();
}
