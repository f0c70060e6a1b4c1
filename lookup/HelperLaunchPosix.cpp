// SPDX-License-Identifier: MIT
#include "lookup/HelperChildSetup.h"
#include "lookup/HelperLaunch.h"

#include <QProcess>

void PrepareHelperLaunch(QProcess& process)
{
    process.setChildProcessModifier(PrepareHelperChild);
}
