// SPDX-License-Identifier: MIT
#include "widgets/LimitedLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Qt names the standard menu's Paste "edit-paste" only from 6.5 on; its text
// ends in the Paste key in every version and language.
bool isPasteAction(const QAction& action)
{
    return action.objectName() == QLatin1String("edit-paste") ||
           action.text().endsWith(
               u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
}

} // namespace

LimitedLineEdit::LimitedLineEdit(QWidget* parent) : QLineEdit(parent)
{}

int LimitedLineEdit::roomLeft() const
{
    // A limit of zero or less means no limit.
    if (m_limit <= 0)
        return std::numeric_limits<int>::max();
    // Selected text does not count, since an insertion replaces it: with limit 10, 8 characters
    // and 3 of them selected, 5 are left.
    const auto kept = text().size() - selectedText().size();
    // Text set by the program may exceed the limit. A negative result would make QString::left()
    // in fitting() return the whole insertion.
    return std::max(0, m_limit - static_cast<int>(kept));
}

QString LimitedLineEdit::fitting(const QString& insertion) const
{
    QString fit = insertion.left(roomLeft());
    if (!m_stopAtWidth)
        return fit;
    // Rebuilds the text as it will be without the selection, with the insertion point where the
    // selection began.
    QString kept = text();
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    kept.remove(at, selectedText().size());
    const int room = visibleTextWidth();
    // The whole resulting text is measured, because kerning keeps the widths of its parts from
    // simply adding up. The insertion loses characters from its end until it fits, down to
    // nothing.
    while (!fit.isEmpty() && fontMetrics().horizontalAdvance(QString(kept).insert(at, fit)) > room)
        fit.chop(1);
    return fit;
}

// The width the line edit draws text in: its contents without the text
// margins, the 2-pixel margin on each side it keeps inside them, and one
// pixel for the cursor.
int LimitedLineEdit::visibleTextWidth() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // The style is asked because its frame takes part of the widget. Contents 100 pixels wide
    // without text margins leave 95 for text.
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins()).width() - 2 * 2 - 1;
}

void LimitedLineEdit::insertLimited(const QString& text)
{
    // QLineEdit::insert() changes a read-only field too, so the check has to be made here.
    if (isReadOnly())
        return;
    QString pasted = text;
    // Only the first line is pasted unless line breaks are kept: "one\r\ntwo" gives "one". The cut
    // comes before fitting(), so dropped lines use up no room.
    const auto lineEnd = pasted.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0 && !m_keepLineBreaks)
        pasted.truncate(lineEnd);
    insert(fitting(pasted));
}

void LimitedLineEdit::showText(const QString& text)
{
    setText(text);
    // setText() leaves the cursor at the end, which would scroll a long text's beginning out of
    // view.
    setCursorPosition(0);
}

void LimitedLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        insertLimited(QGuiApplication::clipboard()->text());
        return;
    }
    const QString typed = event->text();
    // Backspace and similar keys carry control characters or no text; they pass on to QLineEdit
    // even when the field is full.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
        fitting(typed).size() < typed.size()) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LimitedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString fit = fitting(event->commitString());
    if (fit.size() < event->commitString().size()) {
        // The shortened commit goes in a new event that keeps the preedit text, attributes and
        // replacement range, so a composition in progress carries on.
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(fit, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&cut);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void LimitedLineEdit::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasText() && !isReadOnly()) {
        event->acceptProposedAction();
        insertLimited(event->mimeData()->text());
        return;
    }
    QLineEdit::dropEvent(event);
}

// QLineEdit pastes the selection on a middle-button release over it without
// any limit; it comes through the same door as every other paste here.
void LimitedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        if (!isReadOnly()) {
            // Without this the paste would replace the field's own selection, and that is often
            // the very text being pasted.
            deselect();
            insertLimited(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void LimitedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The caller owns the standard menu; exec() below returns once it closes, so it outlives its
    // use.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (isPasteAction(*action)) {
            // Drops QLineEdit's own paste, which would bypass insertLimited() and with it the
            // limits.
            action->disconnect();
            connect(action, &QAction::triggered, this,
                    [this] { insertLimited(QGuiApplication::clipboard()->text()); });
        }
    }
    if (!actions().isEmpty()) {
        menu->addSeparator();
        // The menu only lists these actions; they stay with their owner when it is deleted.
        menu->addActions(actions());
    }
    menu->exec(event->globalPos());
}
