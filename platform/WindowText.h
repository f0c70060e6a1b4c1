#pragma once

#include <QString>

class QWidget;

// The one text of a control, whatever its kind: a label's or link's text, an
// edit's or combo box's edit text, a button's caption, a dialog's title.
// Icon buttons keep their text aside, since they never show it.
QString GetWindowText(const QWidget* widget);
void SetWindowText(QWidget* widget, const QString& text);
