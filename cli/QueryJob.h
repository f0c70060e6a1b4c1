// SPDX-License-Identifier: MIT
#pragma once

#include "cli/QueryOutcome.h"
#include "lookup/LookupClient.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

// One lane of nimbrel-lookup: a lookup client whose helper runs one query at
// a time and holds the next one ready behind it, so it starts the moment the
// one before ends; and the running query's deadline.
class QueryJob : public QObject
{
    Q_OBJECT

public:
    // Queries held by the helper at once: the running one and the next.
    static constexpr std::size_t kQueriesHeld = 2;

    QueryJob(IpVersion ipVersion, std::optional<int> timeoutMs, QObject* parent = nullptr);

    // How many queries the job holds (running or next).
    std::size_t held() const { return m_held.size(); }
    bool hasRoom() const { return m_held.size() < kQueriesHeld; }
    // Adds query, the query numbered index, behind those held; the job must
    // have room. Its outcome arrives as finished(), also when it times out.
    void add(qsizetype index, const QString& query);

signals:
    void finished(qsizetype index, const QueryOutcome& outcome);

private:
    struct Held
    {
        qsizetype index;
        QString query;
    };

    void send(const QString& query);
    void takeResult(const LookupResult& result);
    void giveUp();
    void finishFirst(const QueryOutcome& outcome);

    const IpVersion m_ipVersion;
    const std::optional<int> m_timeoutMs;
    LookupClient m_client;
    QTimer m_deadline;
    std::deque<Held> m_held; // in the order sent, the running one first
};
