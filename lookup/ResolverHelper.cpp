// SPDX-License-Identifier: MIT
#include "lookup/ResolverHelper.h"

#include "lookup/LookupProtocol.h"
#include "lookup/LookupReporter.h"
#include "lookup/LookupThreadProc.h"
#include "lookup/ReverseLookupPool.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// About one frame: the window is woken for progress no more often.
constexpr auto kProgressInterval = std::chrono::milliseconds(16);

void writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::_Exit(1);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Reports a lookup to the window from the worker's own thread. Positions
// and ranges update the latest state, which is sent when it has changed and
// a frame has passed since the lookup began or since the last send; the
// worker gives it a chance at each change and at its progress ticks. done()
// sends the result with the final state, the lookup's last frame.
class CoalescingReporter final : public LookupReporter
{
public:
    explicit CoalescingReporter(int out) : m_out(out) {}

    // A new lookup writing into result begins.
    void begin(const LookupResult& result)
    {
        m_result = &result;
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
        writeAll(m_out, LookupProtocol::encode(m_progress));
        m_dirty = false;
        m_lastSend = now;
    }

    void done() override
    {
        writeAll(m_out, LookupProtocol::encode(LookupProtocol::Finished{m_progress, *m_result}));
        m_dirty = false;
        m_result = nullptr;
    }

private:
    const int m_out;
    const LookupResult* m_result = nullptr;
    LookupProtocol::Progress m_progress;
    bool m_dirty = false;
    Clock::time_point m_lastSend;
};

} // namespace

int RunResolverHelper(Resolver& resolver, int in, int out)
{
    ReverseLookupPool pool;
    CoalescingReporter reporter(out);
    LookupProtocol::Reader reader;
    char buffer[4096];
    for (;;) {
        while (std::optional<LookupProtocol::Message> message = reader.next()) {
            const auto* query = std::get_if<LookupProtocol::Query>(&*message);
            if (!query)
                return 1;
            LookupResult result;
            reporter.begin(result);
            LookupThreadProc({query->ipv, query->narrowQuery}, result, resolver, reporter, pool);
        }
        if (reader.broken())
            return 1;
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 1;
        if (n == 0)
            return 0;
        reader.append(QByteArrayView(buffer, n));
    }
}
