#pragma once

#include "lookup/LookupResult.h"

#include <QObject>

#include <memory>
#include <string>

class LookupMailbox;
class Resolver;

// Runs lookups on threads of their own for a window on the GUI thread.
//
// start() runs LookupThreadProc on a new thread with a state of its own; the
// thread alone writes it. Progress and the finished result arrive as this
// object's signals on the GUI thread, only for the current lookup. abandon()
// drops the current lookup at once, without waiting: its thread finishes its
// resolver call on its own, releases what it holds itself, and whatever it
// still produces is discarded. A destroyed runner abandons its lookup the same
// way. Because a resolver call can block for a long time, abandoned threads
// may linger; at most maxLiveThreads exist at once, beyond which start()
// refuses.
class LookupRunner : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxLiveThreads = 8;

    explicit LookupRunner(int maxLiveThreads = kDefaultMaxLiveThreads, QObject* parent = nullptr);
    ~LookupRunner() override;

    // Starts a lookup of narrowQuery (see NarrowQuery) for the IP version ipv
    // (0: IPv4, else IPv6) through resolver, which the thread keeps alive.
    // A current lookup is abandoned first. Returns false, with no lookup
    // pending, when the thread cannot be started or the cap of live lookup
    // threads is reached.
    bool start(int ipv, std::string narrowQuery, std::shared_ptr<Resolver> resolver);

    // Abandons the current lookup, if any, and returns at once. No signal of
    // that lookup is emitted afterwards.
    void abandon();

    // Whether a started lookup has neither finished nor been abandoned.
    bool isRunning() const { return m_current != 0; }

    // Lookup threads that have not ended yet, abandoned ones included.
    int liveThreads() const;
    int maxLiveThreads() const { return m_maxLiveThreads; }

signals:
    // The progress range becomes 0..max.
    void progressRange(int max);
    // The progress position becomes pos.
    void progressPos(int pos);
    // The lookup has ended; result is a copy made after the worker's last
    // write. isRunning() is already false when this is emitted.
    void finished(const LookupResult& result);

private:
    // GUI thread, queued by the mailbox: emits the signals for the events
    // queued there.
    Q_INVOKABLE void deliverEvents();

    const int m_maxLiveThreads;
    std::shared_ptr<LookupMailbox> m_mailbox;
    quint64 m_current = 0;
    quint64 m_nextId = 1;
};
