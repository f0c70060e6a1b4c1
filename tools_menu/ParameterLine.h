// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Replaces every "%val" in text by value, every "%urlval" by urlHostForm(value)
// and every "%uncval" by uncHostForm(value): searched left to right, matched
// exactly and case-sensitively, non-overlapping, and the inserted value is
// not searched again. An empty value removes each occurrence; text without
// any of the three comes back unchanged.
QString substituteVal(const QString& text, const QString& value);

// The value as the host of a URL: an IPv6 address (hex digits, colons and
// dots, perhaps a "%" and a zone) in brackets, its zone's "%" written "%25"
// ("[2001:db8::1]", "[fe80::1%254]"); any other value unchanged.
QString urlHostForm(const QString& value);

// The value as the host of a UNC path: an IPv6 address as its name under
// ipv6-literal.net, each ":" a "-" and the zone's "%" an "s"
// ("2001-db8--1.ipv6-literal.net", "fe80--1s4.ipv6-literal.net"); any other
// value unchanged.
QString uncHostForm(const QString& value);

// Turns an entry's parameter line into the argument list of the program it
// starts, by this platform's rules (splitWindowsParameterLine on Windows,
// splitPosixParameterLine elsewhere). The line is split first and "%val" (and
// its forms, see substituteVal) is replaced only afterwards, inside each
// argument, so the value (which may come
// from a name server's answer) can never add, split or remove arguments,
// whatever it holds. An argument written without any quote or escape that
// ends up empty is dropped ("-n 4 %val" with an empty value gives "-n", "4");
// one with any quoted or escaped part stays, even when empty.
QStringList splitParameterLine(const QString& line, const QString& value);

// Splitting as a user knows it from a shell command line, with no expansion
// of any kind ($, `, ~, *, ;, |, < and > are ordinary text):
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
QStringList splitPosixParameterLine(const QString& line, const QString& value);

// Splitting as Windows programs read their command line (CommandLineToArgvW),
// so that paths keep their backslashes:
// - spaces and tabs separate arguments;
// - "..." groups, and pieces written together form one argument; a quote
//   with no partner runs to the end of the line;
// - backslashes are literal except before a quote: 2n of them and a quote
//   give n backslashes and the quote groups, 2n+1 give n and a literal quote;
// - inside quotes, "" gives a literal quote and ends the quoted piece, and
//   three quotes in a row give one literal quote.
QStringList splitWindowsParameterLine(const QString& line, const QString& value);
