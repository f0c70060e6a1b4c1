// SPDX-License-Identifier: MIT
#include "lookup/HelperChildSetup.h"
#include "lookup/HelperLaunch.h"

#include <QCoreApplication>
#include <QProcess>

// Has the child that process forks run prepareHelperChild before exec.
void prepareHelperLaunch(QProcess& process)
{
    // Captured in the parent, since the child would read its own id.
    process.setChildProcessModifier(
        [launcher = QCoreApplication::applicationPid()] { prepareHelperChild(launcher); });
}
