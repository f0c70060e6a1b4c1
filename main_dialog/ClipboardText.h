// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Plain text to and from the system clipboard.

// How lines of text on the clipboard end on this platform. (Qt's Windows
// clipboard would turn a lone LF into CR LF too; it leaves a CR LF as it is.)
#ifdef Q_OS_WIN
inline constexpr QStringView kClipboardLineEnd = u"\r\n";
#else
inline constexpr QStringView kClipboardLineEnd = u"\n";
#endif

// Replaces the clipboard's content with text as plain Unicode text, the one
// format written; an empty text still replaces what was there. False when
// there is no clipboard (no GUI application).
bool putTextOnClipboard(const QString& text);

// The clipboard's text, up to its first NUL. Unicode text is taken first
// ("text/plain;charset=utf-8" or "text/plain"; on X11 the platform fills
// these from UTF8_STRING, and from the Latin-1 STRING only when no UTF-8 form
// is offered). Failing that, 8-bit text offered as "text/plain;charset=<name>"
// is widened with the named character set. Empty when the clipboard holds no
// text (an image only, nothing at all, or a character set that is not known).
std::optional<QString> clipboardText();
