// SPDX-License-Identifier: MIT
#include "tools_menu/OptionLikeValue.h"

#include "tools_menu/ParameterLine.h"

#include <QStringList>

bool valueMayBeReadAsOption(const QString& parameters, const QString& value)
{
    if (!value.startsWith(u'-'))
        return false;
    // Split with a stand-in that no line holds, to tell the arguments that
    // are the value alone from those that merely contain it; both are
    // non-empty, so the two splits give the same arguments.
    const QString standIn = QStringLiteral("\u0001value\u0001");
    for (const QString& argument : splitParameterLine(parameters, standIn)) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == standIn)
            return true;
    }
    return false;
}
