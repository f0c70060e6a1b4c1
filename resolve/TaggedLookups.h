// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupProtocol.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class Resolver;
class ReverseLookupPool;

// Runs tagged lookups side by side in the helper, at most mostRunning at
// once (0: no limit); those past the limit wait in the order they came and
// begin as running ones end. Threads serve lookup after lookup: with lookups
// waiting, a thread that ends one begins the next without sleeping. Threads
// of one process switch far more cheaply than processes do. Every thread
// keeps its own pool for the reverse lookups.
//
// A lookup with a time limit that runs past it, counted from when it began,
// is answered as TimedOut at once and stops counting against the limit;
// its thread is left to finish the resolver's call, and what it finds then
// is dropped.
//
// Answers go out in batches: a thread that ends a lookup and has the next
// one waiting keeps its answer back, until a thread finds nothing waiting,
// kHeldPerRunning answers per lookup that may run at once are held, or the
// watcher times a lookup out. The client is then woken once for many
// answers, and a thread goes straight from one lookup to the next under one
// lock.
class TaggedLookups
{
public:
    // Called with the answers held, at least one, in the order their lookups
    // ended; from one thread at a time, whichever ends a batch. Every lookup
    // is answered exactly once.
    using Answer = std::function<void(const std::vector<LookupProtocol::TaggedFinished>&)>;

    TaggedLookups(Resolver& resolver, Answer answer, std::size_t mostRunning = 0);
    // Runs every lookup that has arrived to its end and joins the threads.
    ~TaggedLookups();

    TaggedLookups(const TaggedLookups&) = delete;
    TaggedLookups& operator=(const TaggedLookups&) = delete;

    // Answers held per lookup that may run at once. Two halves the client's
    // wakes and top-ups against one, while a client that keeps twice that
    // many queries sent (LookupSession) still has its top-up arrive before
    // the threads run dry.
    static constexpr std::size_t kHeldPerRunning = 2;

    // Queues request, which begins at once if the limit allows. With no
    // thread to run it and none to be made, it runs on the calling thread
    // before this returns.
    void run(LookupProtocol::TaggedRequest request);
    // Queues requests, in order, as run() does each, under one lock.
    void runAll(std::vector<LookupProtocol::TaggedRequest> requests);

private:
    using Clock = std::chrono::steady_clock;
    struct Lookup
    {
        LookupProtocol::TaggedRequest request;
        std::optional<Clock::time_point> deadline;
        bool answered = false;
    };
    using Lock = std::unique_lock<std::mutex>;

    void admit(std::size_t spare);
    void startThreads(std::size_t spare);
    void work();
    void watch();
    using LookupPtr = std::shared_ptr<Lookup>;
    void runOnCaller(Lock& lock);
    void runReady(ReverseLookupPool& pool, Lock& lock);
    LookupResult runOne(const LookupPtr& lookup, ReverseLookupPool& pool);
    LookupPtr end(const LookupPtr& lookup, const LookupResult& result, std::size_t spare,
                  Lock& lock);
    void sendAnswers(Lock& lock);
    bool allDone() const { return m_waiting.empty() && m_ready.empty() && m_running == 0; }

    Resolver& m_resolver;
    const Answer m_answer;
    const std::size_t m_mostRunning;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_watchWake;
    std::deque<LookupProtocol::TaggedRequest> m_waiting; // not begun yet
    std::deque<LookupPtr> m_ready;                       // begun, no thread yet
    std::vector<LookupPtr> m_timed;                      // begun, with a deadline
    std::vector<LookupProtocol::TaggedFinished> m_held;  // answers not sent yet
    bool m_sending = false;    // a thread is in m_answer; it sends what is held
    std::size_t m_running = 0; // begun and not answered
    std::size_t m_idle = 0;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
    std::thread m_watcher;
    std::optional<Clock::time_point> m_watchingUntil;
};
