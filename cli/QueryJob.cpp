// SPDX-License-Identifier: MIT
#include "cli/QueryJob.h"

#include "lookup/NarrowQuery.h"

QueryJob::QueryJob(IpVersion ipVersion, std::optional<int> timeoutMs, QObject* parent)
    : QObject(parent), m_ipVersion(ipVersion), m_timeoutMs(timeoutMs)
{
    m_deadline.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; a query must get its full time.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_client, &LookupClient::finished, this, &QueryJob::takeResult);
    connect(&m_deadline, &QTimer::timeout, this, &QueryJob::giveUp);
}

void QueryJob::add(qsizetype index, const QString& query)
{
    Q_ASSERT(hasRoom());
    m_held.push_back({index, query});
    // A query's time counts from when the helper begins it.
    if (m_timeoutMs && m_held.size() == 1)
        m_deadline.start(*m_timeoutMs);
    send(query);
}

void QueryJob::send(const QString& query)
{
    m_client.queue({m_ipVersion, narrowQuery(query)});
}

void QueryJob::takeResult(const LookupResult& result)
{
    if (!m_held.empty())
        finishFirst(QueryOutcome::fromResult(m_held.front().query, m_ipVersion, result));
}

// The helper of a lookup past its deadline is killed with the query it held
// next, which goes again to the fresh helper the client starts.
void QueryJob::giveUp()
{
    if (m_held.empty())
        return;
    m_client.abandon();
    for (auto next = m_held.begin() + 1; next != m_held.end(); ++next)
        send(next->query);
    finishFirst(QueryOutcome::timedOut(m_held.front().query, m_ipVersion, *m_timeoutMs));
}

void QueryJob::finishFirst(const QueryOutcome& outcome)
{
    const qsizetype index = m_held.front().index;
    m_held.pop_front();
    if (m_timeoutMs && !m_held.empty())
        m_deadline.start(*m_timeoutMs);
    else
        m_deadline.stop();
    emit finished(index, outcome);
}
