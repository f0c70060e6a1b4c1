// SPDX-License-Identifier: MIT
#include "os/CloseOnExec.h"
#include "tools_menu/ToolStart.h"

#include <QDesktopServices>
#include <QProcess>

// Qt passes the program every descriptor that is not close-on-exec (it has
// no switch for that before 6.6), so they are marked first.
bool StartToolProcess(const QString& program, const QStringList& arguments)
{
    MarkCloseOnExecFrom(3); // all but standard input, output and error
    return QProcess::startDetached(program, arguments);
}

bool OpenToolUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
