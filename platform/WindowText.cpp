/*
 * Gives widgets of different kinds one text by trying casts in turn and using the first class that
 * matches. Both functions test the classes in the same order, so a text is read from the place it
 * was set; a widget of no listed class uses its window title. A null widget reads as an empty
 * string, and setting its text does nothing.
 */
#include "platform/WindowText.h"

#include "platform/IconButton.h"
#include "platform/LinkControl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const char* const kHiddenText = "nimbrelHiddenText";

} // namespace

QString GetWindowText(const QWidget* widget)
{
    // Must come before QLabel, its base class, whose text() would return the markup with rewritten
    // link targets.
    if (auto* link = qobject_cast<const LinkControl*>(widget))
        return link->Markup();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->toPlainText();
    if (qobject_cast<const IconButton*>(widget))
        return widget->property(kHiddenText).toString();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return widget ? widget->windowTitle() : QString();
}

void SetWindowText(QWidget* widget, const QString& text)
{
    // Before QLabel here too: a plain setText() would skip the rewriting that lets links report
    // their index.
    if (auto* link = qobject_cast<LinkControl*>(widget))
        link->SetMarkup(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setEditText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (qobject_cast<IconButton*>(widget))
        widget->setProperty(kHiddenText, text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (widget)
        widget->setWindowTitle(text);
}
