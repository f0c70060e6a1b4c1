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

void QueryJob::start(qsizetype index, const QString& query)
{
    Q_ASSERT(!isBusy());
    m_index = index;
    m_query = query;
    if (m_timeoutMs)
        m_deadline.start(*m_timeoutMs);
    m_client.start({m_ipVersion, narrowQuery(query)});
}

void QueryJob::takeResult(const LookupResult& result)
{
    if (isBusy())
        finish(QueryOutcome::fromResult(m_query, m_ipVersion, result));
}

// The helper of a lookup past its deadline is killed; the client starts a
// fresh one for the next query.
void QueryJob::giveUp()
{
    if (!isBusy())
        return;
    m_client.abandon();
    finish(QueryOutcome::timedOut(m_query, m_ipVersion, *m_timeoutMs));
}

void QueryJob::finish(const QueryOutcome& outcome)
{
    m_deadline.stop();
    const qsizetype index = m_index;
    m_index = -1;
    emit finished(index, outcome);
}
