#include "lookup/LookupRunner.h"

#include "lookup/LookupMailbox.h"
#include "lookup/LookupReporter.h"
#include "lookup/LookupThreadProc.h"
#include "lookup/Resolver.h"

#include <system_error>
#include <thread>

namespace {

// Everything one lookup thread owns. Only that thread touches it once it
// runs, and it is released there, however long the resolver takes.
struct LookupJob
{
    quint64 id = 0;
    LookupRequest request;
    LookupResult result;
    std::shared_ptr<Resolver> resolver;
    std::shared_ptr<LookupMailbox> mailbox;
};

// Forwards the worker's reports to the mailbox, tagged with the lookup id.
class MailboxReporter final : public LookupReporter
{
public:
    MailboxReporter(LookupMailbox& mailbox, quint64 id, const LookupResult& result)
        : m_mailbox(mailbox), m_id(id), m_result(result)
    {}

    void setRange(int max) override { post(LookupMailbox::Kind::Range, max); }
    void setPos(int pos) override { post(LookupMailbox::Kind::Pos, pos); }
    void done() override
    {
        // An abandoned lookup's result is not even copied.
        if (!m_mailbox.wants(m_id))
            return;
        m_mailbox.post({m_id, LookupMailbox::Kind::Done, 0, m_result});
    }

private:
    void post(LookupMailbox::Kind kind, int value) { m_mailbox.post({m_id, kind, value, {}}); }

    LookupMailbox& m_mailbox;
    const quint64 m_id;
    const LookupResult& m_result;
};

void runJob(std::unique_ptr<LookupJob> job)
{
    const std::shared_ptr<LookupMailbox> mailbox = job->mailbox;
    {
        MailboxReporter reporter(*mailbox, job->id, job->result);
        LookupThreadProc(job->request, job->result, *job->resolver, reporter);
    }
    // Released here, by this thread, whether or not the lookup was abandoned.
    job.reset();
    mailbox->releaseThread();
}

} // namespace

LookupRunner::LookupRunner(int maxLiveThreads, QObject* parent)
    : QObject(parent), m_maxLiveThreads(maxLiveThreads),
      m_mailbox(std::make_shared<LookupMailbox>(this, maxLiveThreads))
{}

LookupRunner::~LookupRunner()
{
    m_mailbox->detach();
}

bool LookupRunner::start(int ipv, std::string narrowQuery, std::shared_ptr<Resolver> resolver)
{
    abandon();
    if (!resolver || !m_mailbox->reserveThread())
        return false;

    auto job = std::make_unique<LookupJob>();
    job->id = m_nextId++;
    job->request = LookupRequest{ipv, std::move(narrowQuery)};
    job->resolver = std::move(resolver);
    job->mailbox = m_mailbox;
    const quint64 id = job->id;

    // Current before the thread runs, so that its first report is kept.
    m_mailbox->setCurrent(id);
    try {
        std::thread(runJob, std::move(job)).detach();
    } catch (const std::system_error&) {
        m_mailbox->setCurrent(0);
        m_mailbox->releaseThread();
        return false;
    }
    m_current = id;
    return true;
}

void LookupRunner::abandon()
{
    m_current = 0;
    m_mailbox->setCurrent(0);
}

int LookupRunner::liveThreads() const
{
    return m_mailbox->liveThreads();
}

void LookupRunner::deliverEvents()
{
    for (LookupMailbox::Event& event : m_mailbox->take()) {
        // A slot may have abandoned or restarted the lookup meanwhile.
        if (event.id != m_current)
            continue;
        switch (event.kind) {
        case LookupMailbox::Kind::Range:
            emit progressRange(event.value);
            break;
        case LookupMailbox::Kind::Pos:
            emit progressPos(event.value);
            break;
        case LookupMailbox::Kind::Done:
            m_current = 0;
            m_mailbox->setCurrent(0);
            emit finished(*event.result);
            break;
        }
    }
}
