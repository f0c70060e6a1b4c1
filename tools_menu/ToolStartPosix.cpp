// SPDX-License-Identifier: MIT
#include "os/CloseOnExec.h"
#include "tools_menu/ToolStart.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>

#include <cerrno>
#include <cstring>

// Qt passes the program every descriptor that is not close-on-exec (it has
// no switch for that before 6.6), so they are marked first.
ToolStartResult startToolProcess(const QString& program, const QStringList& arguments)
{
    markCloseOnExecFrom(3); // all but standard input, output and error
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return ToolStartResult::ran();
    // Qt names the failed call before the system's words ("execv: ...").
    QString reason = process.errorString();
    if (const qsizetype colon = reason.indexOf(QLatin1String(": ")); colon >= 0)
        reason.remove(0, colon + 2);
    return ToolStartResult::failed(reason);
}

ToolStartResult openToolUrl(const QUrl& url)
{
    if (QDesktopServices::openUrl(url))
        return ToolStartResult::ran();
    return ToolStartResult::failed(QStringLiteral("no program of the desktop opens it"));
}

bool isToolPath(const QString& application)
{
    return application.contains(u'/');
}

QString expandToolApplication(const QString& application)
{
    if (application.startsWith(QLatin1String("~/")))
        return QDir::homePath() + application.mid(1);
    return application;
}

QString toolNotFoundReason(const QString& application)
{
    if (!isToolPath(application))
        return QStringLiteral("command not found");
    return QString::fromLocal8Bit(std::strerror(ENOENT));
}
