// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

// Answers a window that the code under test opens and waits on (a modal
// dialog, a message box, a popup menu): the event loop of that window runs
// the check every few milliseconds until the window is up, then the answer
// runs once. If the window never comes, nothing blocks and answered() stays
// false; if a different window blocks instead, it is closed after a few
// seconds so the test fails rather than hangs.
class PendingAnswer
{
public:
    // find returns the window to answer, or null while it is not up yet.
    PendingAnswer(std::function<QWidget*()> find, std::function<void(QWidget*)> answer)
        : m_find(std::move(find)), m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    bool answered() const { return m_answered; }

private:
    void poll()
    {
        if (QWidget* window = m_find(); window && window->isVisible()) {
            m_timer.stop();
            m_answered = true;
            m_answer(window);
            return;
        }
        if (++m_polls < kMaxPolls)
            return;
        m_timer.stop();
        if (QWidget* stray = QApplication::activePopupWidget())
            stray->close();
        else if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        ADD_FAILURE() << "the expected window did not open";
    }

    static constexpr int kMaxPolls = 500;
    std::function<QWidget*()> m_find;
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
    int m_polls = 0;
    bool m_answered = false;
};

// Answers the next modal window of class Window.
template <class Window, class Answer> std::unique_ptr<PendingAnswer> whenModal(Answer answer)
{
    return std::make_unique<PendingAnswer>(
        [] { return qobject_cast<Window*>(QApplication::activeModalWidget()); },
        [answer](QWidget* window) mutable { answer(*static_cast<Window*>(window)); });
}

// Answers the next popup menu.
template <class Answer> std::unique_ptr<PendingAnswer> whenPopup(Answer answer)
{
    return std::make_unique<PendingAnswer>(
        [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
        [answer](QWidget* menu) mutable { answer(*static_cast<QMenu*>(menu)); });
}
