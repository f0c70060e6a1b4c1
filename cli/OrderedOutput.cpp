// SPDX-License-Identifier: MIT
#include "cli/OrderedOutput.h"

#include <algorithm>

// Parks outcomes in a map sorted by query number until the gap before them closes.
OrderedOutput::OrderedOutput(Sink sink) : m_sink(std::move(sink))
{}

void OrderedOutput::add(qsizetype index, QueryOutcome outcome)
{
    m_waiting.emplace(index, std::move(outcome));
    // With m_next at 1, outcome 2 waits; adding 1 then releases both.
    for (auto it = m_waiting.begin(); it != m_waiting.end() && it->first == m_next;
         it = m_waiting.erase(it), ++m_next) {
        m_worst = std::max(m_worst, it->second.status);
        m_sink(it->second);
    }
}
