// SPDX-License-Identifier: MIT
#include "cli/LookupSession.h"

#include "cli/QueryJob.h"
#include "cli/QueryRefusal.h"

LookupSession::LookupSession(const LookupOptions& options, OrderedOutput::Sink sink,
                             QObject* parent)
    : QObject(parent), m_options(options), m_output(std::move(sink))
{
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

// Runs inside the client's finished signal, so the job's next query starts
// from the event loop, once the client has returned from that signal.
void LookupSession::takeOutcome(qsizetype index, const QueryOutcome& outcome)
{
    if (!m_pending.empty())
        QMetaObject::invokeMethod(this, &LookupSession::dispatch, Qt::QueuedConnection);
    output(index, outcome);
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
    while (!m_pending.empty()) {
        QueryJob* job = jobWithRoom();
        if (!job)
            return;
        auto [index, query] = std::move(m_pending.front());
        m_pending.pop_front();
        job->add(index, query);
    }
}

// The job holding the fewest queries, as long as it has room for one more; a
// new one while every job is busy and there are fewer than the options allow;
// or none.
QueryJob* LookupSession::jobWithRoom()
{
    QueryJob* least = nullptr;
    for (const auto& job : m_jobs)
        if (!least || job->held() < least->held())
            least = job.get();
    if (least && least->held() == 0)
        return least;
    if (static_cast<int>(m_jobs.size()) >= m_options.jobs)
        return least && least->hasRoom() ? least : nullptr;
    auto job = std::make_unique<QueryJob>(m_options.ipVersion, m_options.timeoutMs);
    connect(job.get(), &QueryJob::finished, this, &LookupSession::takeOutcome);
    m_jobs.push_back(std::move(job));
    return m_jobs.back().get();
}

void LookupSession::finishIfDone()
{
    if (m_finished || !m_inputEnded || m_output.written() < m_queryCount)
        return;
    m_finished = true;
    emit finished(m_inputFailed ? 1 : exitStatusFor(m_output.worst()));
}
