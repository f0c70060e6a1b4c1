#pragma once

class QIcon;
class QPushButton;

// Puts the 16 × 16 images beside the texts of a dialog's OK and Cancel
// buttons, as both Tools-menu dialogs show them.
void SetOkCancelImages(QPushButton* ok, const QIcon& okIcon, QPushButton* cancel,
                       const QIcon& cancelIcon);
