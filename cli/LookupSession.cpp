// SPDX-License-Identifier: MIT
#include "cli/LookupSession.h"

#include "cli/QueryRefusal.h"
#include "lookup/NarrowQuery.h"
#include "resolve/TaggedLookups.h"

namespace {

// Queries the helper holds per job: twice the answers it holds back per job,
// so that while it holds a batch its threads still have the next ones until
// the top-up that batch brings arrives.
constexpr std::size_t kSentPerJob = 2 * TaggedLookups::kHeldPerRunning;

} // namespace

LookupSession::LookupSession(const LookupOptions& options, OrderedOutput::Sink sink,
                             QObject* parent)
    : QObject(parent), m_options(options), m_output(std::move(sink)),
      m_client({QStringLiteral("--at-once"), QString::number(options.jobs)})
{
    connect(&m_client, &LookupClient::answered, this, &LookupSession::takeAnswer);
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
    const auto sent = m_sent.find(tag);
    if (sent == m_sent.end())
        return;
    const auto [index, query] = std::move(sent->second);
    m_sent.erase(sent);
    output(index, result.status == LookupStatus::TimedOut
                      ? QueryOutcome::timedOut(query, m_options.ipVersion, *m_options.timeoutMs)
                      : QueryOutcome::fromResult(query, m_options.ipVersion, result));
    dispatch();
}

void LookupSession::output(qsizetype index, const QueryOutcome& outcome)
{
    m_output.add(index, outcome);
    if (m_queryCount - m_output.written() < kQueuedPerJob * m_options.jobs)
        m_stdin.resume();
    finishIfDone();
}

// Tops the helper up to kSentPerJob queries per job: it always has the next
// ones ready as it ends lookups, so its threads go from one to the next and
// hand their answers over in batches. The queries begun in one wake leave
// in one write (the client's buffer goes out when the event loop runs on).
void LookupSession::dispatch()
{
    const std::size_t most = kSentPerJob * static_cast<std::size_t>(m_options.jobs);
    while (!m_pending.empty() && m_sent.size() < most) {
        auto [index, query] = std::move(m_pending.front());
        m_pending.pop_front();
        const int tag =
            m_client.begin({m_options.ipVersion, narrowQuery(query), m_options.maxRecords},
                           m_options.timeoutMs.value_or(0));
        m_sent.emplace(tag, std::pair(index, std::move(query)));
    }
}

void LookupSession::finishIfDone()
{
    if (m_finished || !m_inputEnded || m_output.written() < m_queryCount)
        return;
    m_finished = true;
    emit finished(m_inputFailed ? 1 : exitStatusFor(m_output.worst()));
}
