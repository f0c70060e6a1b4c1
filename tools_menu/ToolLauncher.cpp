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
bool hasUrlScheme(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace

ToolLauncher::ToolLauncher() : ToolLauncher(startToolProcess, openToolUrl)
{}

ToolLauncher::ToolLauncher(ProcessStarter starter, UrlOpener opener)
    : m_startProcess(std::move(starter)), m_openUrl(std::move(opener))
{}

std::optional<ToolLaunchFailure> ToolLauncher::launch(const ToolMenuEntry& entry,
                                                      const QString& value) const
{
    const QString written = entry.application.trimmed();
    const QString application = expandToolApplication(written);
    if (application.isEmpty())
        return std::nullopt;

    auto outcome = [&](const ToolStartResult& result) -> std::optional<ToolLaunchFailure> {
        if (result.started)
            return std::nullopt;
        return ToolLaunchFailure{written, result.reason};
    };

    // Like a shell: a bare name is only ever looked up on PATH, never in the
    // current folder; a name with a folder separator is a path.
    const bool isPath = isToolPath(application);
    if (!isPath) {
        const QString found = QStandardPaths::findExecutable(application);
        if (!found.isEmpty())
            return outcome(start(found, entry, value));
    }

    const QFileInfo target(application);
    if (target.exists()) {
        if (target.isFile() && target.isExecutable()) {
            // A bare name of a program in the current folder is not run, as
            // a shell would not run it either.
            if (!isPath)
                return outcome(ToolStartResult::failed(toolNotFoundReason(application)));
            return outcome(start(target.absoluteFilePath(), entry, value));
        }
        return outcome(m_openUrl(QUrl::fromLocalFile(target.absoluteFilePath())));
    }

    if (hasUrlScheme(application)) {
        const QUrl url = QUrl::fromUserInput(application);
        if (url.isValid())
            return outcome(m_openUrl(url));
    }
    return outcome(ToolStartResult::failed(toolNotFoundReason(application)));
}

ToolStartResult ToolLauncher::start(const QString& program, const ToolMenuEntry& entry,
                                    const QString& value) const
{
    return m_startProcess(program, splitParameterLine(entry.parameters, value));
}
