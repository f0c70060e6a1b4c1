// SPDX-License-Identifier: MIT
#include "tools_menu/OptionLikeValue.h"

#include "tools_menu/ParameterLine.h"

QString valueStandIn()
{
    return QStringLiteral("\u0001value\u0001");
}

bool valueStandsWhereOptionsGo(const QStringList& arguments, qsizetype from, qsizetype to)
{
    for (qsizetype at = from; at < to; ++at) {
        if (arguments[at] == QLatin1String("--"))
            return false;
        if (arguments[at] == valueStandIn())
            return true;
    }
    return false;
}

bool valueMayBeReadAsOption(const QString& parameters, const QString& value)
{
    if (!value.startsWith(u'-'))
        return false;
    // Both the value and the stand-in are non-empty, so the two splits give
    // the same arguments.
    const QStringList arguments = splitParameterLine(parameters, valueStandIn());
    return valueStandsWhereOptionsGo(arguments, 0, arguments.size());
}
