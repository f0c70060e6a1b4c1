// SPDX-License-Identifier: MIT
#include "widgets/LineEditAccessible.h"

#include "widgets/LimitedLineEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace {

// Answers assistive tools' queries about a LimitedLineEdit from the edit's current text, caret and
// selection, with no copy kept here. Tools get at the text and editing methods through
// interface_cast. Insertion, deletion and replacement all end in replaceText, which selects the
// range and then edits that selection, so they move the user's caret and selection too. Offsets
// count QString units, and an end offset is one past the last character.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(LimitedLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as void*, so the cast to the exact base must happen here: each base
        // sits at its own address within the object, and a plain this would point at the wrong
        // one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        // Only the value is the edit's content; name, description and the rest come from the base
        // class.
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so any index but 0 reports the empty range 0 to
        // 0.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit wants a start and a length: offsets 2 and 5 become start 2, length 3.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        // For "hello", offsets 1 and 3 give "el"; mid() cuts a range that runs past the end.
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    // Measured from the caret, the one place whose position the edit tells.
    QRect characterRect(int offset) const override
    {
        const QString whole = edit()->text();
        // The offset just after the last character is a valid caret place but has no character, so
        // it gets an empty rectangle.
        if (offset < 0 || offset >= whole.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret's rectangle already reflects sideways scrolling. With "abc", the caret at 3
        // and offset 1, x is the caret's x plus the width of "a" minus that of "abc", which is
        // left of the caret by the width of "bc".
        const int x = caret.x() + metrics.horizontalAdvance(whole.left(offset)) -
                      metrics.horizontalAdvance(whole.left(edit()->cursorPosition()));
        const QRect character(x, caret.y(), metrics.horizontalAdvance(whole.at(offset)),
                              caret.height());
        return character.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The end comes first and the start last, so the caret rests at the start and that part is
        // sure to be in view.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    // A line edit has no attributes; its whole text is one run of none.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface: edits as the user's own, within the
    // edit's limit, and none in a read-only edit.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // setSelection and del work on a read-only edit as well, so this check is what keeps its
        // text unchanged.
        if (edit()->isReadOnly())
            return;
        // Equal offsets select nothing and just place the caret there, which is how insertText
        // picks its position.
        edit()->setSelection(startOffset, endOffset - startOffset);
        if (text.isEmpty())
            edit()->del();
        else
            edit()->insertLimited(text);
    }

private:
    LimitedLineEdit* edit() const { return static_cast<LimitedLineEdit*>(widget()); }
};

} // namespace

QAccessibleInterface* makeLineEditAccessible(LimitedLineEdit* edit)
{
    // The new object belongs to the caller; nothing here keeps or deletes it.
    return new LineEditAccessible(edit);
}
