// SPDX-License-Identifier: MIT
#include "resolve/FanOutRule.h"

#include <algorithm>

FanOutPlan planFanOut(std::chrono::microseconds lastMedian, std::size_t threads)
{
    const std::size_t first =
        lastMedian >= kSlowAnswer ? threads : std::min(threads, kQuickStartThreads);
    // With 15 threads, a median of 200 µs starts 2 and waits 600 µs; zero waits 300 µs.
    return {first, std::clamp(3 * lastMedian, kShortestFanOutWait, kLongestFanOutWait)};
}
