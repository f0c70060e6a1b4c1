#include "lookup/ReverseLookupPool.h"

#include <algorithm>

ReverseLookupPool::ReverseLookupPool(int threads)
{
    m_threads.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

ReverseLookupPool::~ReverseLookupPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workReady.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ReverseLookupPool::run(std::size_t count, const std::function<void(std::size_t)>& task,
                            const std::function<void(std::size_t)>& onFinished)
{
    if (count == 0)
        return;
    std::unique_lock lock(m_mutex);
    m_task = &task;
    m_count = count;
    m_next = 0;
    m_finished = 0;
    // As many threads as there are tasks, so a lookup with one address does
    // not wake the whole pool.
    const std::size_t wanted = std::min(count, m_threads.size());
    for (std::size_t i = 0; i < wanted; ++i)
        m_workReady.notify_one();

    std::size_t reported = 0;
    while (reported < count) {
        m_taskDone.wait(lock, [&] { return m_finished > reported; });
        const std::size_t finished = m_finished;
        // The caller's callback runs unlocked, so the tasks still in flight
        // are never held up by it.
        lock.unlock();
        while (reported < finished)
            onFinished(++reported);
        lock.lock();
    }
    m_task = nullptr;
    m_count = 0;
}

void ReverseLookupPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workReady.wait(lock, [&] { return m_stopping || m_next < m_count; });
        if (m_stopping)
            return;
        const std::size_t index = m_next++;
        const std::function<void(std::size_t)>& task = *m_task;
        lock.unlock();
        task(index);
        lock.lock();
        ++m_finished;
        m_taskDone.notify_one();
    }
}
