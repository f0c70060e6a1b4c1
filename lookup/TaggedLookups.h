// SPDX-License-Identifier: MIT
#pragma once

#include "lookup/LookupProtocol.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Resolver;
class ReverseLookupPool;

// Runs tagged lookups side by side in the helper: each begins as it arrives,
// on an idle thread or on one made for it, so a slow lookup holds back none
// of the others, and threads serve lookup after lookup. One thread serving
// many lookups costs far less than a process each: the threads switch
// between themselves without changing address space. Every thread keeps its
// own pool for the reverse lookups.
class TaggedLookups
{
public:
    // Called from the thread that ran the lookup, once per lookup.
    using Answer = std::function<void(const LookupProtocol::TaggedFinished&)>;

    TaggedLookups(Resolver& resolver, Answer answer);
    // Runs the lookups that have arrived to their end and joins the threads.
    ~TaggedLookups();

    TaggedLookups(const TaggedLookups&) = delete;
    TaggedLookups& operator=(const TaggedLookups&) = delete;

    // Begins request. With no thread to run it and none to be made, it runs
    // on the calling thread before this returns.
    void run(LookupProtocol::TaggedRequest request);

private:
    void work();
    void runOne(const LookupProtocol::TaggedRequest& request, ReverseLookupPool& pool);

    Resolver& m_resolver;
    const Answer m_answer;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<LookupProtocol::TaggedRequest> m_waiting;
    std::size_t m_idle = 0;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};
