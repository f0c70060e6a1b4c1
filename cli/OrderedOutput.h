// SPDX-License-Identifier: MIT
#pragma once

#include "cli/QueryOutcome.h"

#include <QtGlobal>

#include <functional>
#include <map>

// Puts outcomes that finish in any order back into the order of their
// queries: each is handed to the sink as soon as every earlier one has been.
class OrderedOutput
{
public:
    using Sink = std::function<void(const QueryOutcome&)>;

    explicit OrderedOutput(Sink sink);

    // The outcome of the query numbered index (from 0, each number once).
    void add(qsizetype index, QueryOutcome outcome);

    // How many outcomes went to the sink so far.
    qsizetype written() const { return m_next; }
    // The worst status among the outcomes written.
    QueryOutcome::Status worst() const { return m_worst; }

private:
    Sink m_sink;
    std::map<qsizetype, QueryOutcome> m_waiting;
    qsizetype m_next = 0;
    QueryOutcome::Status m_worst = QueryOutcome::Status::Found;
};
