// SPDX-License-Identifier: MIT
#pragma once

struct LookupResult;

// Where a lookup (runLookup) reports to while it runs. The calls come from
// the thread that runs it, in the order it makes them.
class LookupReporter
{
public:
    virtual ~LookupReporter() = default;

    // The progress range becomes 0..max.
    virtual void setRange(int max) = 0;
    // The progress position becomes pos, which is never below 0 nor above
    // the latest max given to setRange(): the helper's stream carries no
    // position above LookupResult::kMaxRecords, and a reader takes one for a broken stream.
    virtual void setPos(int pos) = 0;
    // Called about once per frame while the lookup waits on its reverse
    // lookups; a reporter that holds progress back may pass it on now.
    virtual void flush() {}
    // The lookup has ended with result; called exactly once per run, as its
    // last action.
    virtual void done(const LookupResult& result) = 0;
};
