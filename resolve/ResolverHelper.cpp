// SPDX-License-Identifier: MIT
#include "resolve/ResolverHelper.h"

#include "os/WriteAll.h"
#include "resolve/LookupProtocol.h"
#include "resolve/LookupReporter.h"
#include "resolve/LookupResult.h"
#include "resolve/LookupRun.h"
#include "resolve/Resolver.h"
#include "resolve/ReverseLookupPool.h"
#include "resolve/TaggedLookups.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kMostAtOnce = 1024;

// About one frame: the window is woken for progress no more often.
constexpr auto kProgressInterval = std::chrono::milliseconds(16);

// Tagged answers come from the lookups' threads, the others from the main
// thread: one write at a time keeps each frame whole.
std::mutex sendMutex;

// Nobody reads what cannot be written any more: the helper's work is over.
void sendFrames(int fd, const std::string& frames)
{
    const std::lock_guard lock(sendMutex);
    if (writeAll(fd, frames) != 0)
        std::_Exit(1);
}

void send(int fd, const LookupProtocol::Message& message)
{
    sendFrames(fd, LookupProtocol::encode(message));
}

// A batch of answers is one write: the client wakes once for all of them.
void sendAll(int fd, const std::vector<LookupProtocol::TaggedFinished>& answers)
{
    std::string frames;
    for (const LookupProtocol::TaggedFinished& answer : answers)
        frames += LookupProtocol::encode(answer);
    sendFrames(fd, frames);
}

// Reports a lookup to the client from the thread that runs it. Positions
// and ranges update the latest state, which is sent when it has changed and
// a frame has passed since the lookup began or since the last send; the
// lookup gives it a chance at each change and at its progress ticks. done()
// sends the result with the final state, the lookup's last frame.
class CoalescingReporter final : public LookupReporter
{
public:
    explicit CoalescingReporter(int out) : m_out(out) {}

    // A new lookup begins.
    void begin()
    {
        m_progress = {};
        m_dirty = false;
        m_lastSend = Clock::now();
    }

    void setRange(int max) override
    {
        m_progress.range = max;
        m_dirty = true;
        flush();
    }
    void setPos(int pos) override
    {
        m_progress.pos = pos;
        m_dirty = true;
        flush();
    }

    void flush() override
    {
        if (!m_dirty)
            return;
        const Clock::time_point now = Clock::now();
        if (now < m_lastSend + kProgressInterval)
            return;
        send(m_out, m_progress);
        m_dirty = false;
        m_lastSend = now;
    }

    void done(const LookupResult& result) override
    {
        send(m_out, LookupProtocol::Finished{m_progress, result});
        m_dirty = false;
    }

private:
    const int m_out;
    LookupProtocol::Progress m_progress;
    bool m_dirty = false;
    Clock::time_point m_lastSend;
};

} // namespace

std::optional<std::size_t> helperAtOnce(int argc, const char* const* argv)
{
    if (argc <= 1)
        return 0;
    if (argc != 3 || std::string_view(argv[1]) != "--at-once")
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(argv[2], &end, 10);
    if (errno != 0 || end == argv[2] || *end != '\0' || argv[2][0] == '-' || value < 1 ||
        value > kMostAtOnce)
        return std::nullopt;
    return value;
}

int runResolverHelper(Resolver& resolver, int in, int out, std::size_t mostAtOnce)
{
    // Each reverse-lookup thread readies the resolver for itself as it starts.
    ReverseLookupPool pool(ReverseLookupPool::kThreads, [&resolver](std::function<void()> body) {
        return std::thread([&resolver, body = std::move(body)] {
            resolver.prepareThread();
            body();
        });
    });
    if (mostAtOnce == 0) {
        // A window's helper starts as its user begins a query: its threads
        // and their resolver state are made while the user types, not on the
        // first lookup's path.
        resolver.prepareThread();
        pool.prepare();
    }
    CoalescingReporter reporter(out);
    TaggedLookups tagged(
        resolver,
        [out](const std::vector<LookupProtocol::TaggedFinished>& answers) {
            sendAll(out, answers);
        },
        mostAtOnce);
    LookupProtocol::Reader reader;
    // The tagged queries of one read go to the threads under one lock.
    std::vector<LookupProtocol::TaggedRequest> arrived;
    char buffer[16384];
    for (;;) {
        while (std::optional<LookupProtocol::Message> message = reader.next()) {
            if (auto* request = std::get_if<LookupProtocol::TaggedRequest>(&*message)) {
                arrived.push_back(std::move(*request));
                continue;
            }
            if (!arrived.empty())
                tagged.runAll(std::exchange(arrived, {}));
            const auto* request = std::get_if<LookupRequest>(&*message);
            if (!request)
                return 1;
            reporter.begin();
            runLookup(*request, resolver, reporter, pool);
        }
        if (!arrived.empty())
            tagged.runAll(std::exchange(arrived, {}));
        if (reader.broken())
            return 1;
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 1;
        if (n == 0)
            return 0;
        reader.append(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}
