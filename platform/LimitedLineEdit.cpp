/*
 * Holds typed, pasted, dropped and input-method text to the length limit by overriding the
 * handlers that receive it. Pasted and dropped text goes through InsertLimited(), which cuts it to
 * roomLeft(); a typed key that does not fit is refused with a beep, and committed input-method
 * text is cut. Text set by the program passes none of these, so it may already exceed the limit.
 */
#include "platform/LimitedLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <memory>

LimitedLineEdit::LimitedLineEdit(QWidget* parent) : QLineEdit(parent)
{}

int LimitedLineEdit::roomLeft() const
{
    if (m_limit <= 0)
        return std::numeric_limits<int>::max();
    // The selection is about to be replaced, so it counts as free: with a limit of 10, 8
    // characters of which 3 are selected leave 10 - 5 = 5.
    const auto kept = text().size() - selectedText().size();
    // Without the floor at 0, an overlong text would give a negative count, for which
    // QString::left() returns the whole string.
    return std::max(0, m_limit - static_cast<int>(kept));
}

void LimitedLineEdit::InsertLimited(const QString& text)
{
    if (isReadOnly())
        return;
    QString single = text;
    // A single-line field takes the first line of a pasted text.
    const auto lineEnd = single.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0)
        single.truncate(lineEnd);
    insert(single.left(roomLeft()));
}

void LimitedLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        InsertLimited(QGuiApplication::clipboard()->text());
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    // Key combinations with Ctrl or Meta may carry text too, so they go on to QLineEdit even when
    // the field is full.
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
        typed.size() > roomLeft()) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LimitedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().size() > roomLeft()) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(roomLeft()), event->replacementStart(),
                            event->replacementLength());
        QLineEdit::inputMethodEvent(&cut);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void LimitedLineEdit::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasText() && !isReadOnly()) {
        event->acceptProposedAction();
        InsertLimited(event->mimeData()->text());
        return;
    }
    QLineEdit::dropEvent(event);
}

void LimitedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Removes the action's own paste connection; otherwise both would run and the uncut
            // text would be inserted as well.
            action->disconnect();
            connect(action, &QAction::triggered, this,
                    [this] { InsertLimited(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->exec(event->globalPos());
}
