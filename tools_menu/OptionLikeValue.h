// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Whether value, put in for "%val" in an entry's parameter line, may reach
// the program as an option rather than as the value the user meant: it
// begins with "-" and makes up a whole argument that no "--" argument comes
// before. The value may come from a name server's answer or a pasted query
// ("-oProxyCommand=..."), so such a launch asks first. A value that only
// forms part of an argument ("http://%val") or stands after "--"
// ("ping -- %val") is no option to a program that follows the usual rules.
bool valueMayBeReadAsOption(const QString& parameters, const QString& value);

// A stand-in for the value that no parameter line holds: split a line with
// it (splitParameterLine) and an argument equal to it is the value alone,
// one containing it holds the value among other text.
QString valueStandIn();

// Whether, among arguments[from, to) of a line split with valueStandIn(),
// the value stands alone before any "--" argument.
bool valueStandsWhereOptionsGo(const QStringList& arguments, qsizetype from, qsizetype to);
