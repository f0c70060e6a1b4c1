// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The threads a lookup's reverse step runs on, side by side. A thread is
// made the first time a run needs it and then serves run after run, so no
// lookup pays for making one twice. Each thread waits at a gate of its own
// and takes tasks through one shared index, so handing out work costs one
// wake-up per thread, and the caller is woken once, by the last thread to go
// idle, plus at its progress ticks.
//
// How many threads a run starts on, and how long it waits for an answer
// before giving every remaining task a thread, follow from how long the
// previous run's tasks took (planFanOut): quick answers are taken two threads
// at a time, slow ones side by side from the start.
class ReverseLookupPool
{
public:
    // Enough for every reverse lookup of one lookup to be in flight at once.
    static constexpr int kThreads = static_cast<int>(LookupResult::kMaxRecords);
    // About one frame: how often the caller hears of progress while it waits.
    static constexpr std::chrono::milliseconds kProgressTick{16};

    // Makes a thread running body, or throws std::system_error when none can
    // be made (as std::thread's constructor does).
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    // Makes no thread yet. starter defaults to std::thread's constructor.
    explicit ReverseLookupPool(int threads = kThreads, ThreadStarter starter = {});
    // Joins the threads; no run() may be in progress.
    ~ReverseLookupPool();

    ReverseLookupPool(const ReverseLookupPool&) = delete;
    ReverseLookupPool& operator=(const ReverseLookupPool&) = delete;

    // Calls task(i) once for every i below count, several at once on the
    // pool's threads. A lone task, or every task when the pool has no thread
    // and cannot make one, runs on the calling thread instead; a thread that
    // cannot be made is done without (and tried again by a later run), never
    // an error. While tasks run, calls onProgress(n) on the calling thread
    // about once per kProgressTick and whenever it wakes, with n the number
    // of tasks finished so far (never less than the time before); the last
    // call has n == count. Returns when every task has returned, so whatever
    // the tasks wrote is the caller's to read. One run at a time.
    void run(std::size_t count, const std::function<void(std::size_t)>& task,
             const std::function<void(std::size_t)>& onProgress);

    // Makes every thread the pool may have now, rather than as runs need
    // them; one that cannot be made now is tried again by a later run.
    void prepare();

    // The threads made so far.
    std::size_t threadCount() const;

private:
    struct Worker;

    // Wakes workers until active ones reach wanted (making them as needed);
    // returns how many are active.
    std::size_t wake(std::size_t active, std::size_t wanted);
    bool makeWorker();
    void work(Worker& worker);
    void drain();
    void runTimed(std::size_t index);
    void rememberMedian();

    const std::size_t m_maxThreads;
    const ThreadStarter m_starter;
    std::vector<std::unique_ptr<Worker>> m_workers;

    // The current run; written by the caller before it opens any gate.
    const std::function<void(std::size_t)>* m_task = nullptr;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_finished{0};
    // Workers woken for this run that have not gone idle again.
    std::atomic<std::size_t> m_busy{0};
    // How long each task of the current run took; each slot is written by
    // the thread that ran its task and read by the caller once all are idle.
    std::vector<std::chrono::steady_clock::duration> m_taskTimes;
    // The median of the last run's task times.
    std::chrono::microseconds m_lastMedian{0};

    std::mutex m_idleMutex;
    std::condition_variable m_idle;
};
