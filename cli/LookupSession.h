// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandLine.h"
#include "cli/OrderedOutput.h"
#include "cli/StdinQueries.h"
#include "lookup/LookupClient.h"

#include <QObject>

#include <deque>
#include <unordered_map>

// Runs the queries of one nimbrel-lookup command: takes them from the
// arguments and standard input in order, resolves up to options.jobs at once,
// side by side in one helper (LookupClient::begin), each with its own time
// limit, and hands each outcome to the sink in the queries' order as soon as
// the earlier ones are out. A query that cannot be looked up whole
// (queryRefusal) is refused without a lookup.
//
// Memory stays bounded whatever the input: standard input is read only while
// fewer than kQueuedPerJob * options.jobs queries wait for a lookup or for
// their turn to be printed.
class LookupSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int kQueuedPerJob = 16;

    LookupSession(const LookupOptions& options, OrderedOutput::Sink sink,
                  QObject* parent = nullptr);
    ~LookupSession() override;

    // Begins; finished() follows from the event loop.
    void start();

signals:
    // Standard input could not be read (the queries read before still run),
    // or a line of it was skipped; errorText says which.
    void inputFailed(const QString& errorText);
    // Every outcome has gone to the sink; exitStatus as exitStatusFor(), or 1
    // when standard input failed.
    void finished(int exitStatus);

private:
    void takeArguments();
    void enqueue(const QString& query);
    void takeAnswer(int tag, const LookupResult& result);
    void output(qsizetype index, const QueryOutcome& outcome);
    void failInput(const QString& errorText);
    void dispatch();
    void finishIfDone();

    const LookupOptions m_options;
    OrderedOutput m_output;
    StdinQueries m_stdin;
    qsizetype m_nextArgument = 0;
    bool m_inputEnded = false;
    bool m_inputFailed = false;
    bool m_finished = false;
    qsizetype m_queryCount = 0;
    std::deque<std::pair<qsizetype, QString>> m_pending;
    LookupClient m_client;
    // The queries the helper holds, by tag: their numbers and texts.
    std::unordered_map<int, std::pair<qsizetype, QString>> m_sent;
};
