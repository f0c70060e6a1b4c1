// SPDX-License-Identifier: MIT
#include "resolve/TaggedLookups.h"

#include "resolve/LookupReporter.h"
#include "resolve/LookupRun.h"
#include "resolve/ReverseLookupPool.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// A tagged lookup shows no progress: its only word is its answer.
class AnswerOnlyReporter final : public LookupReporter
{
public:
    explicit AnswerOnlyReporter(std::function<void(const LookupResult&)> done)
        : m_done(std::move(done))
    {}

    void setRange(int) override {}
    void setPos(int) override {}
    void done(const LookupResult& result) override { m_done(result); }

private:
    const std::function<void(const LookupResult&)> m_done;
};

LookupResult timedOut()
{
    LookupResult result;
    result.status = LookupStatus::TimedOut;
    return result;
}

} // namespace

TaggedLookups::TaggedLookups(Resolver& resolver, Answer answer, std::size_t mostRunning)
    : m_resolver(resolver), m_answer(std::move(answer)), m_mostRunning(mostRunning)
{}

TaggedLookups::~TaggedLookups()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    m_watchWake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    if (m_watcher.joinable())
        m_watcher.join();
}

void TaggedLookups::run(LookupProtocol::TaggedRequest request)
{
    std::vector<LookupProtocol::TaggedRequest> requests;
    requests.push_back(std::move(request));
    runAll(std::move(requests));
}

void TaggedLookups::runAll(std::vector<LookupProtocol::TaggedRequest> requests)
{
    Lock lock(m_mutex);
    for (LookupProtocol::TaggedRequest& request : requests)
        m_waiting.push_back(std::move(request));
    admit(0);
    runOnCaller(lock);
}

// Out of threads altogether (a process limit, say): the caller runs what
// has begun.
void TaggedLookups::runOnCaller(Lock& lock)
{
    if (!m_threads.empty() || m_ready.empty())
        return;
    ReverseLookupPool pool;
    runReady(pool, lock);
}

// Under lock, with a lookup ready: runs it, then each one end() hands this
// thread, without waiting in between.
void TaggedLookups::runReady(ReverseLookupPool& pool, Lock& lock)
{
    LookupPtr lookup = m_ready.front();
    m_ready.pop_front();
    while (lookup) {
        lock.unlock();
        const LookupResult result = runOne(lookup, pool);
        lock.lock();
        lookup = end(lookup, result, 1, lock);
    }
}

// Begins the waiting lookups the limit allows, each on an idle thread or
// one made for it; the caller holds the mutex and, with spare 1, is a thread
// about to take one itself.
void TaggedLookups::admit(std::size_t spare)
{
    bool timed = false;
    while (!m_waiting.empty() && (m_mostRunning == 0 || m_running < m_mostRunning)) {
        auto lookup = std::make_shared<Lookup>();
        lookup->request = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (lookup->request.timeoutMs > 0) {
            lookup->deadline = Clock::now() + std::chrono::milliseconds(lookup->request.timeoutMs);
            m_timed.push_back(lookup);
            timed = true;
        }
        m_ready.push_back(std::move(lookup));
        ++m_running;
    }
    if (m_ready.empty())
        return;
    startThreads(spare);
    if (timed && !m_watcher.joinable()) {
        try {
            m_watcher = std::thread([this] { watch(); });
        } catch (const std::system_error&) {
            // Without a watcher the lookups still end, only not on time.
        }
    }
    // The watcher sleeps until the earliest deadline it knows of; one only
    // wakes it when it comes sooner (a deadline further off, the usual
    // case, waits for its turn).
    if (timed && (!m_watchingUntil || m_timed.back()->deadline < *m_watchingUntil))
        m_watchWake.notify_one();
}

void TaggedLookups::startThreads(std::size_t spare)
{
    for (std::size_t wanted = m_ready.size(); wanted > m_idle + spare; --wanted) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // A busy thread takes it when it is free.
            break;
        }
    }
    const std::size_t toWake = m_ready.size() > spare ? m_ready.size() - spare : 0;
    for (std::size_t i = 0; i < std::min(toWake, m_idle); ++i)
        m_wake.notify_one();
}

void TaggedLookups::work()
{
    ReverseLookupPool pool;
    Lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return !m_ready.empty() || (m_closing && allDone()); });
        --m_idle;
        if (m_ready.empty())
            return;
        runReady(pool, lock);
    }
}

LookupResult TaggedLookups::runOne(const LookupPtr& lookup, ReverseLookupPool& pool)
{
    LookupResult result;
    AnswerOnlyReporter reporter([&result](const LookupResult& ended) { result = ended; });
    runLookup(lookup->request.request, m_resolver, reporter, pool);
    return result;
}

// Under lock: holds lookup's answer unless it was answered already (by its
// thread or the watcher), lets the next waiting one begin, and returns the
// next lookup for the calling thread when spare is 1 (see admit()) and one
// is ready. The answers held go out when that thread has none, or when
// kHeldPerRunning are held per lookup that may run at once.
TaggedLookups::LookupPtr TaggedLookups::end(const LookupPtr& lookup, const LookupResult& result,
                                            std::size_t spare, Lock& lock)
{
    if (!lookup->answered) {
        lookup->answered = true;
        --m_running;
        if (lookup->deadline)
            m_timed.erase(std::find(m_timed.begin(), m_timed.end(), lookup));
        m_held.push_back({lookup->request.tag, result});
    }
    admit(spare);
    LookupPtr next;
    if (spare == 1 && !m_ready.empty()) {
        next = m_ready.front();
        m_ready.pop_front();
    }
    if (!next || m_held.size() >= kHeldPerRunning * std::max<std::size_t>(m_mostRunning, 1))
        sendAnswers(lock);
    if (m_closing && allDone()) {
        m_wake.notify_all();
        m_watchWake.notify_all();
    }
    return next;
}

// Under lock: sends what is held, one batch per call, until nothing is;
// while one thread sends, the others leave their answers to it.
void TaggedLookups::sendAnswers(Lock& lock)
{
    if (m_sending)
        return;
    m_sending = true;
    while (!m_held.empty()) {
        const std::vector<LookupProtocol::TaggedFinished> batch = std::exchange(m_held, {});
        lock.unlock();
        m_answer(batch);
        lock.lock();
    }
    m_sending = false;
}

void TaggedLookups::watch()
{
    Lock lock(m_mutex);
    while (!(m_closing && allDone())) {
        if (m_timed.empty()) {
            m_watchingUntil.reset();
            m_watchWake.wait(lock);
            continue;
        }
        const auto earliest =
            std::min_element(m_timed.begin(), m_timed.end(), [](const auto& a, const auto& b) {
                return *a->deadline < *b->deadline;
            });
        const std::shared_ptr<Lookup> lookup = *earliest;
        if (Clock::now() < *lookup->deadline) {
            m_watchingUntil = lookup->deadline;
            m_watchWake.wait_until(lock, *lookup->deadline);
            continue;
        }
        end(lookup, timedOut(), 0, lock);
    }
}
