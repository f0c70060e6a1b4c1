// SPDX-License-Identifier: MIT
#include "help/HelpDialog.h"

#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

HelpDialog::HelpDialog(const QString& text, QWidget* parent) : QDialog(parent)
{
    buildDialog(*this, helpDialogTemplate());
    m_text = control<QPlainTextEdit>(*this, IDC_HELP_TEXT);
    m_text->setPlainText(text);
    m_text->setAccessibleName(QStringLiteral("Help"));
    // A caret that the arrows, PageUp/PageDown, Home and End move, so the
    // text can be read line by line, as in a native read-only edit.
    m_text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_text->installEventFilter(this);
    makeResizable();
}

// The template's size grows with the font, past the screen at large sizes:
// the text box follows the window, which the user can make any size.
void HelpDialog::makeResizable()
{
    const QSize templateSize = size();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(m_text);
    setSizeGripEnabled(true);
    resize(templateSize);
}

// Placed once its frame is known: never larger than the screen's free area,
// and wholly on it, title bar included.
void HelpDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QRect area = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    resize(size().boundedTo(area.size() - frame));
    const QSize outer = size() + frame;
    const QPoint topLeft = frameGeometry().topLeft();
    move(std::clamp(topLeft.x(), area.left(), area.right() + 1 - outer.width()),
         std::clamp(topLeft.y(), area.top(), area.bottom() + 1 - outer.height()));
}

// Whatever was selected before, the text gets the focus unselected.
bool HelpDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::FocusIn) {
        QTextCursor cursor = m_text->textCursor();
        cursor.clearSelection();
        m_text->setTextCursor(cursor);
    }
    return QDialog::eventFilter(watched, event);
}

// The window has no push button for Enter to press, and the read-only box
// does not take Enter itself, so Enter accepts here as it does in any dialog
// without a default button.
void HelpDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
