// SPDX-License-Identifier: MIT
#include "lookup/HelperChildSetup.h"
#include "lookup/HelperLaunch.h"

#include <QCoreApplication>
#include <QProcess>

void PrepareHelperLaunch(QProcess& process)
{
    process.setChildProcessModifier(
        [launcher = QCoreApplication::applicationPid()] { PrepareHelperChild(launcher); });
}
