// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A stored query as a list shows it: every control character (C0, DEL, C1)
// and every character that steers the direction of text (the bidi marks,
// embeddings, overrides and isolates) written as \uXXXX, so that
// "\u202Egnp.exe" shows as it is stored, not reordered to look like
// "exe.png", and a line break or an escape code shows instead of acting.
// Other text is left as it is.
QString visibleText(const QString& text);
