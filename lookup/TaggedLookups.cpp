// SPDX-License-Identifier: MIT
#include "lookup/TaggedLookups.h"

#include "lookup/LookupReporter.h"
#include "lookup/LookupRun.h"
#include "lookup/ReverseLookupPool.h"

#include <system_error>

namespace {

// A tagged lookup shows no progress: its only word is its answer.
class AnswerOnlyReporter final : public LookupReporter
{
public:
    // Keeps a reference to the callback, not a copy; that holds because runOne() makes the
    // reporter on its stack and the callback is a member of TaggedLookups.
    AnswerOnlyReporter(int tag, const TaggedLookups::Answer& answer) : m_tag(tag), m_answer(answer)
    {
    }

    void setRange(int) override {}
    void setPos(int) override {}
    void done(const LookupResult& result) override { m_answer({m_tag, result}); }

private:
    const int m_tag;
    const TaggedLookups::Answer& m_answer;
};

} // namespace

TaggedLookups::TaggedLookups(Resolver& resolver, Answer answer)
    : m_resolver(resolver), m_answer(std::move(answer))
{
}

TaggedLookups::~TaggedLookups()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so a thread that has just found nothing to do cannot miss the
        // wake-up before it sleeps.
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void TaggedLookups::run(LookupProtocol::TaggedRequest request)
{
    std::unique_lock lock(m_mutex);
    m_waiting.push_back(std::move(request));
    // Compares with the whole queue because a notified thread counts as idle until it really
    // wakes. With one idle thread, a first request gives 1 >= 1 and wakes it; a second arriving
    // before it wakes gives 1 >= 2, so a new thread is made.
    if (m_idle >= m_waiting.size()) {
        lock.unlock();
        m_wake.notify_one();
        return;
    }
    try {
        m_threads.emplace_back([this] { work(); });
        return;
    } catch (const std::system_error&) {
        // Out of threads (a process limit, say): a busy thread takes it
        // when it is free, or this one runs it now when there is none.
        if (!m_threads.empty())
            return;
    }
    // The lock has been held since the push, so the last element is still this call's request.
    const LookupProtocol::TaggedRequest waiting = std::move(m_waiting.back());
    m_waiting.pop_back();
    lock.unlock();
    ReverseLookupPool pool;
    runOne(waiting, pool);
}

void TaggedLookups::work()
{
    // Made before the lock is taken, so starting its threads holds up nobody.
    ReverseLookupPool pool;
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
        --m_idle;
        // Closing alone does not end the thread: requests still queued are run first.
        if (m_waiting.empty())
            return;
        const LookupProtocol::TaggedRequest request = std::move(m_waiting.front());
        m_waiting.pop_front();
        lock.unlock();
        runOne(request, pool);
        lock.lock();
    }
}

void TaggedLookups::runOne(const LookupProtocol::TaggedRequest& request, ReverseLookupPool& pool)
{
    AnswerOnlyReporter reporter(request.tag, m_answer);
    runLookup(request.request, m_resolver, reporter, pool);
}
