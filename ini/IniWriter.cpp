// SPDX-License-Identifier: MIT
#include "ini/IniWriter.h"

#include "ini/IniFileIo.h"
#include "ini/IniFileLock.h"
#include "ini/IniSaveFailures.h"

namespace {

// Long enough for another program's update to finish, short enough that a
// program hung while holding the lock costs one dropped write, not a stuck
// queue.
constexpr auto kLockWait = std::chrono::milliseconds(2000);
// How long the last holder's release waits for queued writes.
constexpr auto kFinishWait = std::chrono::milliseconds(1000);

} // namespace

QString IniWriter::writeBatch(const QString& path, const IniBatch& batch, std::stop_token stop)
{
    if (path.isEmpty())
        return {};
    IniFileLock lock(path + QStringLiteral(".lock"));
    if (!lock.lock(kLockWait, std::move(stop)))
        return lock.reason();
    IniFileContent content = readIniFile(path);
    // A device in place of the file (a link to /dev/null, say) means "keep
    // nothing here": quietly.
    if (content.state == IniFileContent::State::Device)
        return {};
    if (!content.isReplaceable())
        return content.reason;
    if (!batch.applyTo(content.document))
        return {};
    return replaceIniFile(path, content.document);
}

std::shared_ptr<IniWriter> IniWriter::shared()
{
    static std::mutex mutex;
    static std::weak_ptr<IniWriter> current;
    const std::lock_guard guard(mutex);
    std::shared_ptr<IniWriter> writer = current.lock();
    if (!writer) {
        writer = std::make_shared<IniWriter>(Passkey());
        current = writer;
    }
    return writer;
}

IniWriter::IniWriter(Passkey)
    // Made here, on the thread that first writes (the window's), so that it
    // never belongs to the writer's thread, which ends before it does.
    : m_failures(IniSaveFailures::instance()), m_thread([this] { run(); })
{}

IniWriter::~IniWriter()
{
    waitIdle(kFinishWait);
    {
        const std::lock_guard guard(m_mutex);
        m_stop.request_stop();
    }
    m_changed.notify_all();
    m_thread.join();
}

void IniWriter::enqueue(QString path, IniBatch batch)
{
    {
        const std::lock_guard guard(m_mutex);
        m_jobs.push_back({std::move(path), std::move(batch)});
    }
    m_changed.notify_all();
}

QList<IniBatch> IniWriter::pending(const QString& path) const
{
    const std::lock_guard guard(m_mutex);
    QList<IniBatch> batches;
    for (const Job& job : m_jobs) {
        if (job.path == path)
            batches.append(job.batch);
    }
    return batches;
}

bool IniWriter::waitIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(m_mutex);
    return m_changed.wait_for(guard, timeout, [this] { return m_jobs.empty(); });
}

void IniWriter::run()
{
    std::unique_lock guard(m_mutex);
    for (;;) {
        m_changed.wait(guard, [this] { return m_stop.stop_requested() || !m_jobs.empty(); });
        // Jobs still queued when the writer finishes are dropped.
        if (m_stop.stop_requested())
            return;
        const Job job = m_jobs.front();
        guard.unlock();
        const QString failure = writeBatch(job.path, job.batch, m_stop.get_token());
        if (!failure.isEmpty())
            emit m_failures->saveFailed(job.path, failure);
        guard.lock();
        m_jobs.pop_front();
        m_changed.notify_all();
    }
}
