// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Replaces every "%val" in text by value: searched left to right, matched
// exactly and case-sensitively, non-overlapping, and the inserted value is
// not searched again. An empty value removes each occurrence; text without
// "%val" comes back unchanged.
QString SubstituteVal(const QString& text, const QString& value);

// Turns an entry's parameter line into the argument list of the program it
// starts. The line is split first and "%val" is replaced only afterwards,
// inside each argument, so the value (which may come from a name server's
// answer) can never add, split or remove arguments, whatever it holds.
//
// Splitting follows the quoting a user knows from a shell command line, with
// no expansion of any kind ($, `, ~, *, ;, |, < and > are ordinary text):
// - blanks (space, tab, line breaks) separate arguments;
// - '...' keeps everything up to the next ' literally;
// - "..." keeps everything literally except that \" \\ \$ \` stand for the
//   second character; any other backslash in it is kept;
// - outside quotes a backslash makes the next character ordinary (an escaped
//   blank joins words); a backslash ending the line is kept as itself;
// - quoted and unquoted pieces written together form one argument;
// - a quote with no partner later on the line is an ordinary character, so
//   an apostrophe never swallows the rest ("Bob's %val -x" stays three
//   arguments).
// Then every "%val" in each argument's text is replaced by SubstituteVal.
// An argument written without any quote or backslash that ends up empty is
// dropped ("-n 4 %val" with an empty value gives "-n", "4"); one with any
// quoted or escaped part stays, even when empty ("" or '%val').
QStringList SplitParameterLine(const QString& line, const QString& value);
