// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QFileDialog>

#include <memory>
#include <vector>

// A file dialog that gives the keyboard back to the window it was opened
// from (its parent) as it closes, with no moment in which keys go nowhere:
// that window is activated before the dialog's own window goes, and keys the
// user typed ahead, which the X server had already sent to the closing
// dialog or its completion list, go to that window's focused control once
// exec() has returned, after what the opener does with the chosen file.
// Such keys may still be on their way after the dialog has closed, so the
// opener keeps it (the next one may replace it).
class ReturningFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit ReturningFileDialog(QWidget* parent);

    int exec() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOwnWindow(const QObject* object) const;
    void handOver(std::unique_ptr<QEvent> key);

    bool m_running = false;
    std::vector<std::unique_ptr<QEvent>> m_heldKeys;
};
