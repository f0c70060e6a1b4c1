// SPDX-License-Identifier: MIT
#pragma once

// Makes the dialogs' own controls known to assistive tools as what they are:
// the spin arrows (UpDownControl) as a spin button with increase and
// decrease actions, a link control (LinkControl) as a link with a press
// action, a group of radio buttons (RadioGroup) as a grouping, a line edit
// (LimitedLineEdit) as editable text read whole (LineEditAccessible). Stock
// Qt widgets keep Qt's own interfaces. Safe to call more than once.
void installAccessibleControls();
