// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QPlainTextEdit;

// The Help window: a text in one read-only box that fills the window, its
// lines as given (never wrapped), with a vertical scroll bar. The window
// opens at its template's size, within the screen's free area, and can be
// resized. The text is never shown selected. Enter (accepted) and Esc (rejected) close it. Made
// anew for every showing and run modally.
class HelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HelpDialog(const QString& text, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeResizable();

    QPlainTextEdit* m_text = nullptr;
};
