// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Whether value, put in for "%val" in an entry's parameter line, may reach
// the program as an option rather than as the value the user meant: it
// begins with "-" and makes up a whole argument that no "--" argument comes
// before. The value may come from a name server's answer or a pasted query
// ("-oProxyCommand=..."), so such a launch asks first. A value that only
// forms part of an argument ("http://%val") or stands after "--"
// ("ping -- %val") is no option to a program that follows the usual rules.
bool valueMayBeReadAsOption(const QString& parameters, const QString& value);
