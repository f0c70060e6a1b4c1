// SPDX-License-Identifier: MIT
#include "tools_menu/ValuePlacement.h"

#include "tools_menu/OptionLikeValue.h"
#include "tools_menu/ParameterLine.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// How an interpreter is told that the script is on its command line.
enum class ScriptForm {
    // A POSIX shell: an option cluster holding "c" ("-c", "-ec"); the script
    // is the first argument after it that is no option.
    ShellCluster,
    // One of the options listed: the script is the argument after it.
    NextArgument,
    // One of the options listed (case ignored): every argument after it is
    // the command text.
    RestOfLine,
};

struct Interpreter
{
    const char* name; // without folder, ".exe" or version digits
    ScriptForm form;
    QStringList scriptOptions;
};

const Interpreter kInterpreters[] = {
    {"sh", ScriptForm::ShellCluster, {}},
    {"bash", ScriptForm::ShellCluster, {}},
    {"dash", ScriptForm::ShellCluster, {}},
    {"ash", ScriptForm::ShellCluster, {}},
    {"zsh", ScriptForm::ShellCluster, {}},
    {"ksh", ScriptForm::ShellCluster, {}},
    {"mksh", ScriptForm::ShellCluster, {}},
    {"yash", ScriptForm::ShellCluster, {}},
    {"fish", ScriptForm::ShellCluster, {}},
    {"csh", ScriptForm::ShellCluster, {}},
    {"tcsh", ScriptForm::ShellCluster, {}},
    {"python", ScriptForm::NextArgument, {QStringLiteral("-c")}},
    {"perl", ScriptForm::NextArgument, {QStringLiteral("-e"), QStringLiteral("-E")}},
    {"ruby", ScriptForm::NextArgument, {QStringLiteral("-e")}},
    {"node",
     ScriptForm::NextArgument,
     {QStringLiteral("-e"), QStringLiteral("-p"), QStringLiteral("--eval"),
      QStringLiteral("--print")}},
    {"php", ScriptForm::NextArgument, {QStringLiteral("-r")}},
    {"cmd", ScriptForm::RestOfLine, {QStringLiteral("/c"), QStringLiteral("/k")}},
    {"powershell", ScriptForm::RestOfLine, {QStringLiteral("-c"), QStringLiteral("-command")}},
    {"pwsh", ScriptForm::RestOfLine, {QStringLiteral("-c"), QStringLiteral("-command")}},
};

QString withoutFolder(const QString& written)
{
    return written.mid(written.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
}

// "/usr/bin/python3.11" and "C:\Windows\System32\cmd.exe" as "python" and
// "cmd".
QString programName(const QString& written)
{
    QString name = withoutFolder(written).toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    name.remove(QRegularExpression(QStringLiteral("[0-9.]+$")));
    return name;
}

const Interpreter* interpreterNamed(const QString& written)
{
    const QString name = programName(written);
    const auto found = std::ranges::find_if(
        kInterpreters, [&](const Interpreter& known) { return name == QLatin1String(known.name); });
    return found == std::end(kInterpreters) ? nullptr : &*found;
}

bool isOption(const QString& argument)
{
    return argument.startsWith(u'-') || argument.startsWith(u'+');
}

bool isShellScriptCluster(const QString& argument)
{
    return argument.startsWith(u'-') && !argument.startsWith(QLatin1String("--")) &&
           argument.contains(u'c');
}

// The script's arguments in command: [first, last), for the interpreter at
// command[at]; none when it is given no script on its command line.
struct ScriptSpan
{
    qsizetype first = 0;
    qsizetype last = 0;
};

std::optional<ScriptSpan> inlineScript(const Interpreter& interpreter, const QStringList& command,
                                       qsizetype at)
{
    bool scriptFollows = false;
    for (qsizetype i = at + 1; i < command.size(); ++i) {
        const QString& argument = command[i];
        switch (interpreter.form) {
        case ScriptForm::ShellCluster:
            if (!isOption(argument))
                return scriptFollows ? std::optional(ScriptSpan{i, i + 1}) : std::nullopt;
            scriptFollows = scriptFollows || isShellScriptCluster(argument);
            // -o and -O name an option in the next argument.
            if (argument.size() == 2 && (argument[1] == u'o' || argument[1] == u'O'))
                ++i;
            break;
        case ScriptForm::NextArgument:
            if (interpreter.scriptOptions.contains(argument))
                return i + 1 < command.size() ? std::optional(ScriptSpan{i + 1, i + 2})
                                              : std::nullopt;
            if (!isOption(argument))
                return std::nullopt;
            break;
        case ScriptForm::RestOfLine:
            if (interpreter.scriptOptions.contains(argument, Qt::CaseInsensitive))
                return ScriptSpan{i + 1, command.size()};
            break;
        }
    }
    return std::nullopt;
}

} // namespace

ValuePlacement valuePlacement(const QString& application, const QString& parameters)
{
    const QString standIn = valueStandIn();
    const QStringList arguments = splitParameterLine(parameters, standIn);
    const QStringList command = QStringList{application.trimmed()} + arguments;
    ValuePlacement placement;
    // From here on the arguments are a script's text, judged as such, and
    // what it is handed, which its interpreter takes as no option.
    qsizetype scriptFrom = command.size();
    for (qsizetype at = 0; at < command.size(); ++at) {
        const Interpreter* interpreter = interpreterNamed(command[at]);
        if (!interpreter)
            continue;
        if (const auto script = inlineScript(*interpreter, command, at)) {
            const auto holdsValue = [&standIn](const QString& part) {
                return part.contains(standIn);
            };
            if (std::any_of(command.begin() + script->first, command.begin() + script->last,
                            holdsValue))
                placement.scriptRunner = withoutFolder(command[at]);
            scriptFrom = script->first;
        }
        break;
    }
    placement.whereOptionsGo = valueStandsWhereOptionsGo(command, 1, scriptFrom);
    return placement;
}
