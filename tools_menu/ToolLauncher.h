// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

struct ToolMenuEntry;

// Starts a Tools-menu entry's application with the value of a field. No shell
// is ever involved: the parameter line is split into arguments first and
// "%val" replaced inside each of them (see SplitParameterLine), so the value
// arrives as text inside arguments and can never run anything.
//
// What the application names (blanks around it ignored) decides how it is
// opened:
// - empty (or blanks only): nothing happens;
// - a name without '/' found on PATH, as a shell finds commands: that program
//   is started detached with the argument list;
// - a path (holding '/') to an existing executable file: started the same
//   way; a bare name of an executable that is not on PATH is not run, even if
//   it sits in the current folder, and "~" is not expanded;
// - any other existing file or folder (a document): opened by the desktop's
//   default handler; the parameter line is ignored, as a document takes none;
// - text starting with a URL scheme ("https:", "mailto:", ...): opened by the
//   default handler, again without parameters;
// - anything else (no such program or file): nothing happens.
// The outcome is not reported, matching the popup, which shows no errors.
class ToolLauncher
{
public:
    // Starts program detached with exactly these arguments; true if it ran.
    using ProcessStarter =
        std::function<bool(const QString& program, const QStringList& arguments)>;
    // Hands a URL (a file:// URL for local documents) to the desktop.
    using UrlOpener = std::function<bool(const QUrl& url)>;

    // Starts processes with StartToolProcess and opens with OpenToolUrl (the
    // platform's way, see ToolStart.h).
    ToolLauncher();
    // Replaceable so tests can watch what would be started or opened.
    ToolLauncher(ProcessStarter starter, UrlOpener opener);

    // Opens entry.application as described above with "%val" standing for
    // value. Never throws; failures are ignored.
    void Launch(const ToolMenuEntry& entry, const QString& value) const;

private:
    ProcessStarter m_startProcess;
    UrlOpener m_openUrl;
};
