// SPDX-License-Identifier: MIT
#include "tools_menu/ToolLauncher.h"

#include "tools_menu/ParameterLine.h"
#include "tools_menu/ToolMenuEntry.h"
#include "tools_menu/ToolStart.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// A scheme of two or more characters, so that a one-letter drive ("C:") is
// not taken for one.
bool HasUrlScheme(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace

ToolLauncher::ToolLauncher() : ToolLauncher(StartToolProcess, OpenToolUrl)
{}

ToolLauncher::ToolLauncher(ProcessStarter starter, UrlOpener opener)
    : m_startProcess(std::move(starter)), m_openUrl(std::move(opener))
{}

void ToolLauncher::Launch(const ToolMenuEntry& entry, const QString& value) const
{
    const QString application = entry.application.trimmed();
    if (application.isEmpty())
        return;

    // Like a shell: a bare name is only ever looked up on PATH, never in the
    // current folder; a name with a slash is a path.
    if (!application.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(application);
        if (!found.isEmpty()) {
            m_startProcess(found, SplitParameterLine(entry.parameters, value));
            return;
        }
    }

    const QFileInfo target(application);
    if (target.exists()) {
        if (target.isFile() && target.isExecutable()) {
            // A bare name of a program in the current folder is not run, as
            // a shell would not run it either.
            if (application.contains(u'/'))
                m_startProcess(target.absoluteFilePath(),
                               SplitParameterLine(entry.parameters, value));
            return;
        }
        m_openUrl(QUrl::fromLocalFile(target.absoluteFilePath()));
        return;
    }

    if (HasUrlScheme(application)) {
        const QUrl url = QUrl::fromUserInput(application);
        if (url.isValid())
            m_openUrl(url);
    }
}
