// SPDX-License-Identifier: MIT
#include "resolve/ReverseLookupPool.h"

#include "resolve/FanOutRule.h"

#include <algorithm>
#include <system_error>

// A thread's gate: the caller opens it once per run; the thread closes it
// behind itself and takes tasks until none are left.
struct ReverseLookupPool::Worker
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    bool stopping = false;
    std::thread thread;
};

ReverseLookupPool::ReverseLookupPool(int threads, ThreadStarter starter)
    : m_maxThreads(static_cast<std::size_t>(std::max(threads, 0))),
      m_starter(starter ? std::move(starter)
                        : [](std::function<void()> body) { return std::thread(std::move(body)); })
{
    m_workers.reserve(m_maxThreads);
}

ReverseLookupPool::~ReverseLookupPool()
{
    for (const std::unique_ptr<Worker>& worker : m_workers) {
        {
            const std::lock_guard lock(worker->mutex);
            worker->stopping = true;
        }
        worker->opened.notify_one();
    }
    for (const std::unique_ptr<Worker>& worker : m_workers)
        worker->thread.join();
}

std::size_t ReverseLookupPool::threadCount() const
{
    return m_workers.size();
}

void ReverseLookupPool::prepare()
{
    while (makeWorker()) {
    }
}

void ReverseLookupPool::run(std::size_t count, const std::function<void(std::size_t)>& task,
                            const std::function<void(std::size_t)>& onProgress)
{
    if (count == 0)
        return;
    m_task = &task;
    m_count = count;
    m_next.store(0, std::memory_order_relaxed);
    m_finished.store(0, std::memory_order_relaxed);

    m_taskTimes.assign(count, {});

    // One task is quicker done here than handed to another thread.
    const std::size_t wanted = count == 1 ? 0 : std::min(count, m_maxThreads);
    const FanOutPlan plan = planFanOut(m_lastMedian, wanted);
    std::size_t active = wake(0, std::min(wanted, plan.firstThreads));
    if (active == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            runTimed(i);
            onProgress(i + 1);
        }
        m_task = nullptr;
        rememberMedian();
        return;
    }

    using Clock = std::chrono::steady_clock;
    Clock::time_point fanOutAt = Clock::now() + plan.fanOutAfter;
    Clock::time_point tickAt = Clock::now() + kProgressTick;
    std::size_t finishedAtCheck = 0;
    bool fannedOut = active >= wanted;
    std::unique_lock lock(m_idleMutex);
    for (;;) {
        const Clock::time_point until = fannedOut ? tickAt : std::min(fanOutAt, tickAt);
        const bool idle = m_idle.wait_until(
            lock, until, [&] { return m_busy.load(std::memory_order_acquire) == 0; });
        if (idle)
            break;
        const std::size_t finished = m_finished.load(std::memory_order_acquire);
        const Clock::time_point now = Clock::now();
        if (!fannedOut && now >= fanOutAt) {
            // No answer in the last while: the answers are slow, so the
            // tasks still waiting for a thread get one each.
            if (finished == finishedAtCheck && m_next.load(std::memory_order_relaxed) < count) {
                lock.unlock();
                active = wake(active, wanted);
                lock.lock();
                fannedOut = true;
            }
            finishedAtCheck = finished;
            fanOutAt = now + plan.fanOutAfter;
        }
        if (now >= tickAt) {
            tickAt = now + kProgressTick;
            lock.unlock();
            onProgress(finished);
            lock.lock();
        }
    }
    lock.unlock();
    m_task = nullptr;
    rememberMedian();
    onProgress(count);
}

void ReverseLookupPool::runTimed(std::size_t index)
{
    const auto start = std::chrono::steady_clock::now();
    (*m_task)(index);
    m_taskTimes[index] = std::chrono::steady_clock::now() - start;
}

void ReverseLookupPool::rememberMedian()
{
    const auto middle = m_taskTimes.begin() + static_cast<std::ptrdiff_t>(m_taskTimes.size() / 2);
    std::nth_element(m_taskTimes.begin(), middle, m_taskTimes.end());
    m_lastMedian = std::chrono::duration_cast<std::chrono::microseconds>(*middle);
}

std::size_t ReverseLookupPool::wake(std::size_t active, std::size_t wanted)
{
    while (active < wanted && (active < m_workers.size() || makeWorker())) {
        Worker& worker = *m_workers[active];
        // Counted before the gate opens, so the caller never sees the pool
        // idle while a woken thread has yet to start.
        m_busy.fetch_add(1, std::memory_order_relaxed);
        {
            const std::lock_guard lock(worker.mutex);
            worker.open = true;
        }
        worker.opened.notify_one();
        ++active;
    }
    return active;
}

bool ReverseLookupPool::makeWorker()
{
    if (m_workers.size() >= m_maxThreads)
        return false;
    auto worker = std::make_unique<Worker>();
    try {
        worker->thread = m_starter([this, w = worker.get()] { work(*w); });
    } catch (const std::system_error&) {
        // Out of threads (a process limit, say): the run goes on with the
        // ones it has.
        return false;
    }
    m_workers.push_back(std::move(worker));
    return true;
}

void ReverseLookupPool::work(Worker& worker)
{
    for (;;) {
        {
            std::unique_lock lock(worker.mutex);
            worker.opened.wait(lock, [&] { return worker.open || worker.stopping; });
            if (worker.stopping)
                return;
            worker.open = false;
        }
        drain();
    }
}

void ReverseLookupPool::drain()
{
    for (;;) {
        const std::size_t index = m_next.fetch_add(1, std::memory_order_relaxed);
        if (index >= m_count)
            break;
        runTimed(index);
        m_finished.fetch_add(1, std::memory_order_release);
    }
    if (m_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Taking the lock orders this wake-up after the caller's check of
        // m_busy, so it cannot be lost.
        {
            const std::lock_guard lock(m_idleMutex);
        }
        m_idle.notify_one();
    }
}
