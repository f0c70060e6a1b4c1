// SPDX-License-Identifier: MIT
#pragma once

#include "cli/QueryOutcome.h"
#include "lookup/LookupClient.h"

#include <QObject>
#include <QTimer>

#include <optional>

// One lane of nimbrel-lookup: a lookup client (whose helper stays ready
// between queries) running one query at a time, and the query's deadline.
class QueryJob : public QObject
{
    Q_OBJECT

public:
    QueryJob(IpVersion ipVersion, std::optional<int> timeoutMs, QObject* parent = nullptr);

    bool isBusy() const { return m_index >= 0; }
    // Starts the lookup of query, the query numbered index; the job must not
    // be busy. Its outcome arrives as finished(), also when it times out.
    void start(qsizetype index, const QString& query);

signals:
    void finished(qsizetype index, const QueryOutcome& outcome);

private:
    void takeResult(const LookupResult& result);
    void giveUp();
    void finish(const QueryOutcome& outcome);

    const IpVersion m_ipVersion;
    const std::optional<int> m_timeoutMs;
    LookupClient m_client;
    QTimer m_deadline;
    qsizetype m_index = -1;
    QString m_query;
};
