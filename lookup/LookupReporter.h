#pragma once

// Where the lookup worker reports to while it runs. The calls come from the
// worker's thread, in the order the worker makes them.
class LookupReporter
{
public:
    virtual ~LookupReporter() = default;

    // The progress range becomes 0..max.
    virtual void setRange(int max) = 0;
    // The progress position becomes pos.
    virtual void setPos(int pos) = 0;
    // The lookup has ended; called exactly once per run, as the worker's last
    // action, after its last write to the result.
    virtual void done() = 0;
};
