// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>

// How a run of reverse lookups starts, chosen from how long the previous
// run's answers took. A name server that answered slowly last time will most
// likely do so again, so the run gives every lookup a thread at once rather
// than waiting to see; one that answered quickly is given two threads, which
// cost far less CPU than fifteen, and a deadline a few answers long after
// which the run fans out if no answer has come.
struct FanOutPlan
{
    // Threads woken when the run starts; the caller caps it at what it has.
    std::size_t firstThreads = 0;
    // With no answer in this long, every remaining lookup gets a thread
    // (or, when the first threads could not all be made, is tried again).
    std::chrono::microseconds fanOutAfter{0};
};

inline constexpr std::size_t kQuickStartThreads = 2;
// A median answer this slow or slower starts the next run fully fanned out.
inline constexpr std::chrono::microseconds kSlowAnswer{400};
inline constexpr std::chrono::microseconds kShortestFanOutWait{300};
inline constexpr std::chrono::microseconds kLongestFanOutWait{2000};

// lastMedian is the median answer time of the previous run, zero when there
// was none; threads is how many the run could use.
FanOutPlan planFanOut(std::chrono::microseconds lastMedian, std::size_t threads);
