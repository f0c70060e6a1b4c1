// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniBatch.h"

#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

class IniSaveFailures;

// The process's one INI writer: a thread that takes queued batches in order
// and, for each, locks the file (IniFileLock, waiting at most about 2 s for
// another program), reads it, applies the batch, syncs the new content and
// renames it into place (replaceIniFile). Whoever queues a batch never waits
// for the disk. A batch that fails (lock not taken, file read-only, folder
// missing, disk full, a failed sync, file too large to read or to write
// whole) changes nothing and is told through IniSaveFailures, as is one
// that finds a folder or a pipe in place of the file; one that finds a
// device there (a link to /dev/null) is dropped quietly.
class IniWriter
{
    // Only shared() makes a writer.
    struct Passkey
    {
        explicit Passkey() = default;
    };

public:
    // The process's writer, started on first use; it lives while anyone
    // holds it, and the last holder's release finishes it (see ~IniWriter).
    static std::shared_ptr<IniWriter> shared();
    explicit IniWriter(Passkey);

    // Waits up to about 1 s for the queued batches to be written, then drops
    // those not yet started, cuts short a wait for the lock and ends the
    // thread once the batch in hand (if any) is done.
    ~IniWriter();
    IniWriter(const IniWriter&) = delete;
    IniWriter& operator=(const IniWriter&) = delete;

    void enqueue(QString path, IniBatch batch);
    // The batches queued for path and not yet written or dropped, in order
    // (the one being written among them).
    QList<IniBatch> pending(const QString& path) const;
    // Waits until the queue is empty: every batch has been written or
    // dropped. False when timeout passes first.
    bool waitIdle(std::chrono::milliseconds timeout) const;

    // One locked read-change-replace of path on the caller's thread: the
    // reason it failed, or an empty string when path holds the change (or
    // is a device, which is left alone).
    static QString writeBatch(const QString& path, const IniBatch& batch, std::stop_token stop);

private:
    void run();

    struct Job
    {
        QString path;
        IniBatch batch;
    };

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    // The front job stays queued while it is being written, so that reads
    // keep seeing it until the file holds it.
    std::deque<Job> m_jobs;
    // Requested (under m_mutex) when the writer finishes; also cuts short a
    // wait for the lock.
    std::stop_source m_stop;
    IniSaveFailures* m_failures;
    // Last: started once everything it uses exists.
    std::thread m_thread;
};
