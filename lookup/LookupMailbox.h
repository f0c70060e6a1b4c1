#pragma once

#include "lookup/LookupResult.h"

#include <QtGlobal>

#include <mutex>
#include <optional>
#include <vector>

class LookupRunner;

// The one place where lookup threads and the runner on the GUI thread meet.
// Threads post their progress and completion here, tagged with their lookup
// id; the runner takes them on the GUI thread. Only events of the runner's
// current lookup are kept, so an abandoned lookup's output is dropped here.
// The mailbox outlives the runner (threads hold it too): the runner detaches
// in its destructor, after which every post is dropped and nothing touches
// the runner any more.
class LookupMailbox
{
public:
    enum class Kind { Range, Pos, Done };
    struct Event
    {
        quint64 id = 0;
        Kind kind = Kind::Pos;
        int value = 0;
        std::optional<LookupResult> result; // with Done only
    };

    LookupMailbox(LookupRunner* runner, int maxLiveThreads);

    // GUI thread. Counts a new lookup thread in; false when the cap of live
    // threads is reached.
    bool reserveThread();
    // Any thread. Counts a lookup thread out: by the thread as its very last
    // use of anything shared, or by the runner when the thread never started.
    void releaseThread();
    int liveThreads() const;

    // GUI thread. Only events of this lookup are kept from now on (0: none).
    void setCurrent(quint64 id);
    // GUI thread. The queued events of the current lookup, oldest first.
    std::vector<Event> take();
    // GUI thread, from the runner's destructor.
    void detach();

    // Lookup threads. Whether an event of lookup id would still be kept.
    bool wants(quint64 id) const;
    // Lookup threads. Queues the event and wakes the runner, or drops it.
    void post(Event event);

private:
    mutable std::mutex m_mutex;
    LookupRunner* m_runner;
    const int m_maxLiveThreads;
    int m_liveThreads = 0;
    quint64 m_current = 0;
    std::vector<Event> m_events;
};
