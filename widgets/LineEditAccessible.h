// SPDX-License-Identifier: MIT
#pragma once

class LimitedLineEdit;
class QAccessibleInterface;

// The accessible interface of the dialogs' line edits: an editable text
// (read-only when the edit is) whose text is one attribute run from its
// first character to its last. Qt 6.4's own reports runs of no length, and a
// screen reader that joins them reads the text without its last character.
QAccessibleInterface* makeLineEditAccessible(LimitedLineEdit* edit);
