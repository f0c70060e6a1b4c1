// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupReporter.h"
#include "resolve/LookupResult.h"

#include <string>
#include <vector>

// Keeps every report as a line ("range 15", "pos 3", "done") so a test can
// compare the whole sequence, and the result done() gave.
class RecordingReporter final : public LookupReporter
{
public:
    void setRange(int max) override { events.push_back("range " + std::to_string(max)); }
    void setPos(int pos) override { events.push_back("pos " + std::to_string(pos)); }
    void done(const LookupResult& finished) override
    {
        events.push_back("done");
        result = finished;
    }

    std::vector<std::string> events;
    LookupResult result;
};
