#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads a lookup's reverse step runs on, side by side. They are made
// once, with the pool, and serve lookup after lookup, so no lookup pays for
// making a thread.
class ReverseLookupPool
{
public:
    // Enough for every reverse lookup of one lookup to be in flight at once.
    static constexpr int kThreads = 15;

    explicit ReverseLookupPool(int threads = kThreads);
    // Joins the threads; no run() may be in progress.
    ~ReverseLookupPool();

    ReverseLookupPool(const ReverseLookupPool&) = delete;
    ReverseLookupPool& operator=(const ReverseLookupPool&) = delete;

    // Calls task(i) for every i below count, up to the pool's size at once,
    // on the pool's threads; each time one returns, calls onFinished(n) on the
    // calling thread with n, the number finished so far (1 to count). Returns
    // when every task has returned, so whatever the tasks wrote is the
    // caller's to read. One run at a time.
    void run(std::size_t count, const std::function<void(std::size_t)>& task,
             const std::function<void(std::size_t)>& onFinished);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_taskDone;
    const std::function<void(std::size_t)>* m_task = nullptr;
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    std::size_t m_finished = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
