#include "lookup/LookupMailbox.h"

#include "lookup/LookupRunner.h"

#include <QMetaObject>

#include <utility>

LookupMailbox::LookupMailbox(LookupRunner* runner, int maxLiveThreads)
    : m_runner(runner), m_maxLiveThreads(maxLiveThreads)
{}

bool LookupMailbox::reserveThread()
{
    const std::lock_guard lock(m_mutex);
    if (m_liveThreads >= m_maxLiveThreads)
        return false;
    ++m_liveThreads;
    return true;
}

void LookupMailbox::releaseThread()
{
    const std::lock_guard lock(m_mutex);
    --m_liveThreads;
}

int LookupMailbox::liveThreads() const
{
    const std::lock_guard lock(m_mutex);
    return m_liveThreads;
}

void LookupMailbox::setCurrent(quint64 id)
{
    const std::lock_guard lock(m_mutex);
    m_current = id;
    m_events.clear();
}

std::vector<LookupMailbox::Event> LookupMailbox::take()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_events, {});
}

void LookupMailbox::detach()
{
    const std::lock_guard lock(m_mutex);
    m_runner = nullptr;
    m_current = 0;
    m_events.clear();
}

bool LookupMailbox::wants(quint64 id) const
{
    const std::lock_guard lock(m_mutex);
    return m_runner && id != 0 && id == m_current;
}

void LookupMailbox::post(Event event)
{
    const std::lock_guard lock(m_mutex);
    if (!m_runner || event.id == 0 || event.id != m_current)
        return;
    const bool wake = m_events.empty();
    m_events.push_back(std::move(event));
    // One wake-up per batch; the runner takes everything queued by then. The
    // lock keeps the runner alive for this call, since it detaches under the
    // same lock, and Qt drops a queued call whose receiver is deleted. The
    // call is made by name: the queued event then carries nothing that our
    // code reads on the GUI thread before it takes the lock, so the only
    // hand-over between the threads is the one this mutex orders.
    if (wake)
        QMetaObject::invokeMethod(m_runner, "deliverEvents", Qt::QueuedConnection);
}
