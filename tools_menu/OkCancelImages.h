// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

class QDialog;

// Puts the 16 × 16 images beside the texts of a dialog's OK and Cancel
// buttons (ids 1 and 2 of its template), as both Tools-menu dialogs show
// them; 16 × 16 at the template's font size, scaled by fontScale with the
// dialog's text (DialogMetrics).
void setOkCancelImages(QDialog& dialog, qreal fontScale);
