// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// A Windows program receives one command line and splits it itself; the C
// runtime and CommandLineToArgvW split it by the same rules. These build a
// line that those rules split back into exactly the given arguments.

// argument quoted when it is empty or holds a blank or a quote: backslashes
// are doubled only where they precede a quote or the closing quote, and each
// quote gets a backslash. Anything else (& | < > ^ %) is plain text to those
// rules: only a command interpreter would read it.
QString quoteWindowsArgument(const QString& argument);

// The program's path in quotes (a path cannot hold a quote, and the first
// word is split without backslash escapes), then each argument quoted as
// above, separated by single spaces.
QString windowsCommandLine(const QString& program, const QStringList& arguments);
