// SPDX-License-Identifier: MIT
#include "EventPump.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

// Tests cond before the clock on each round, so a condition that already holds succeeds even with
// a zero timeout; between tests it processes queued events.
bool pumpUntil(const std::function<bool()>& cond, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
