// SPDX-License-Identifier: MIT
#include "cli/LookupSession.h"

#include "cli/QueryRefusal.h"
#include "lookup/NarrowQuery.h"

#include <algorithm>

LookupSession::LookupSession(const LookupOptions& options, OrderedOutput::Sink sink,
                             QObject* parent)
    : QObject(parent), m_options(options), m_output(std::move(sink))
{
    connect(&m_client, &LookupClient::answered, this, &LookupSession::takeAnswer);
    m_deadline.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; a query must get its full time.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &LookupSession::giveUpLate);
    connect(&m_stdin, &StdinQueries::query, this, &LookupSession::enqueue);
    connect(&m_stdin, &StdinQueries::lineTooLong, this, [this](qsizetype lineNumber) {
        failInput(QStringLiteral("standard input line %1: longer than %2 bytes, skipped")
                      .arg(lineNumber)
                      .arg(StdinQueries::kMaxLineBytes));
    });
    connect(&m_stdin, &StdinQueries::ended, this, [this](bool ok, const QString& errorText) {
        if (!ok)
            failInput(QStringLiteral("cannot read standard input: %1").arg(errorText));
        takeArguments();
    });
}

LookupSession::~LookupSession() = default;

void LookupSession::start()
{
    takeArguments();
}

// Takes the arguments in order up to the next "-", whose lines come from
// standard input before the arguments after it.
void LookupSession::takeArguments()
{
    while (m_nextArgument < m_options.queries.size()) {
        const QString& query = m_options.queries.at(m_nextArgument++);
        if (query == QStringLiteral("-")) {
            m_stdin.start();
            return;
        }
        enqueue(query);
    }
    m_inputEnded = true;
    finishIfDone();
}

void LookupSession::failInput(const QString& errorText)
{
    m_inputFailed = true;
    emit inputFailed(errorText);
}

void LookupSession::enqueue(const QString& query)
{
    const qsizetype index = m_queryCount++;
    if (m_queryCount - m_output.written() >= kQueuedPerJob * m_options.jobs)
        m_stdin.pause();
    if (const std::optional<QString> refusal = queryRefusal(query)) {
        output(index, QueryOutcome::refused(query, m_options.ipVersion, *refusal));
        return;
    }
    m_pending.emplace_back(index, query);
    dispatch();
}

void LookupSession::takeAnswer(int tag, const LookupResult& result)
{
    const auto running = std::find_if(m_running.begin(), m_running.end(),
                                      [tag](const Running& r) { return r.tag == tag && !r.ended; });
    if (running == m_running.end())
        return;
    running->ended = true;
    --m_inFlight;
    const QueryOutcome outcome =
        QueryOutcome::fromResult(running->query, m_options.ipVersion, result);
    const qsizetype index = running->index;
    settle();
    output(index, outcome);
    dispatch();
}

// Every query past its deadline ends as timed out, its lookup forgotten.
void LookupSession::giveUpLate()
{
    for (Running& running : m_running) {
        if (running.ended)
            continue;
        if (!running.deadline.hasExpired())
            break;
        running.ended = true;
        --m_inFlight;
        m_client.forget(running.tag);
        output(running.index,
               QueryOutcome::timedOut(running.query, m_options.ipVersion, *m_options.timeoutMs));
    }
    settle();
    dispatch();
}

// Drops the ended queries from the front and sets the timer for the oldest
// one still running.
void LookupSession::settle()
{
    while (!m_running.empty() && m_running.front().ended)
        m_running.pop_front();
    if (m_running.empty() || !m_options.timeoutMs)
        m_deadline.stop();
    else
        m_deadline.start(std::chrono::milliseconds(m_running.front().deadline.remainingTime()));
}

void LookupSession::output(qsizetype index, const QueryOutcome& outcome)
{
    m_output.add(index, outcome);
    if (m_queryCount - m_output.written() < kQueuedPerJob * m_options.jobs)
        m_stdin.resume();
    finishIfDone();
}

void LookupSession::dispatch()
{
    const bool wasIdle = m_inFlight == 0;
    while (!m_pending.empty() && m_inFlight < m_options.jobs) {
        auto [index, query] = std::move(m_pending.front());
        m_pending.pop_front();
        const int tag = m_client.begin({m_options.ipVersion, narrowQuery(query)});
        const QDeadlineTimer deadline =
            m_options.timeoutMs ? QDeadlineTimer(*m_options.timeoutMs, Qt::PreciseTimer)
                                : QDeadlineTimer(QDeadlineTimer::Forever);
        m_running.push_back({tag, index, query, deadline});
        ++m_inFlight;
    }
    if (wasIdle && m_inFlight > 0)
        settle();
}

void LookupSession::finishIfDone()
{
    if (m_finished || !m_inputEnded || m_output.written() < m_queryCount)
        return;
    m_finished = true;
    emit finished(m_inputFailed ? 1 : exitStatusFor(m_output.worst()));
}
