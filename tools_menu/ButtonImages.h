// SPDX-License-Identifier: MIT
#pragma once

class QDialog;

// Puts the 16 × 16 images beside the texts of a dialog's OK and Cancel
// buttons (ids 1 and 2 of its template), as both Tools-menu dialogs show
// them.
void SetOkCancelImages(QDialog& dialog);
