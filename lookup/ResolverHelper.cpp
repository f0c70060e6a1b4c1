#include "lookup/ResolverHelper.h"

#include "lookup/LookupProtocol.h"
#include "lookup/LookupReporter.h"
#include "lookup/LookupThreadProc.h"
#include "lookup/ReverseLookupPool.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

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

// Reports a lookup to the window. Positions and ranges only update the
// latest state; a thread of its own sends that state when it has changed and
// a frame has passed since the lookup began or since the last send. done()
// sends the result with the final state at once, and nothing of that lookup
// is sent after it.
class CoalescingReporter final : public LookupReporter
{
public:
    explicit CoalescingReporter(int out) : m_out(out), m_sender([this] { sendLoop(); }) {}

    ~CoalescingReporter() override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_sender.join();
    }

    // A new lookup writing into result begins.
    void begin(const LookupResult& result)
    {
        const std::lock_guard lock(m_mutex);
        m_result = &result;
        m_progress = {};
        m_dirty = false;
        m_lastSend = Clock::now();
    }

    void setRange(int max) override
    {
        update([max](LookupProtocol::Progress& p) { p.range = max; });
    }
    void setPos(int pos) override
    {
        update([pos](LookupProtocol::Progress& p) { p.pos = pos; });
    }

    void done() override
    {
        const std::lock_guard lock(m_mutex);
        writeAll(m_out, LookupProtocol::encode(LookupProtocol::Finished{m_progress, *m_result}));
        m_dirty = false;
        m_result = nullptr;
    }

private:
    // Only the first change since the last send wakes the sender; later ones
    // wait for the frame it is already waiting out.
    template <typename Change> void update(Change change)
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            change(m_progress);
            wake = !m_dirty;
            m_dirty = true;
        }
        if (wake)
            m_changed.notify_all();
    }

    void sendLoop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stopping || m_dirty; });
            if (m_stopping)
                return;
            // Waits out the frame; done() may meanwhile have sent it all.
            m_changed.wait_until(lock, m_lastSend + kProgressInterval,
                                 [&] { return m_stopping || !m_dirty; });
            if (m_stopping)
                return;
            if (!m_dirty || Clock::now() < m_lastSend + kProgressInterval)
                continue;
            writeAll(m_out, LookupProtocol::encode(m_progress));
            m_dirty = false;
            m_lastSend = Clock::now();
        }
    }

    const int m_out;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const LookupResult* m_result = nullptr;
    LookupProtocol::Progress m_progress;
    bool m_dirty = false;
    bool m_stopping = false;
    Clock::time_point m_lastSend;
    std::thread m_sender;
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
