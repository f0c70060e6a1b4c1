// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

// A line edit whose length limit binds the user only: typing, pasting (also
// the X11 selection with the middle button), dropping and input-method text
// stop at the limit, while text the program sets is kept whole.
// (QLineEdit::setMaxLength would cut the program's text too.) Its context
// menu holds the standard items, then, after a separator, the actions added
// to the edit with QWidget::addAction.
class LimitedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LimitedLineEdit(QWidget* parent = nullptr);

    // 0 means no limit.
    void setTextLimit(int maxChars) { m_limit = maxChars; }
    int textLimit() const { return m_limit; }
    // An edit that does not scroll sideways: the user's input also stops
    // where the text would no longer fit the visible width.
    void stopAtVisibleWidth(bool stop) { m_stopAtWidth = stop; }
    // Whether the user's pastes keep their line breaks; by default a pasted
    // text is cut at its first line break, as a single-line field takes it.
    void keepLineBreaks(bool keep) { m_keepLineBreaks = keep; }

    // Inserts as much of text as the limit leaves room for, replacing the
    // selection, as a user's paste does.
    void insertLimited(const QString& text);

    // Sets the text as the program's own, whole, with the caret before its
    // first character, so a text longer than the box shows its start.
    // (QLineEdit::setText leaves the caret at the end, showing the tail.)
    void showText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int roomLeft() const;
    // The longest start of insertion that the limits leave room for at the
    // cursor, replacing the selection.
    QString fitting(const QString& insertion) const;
    int visibleTextWidth() const;

    int m_limit = 0;
    bool m_stopAtWidth = false;
    bool m_keepLineBreaks = false;
};
