// SPDX-License-Identifier: MIT
#pragma once

#include "tools_menu/ToolStart.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

struct ToolMenuEntry;

// Why an entry's application did not start: the application as the entry
// names it, and the reason in the platform's words.
struct ToolLaunchFailure
{
    QString application;
    QString reason;
};

// Starts a Tools-menu entry's application with the value of a field. No shell
// is ever involved: the parameter line is split into arguments first and
// "%val" replaced inside each of them (see splitParameterLine), so the value
// arrives as text inside arguments and can never run anything.
//
// What the application names (blanks around it ignored; on Linux a leading
// "~/" is the home folder) decides how it is opened:
// - empty (or blanks only): nothing happens;
// - a name that is not a path (see isToolPath) found on PATH, as a shell
//   finds commands: that program is started detached with the argument list;
// - a path to an existing executable file: started the same way; a bare
//   name of an executable that is not on PATH is not run, even if it sits in
//   the current folder;
// - any other existing file or folder (a document): opened by the desktop's
//   default handler; the parameter line is ignored, as a document takes none;
// - text starting with a URL scheme ("https:", "mailto:", ...): opened by the
//   default handler, again without parameters;
// - anything else (no such program or file): not found.
// A failure is returned with the reason the platform gives, for the caller to
// tell the user.
class ToolLauncher
{
public:
    // Starts program detached with exactly these arguments.
    using ProcessStarter =
        std::function<ToolStartResult(const QString& program, const QStringList& arguments)>;
    // Hands a URL (a file:// URL for local documents) to the desktop.
    using UrlOpener = std::function<ToolStartResult(const QUrl& url)>;

    // Starts processes with startToolProcess and opens with openToolUrl (the
    // platform's way, see ToolStart.h).
    ToolLauncher();
    // Replaceable so tests can watch what would be started or opened.
    ToolLauncher(ProcessStarter starter, UrlOpener opener);

    // Opens entry.application as described above with "%val" standing for
    // value. Nothing, when it started or there was nothing to start; else the
    // application as the entry names it and why it did not start.
    std::optional<ToolLaunchFailure> launch(const ToolMenuEntry& entry, const QString& value) const;

private:
    ToolStartResult start(const QString& program, const ToolMenuEntry& entry,
                          const QString& value) const;

    ProcessStarter m_startProcess;
    UrlOpener m_openUrl;
};
