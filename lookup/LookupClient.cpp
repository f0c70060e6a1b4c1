// SPDX-License-Identifier: MIT
#include "lookup/LookupClient.h"

#include "lookup/HelperLaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>

#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace {

const QString kHelperName = QStringLiteral(NIMBREL_HELPER_FILE);

// A killed helper is gone at once; this only bounds the wait for the kernel
// to report it.
constexpr int kReapTimeoutMs = 1000;

// Helper programs that could not be started in this process. None is tried
// again, so a missing helper costs one attempt and not one per lookup.
QMutex unstartableMutex;
QHash<QString, QString> unstartablePrograms; // program -> the system's reason

std::optional<QString> unstartableReason(const QString& program)
{
    const QMutexLocker lock(&unstartableMutex);
    const auto found = unstartablePrograms.constFind(program);
    return found == unstartablePrograms.cend() ? std::nullopt : std::optional(*found);
}

// Remembers program as one that cannot start and, the first time, says so on
// standard error as "PROGRAM-NAME: cannot start PATH: REASON".
void reportUnstartable(const QString& program, const QString& reason)
{
    {
        const QMutexLocker lock(&unstartableMutex);
        if (unstartablePrograms.contains(program))
            return;
        unstartablePrograms.insert(program, reason);
    }
    const QByteArray line = QStringLiteral("%1: cannot start %2: %3\n")
                                .arg(QCoreApplication::applicationName(), program, reason)
                                .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QString lookupHelperPath()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(kHelperName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(
        programDir.filePath(QStringLiteral(NIMBREL_LIBEXEC_FROM_BIN "/") + kHelperName));
}

LookupClient::LookupClient(QObject* parent) : LookupClient(QStringList(), parent)
{}

LookupClient::LookupClient(const QStringList& helperArguments, QObject* parent)
    : LookupClient(lookupHelperPath(), helperArguments, parent)
{}

LookupClient::LookupClient(const QString& program, const QStringList& arguments, QObject* parent)
    : QObject(parent), m_program(program), m_arguments(arguments)
{
    startHelper();
}

LookupClient::~LookupClient()
{
    // The ready helper and any killed one not yet reaped: none is left
    // behind, and none is waited for beyond its death.
    for (QProcess* helper : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        helper->disconnect(this);
        if (helper->state() != QProcess::NotRunning) {
            helper->kill();
            helper->waitForFinished(kReapTimeoutMs);
        }
    }
}

void LookupClient::setHelperProgram(const QString& program, const QStringList& arguments)
{
    m_program = program;
    m_arguments = arguments;
    if (outstanding() == 0) {
        retireHelper();
        startHelper();
    }
}

void LookupClient::start(const LookupRequest& request)
{
    abandon();
    readyHelper();
    ++m_outstanding;
    send(request);
}

// The first lookup after a quiet spell goes to a helper of the current
// program.
void LookupClient::readyHelper()
{
    if (outstanding() == 0) {
        if (m_helper && (m_helper->program() != m_program || m_helper->arguments() != m_arguments))
            retireHelper();
        if (!m_helper)
            startHelper();
        m_failureReason.clear();
    }
}

int LookupClient::begin(const LookupRequest& request, int timeoutMs)
{
    readyHelper();
    const int tag = m_nextTag;
    m_nextTag = tag == std::numeric_limits<int>::max() ? 0 : tag + 1;
    const LookupProtocol::TaggedRequest tagged{tag, request, std::max(timeoutMs, 0)};
    m_begun.emplace(tag, tagged);
    send(tagged);
    return tag;
}

void LookupClient::replaceHelper()
{
    retireHelper();
    startHelper();
    if (!m_helper) {
        failLater();
        return;
    }
    for (const auto& [tag, tagged] : m_begun)
        send(tagged);
}

// With no helper, the lookups sent fail from the event loop: once, for all
// those sent before it runs.
void LookupClient::send(const LookupProtocol::Message& message)
{
    if (!m_helper) {
        if (outstanding() == 1)
            failLater();
        return;
    }
    const std::string frame = LookupProtocol::encode(message);
    m_helper->write(frame.data(), static_cast<qint64>(frame.size()));
}

void LookupClient::failLater()
{
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            if (m_generation == generation)
                failLookups();
        },
        Qt::QueuedConnection);
}

void LookupClient::abandon()
{
    ++m_generation;
    if (outstanding() == 0)
        return;
    m_outstanding = 0;
    m_begun.clear();
    retireHelper();
    replenishLater();
}

void LookupClient::startHelper()
{
    if (std::optional<QString> reason = unstartableReason(m_program)) {
        m_failureReason = tr("cannot start %1: %2").arg(m_program, *reason);
        return;
    }
    auto* helper = new QProcess(this);
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prepareHelperLaunch(*helper);
    connect(helper, &QProcess::readyReadStandardOutput, this, &LookupClient::readHelper);
    connect(helper, &QProcess::errorOccurred, this, [this, helper](QProcess::ProcessError error) {
        // A helper that no longer reads has ended or failed to start, which
        // its own signal tells, with the reason; the query written to it
        // may be refused first.
        if (error == QProcess::WriteError)
            return;
        if (error == QProcess::FailedToStart) {
            // Qt puts the failed call before the system's reason ("execvp:
            // No such file or directory").
            const QString reason = helper->errorString().section(QStringLiteral(": "), -1);
            reportUnstartable(helper->program(), reason);
            m_failureReason = tr("cannot start %1: %2").arg(helper->program(), reason);
        } else if (helper == m_helper) {
            m_failureReason = error == QProcess::Crashed ? tr("the lookup helper crashed")
                                                         : helper->errorString();
        }
        helperGone(helper);
    });
    connect(helper, &QProcess::finished, this,
            [this, helper](int exitCode, QProcess::ExitStatus status) {
                if (helper != m_helper)
                    return;
                m_failureReason = status == QProcess::CrashExit
                                      ? tr("the lookup helper crashed")
                                      : tr("the lookup helper ended with status %1").arg(exitCode);
                helperGone(helper);
            });
    m_helper = helper;
    m_reader = {};
    helper->start(m_program, m_arguments);
}

void LookupClient::retireHelper()
{
    m_timedOut = 0;
    QProcess* helper = std::exchange(m_helper, nullptr);
    if (!helper)
        return;
    helper->disconnect(this);
    if (helper->state() == QProcess::NotRunning) {
        helper->deleteLater();
        return;
    }
    // Reaped when the kernel reports its end, never waited for here.
    connect(helper, &QProcess::finished, helper, &QObject::deleteLater);
    helper->kill();
}

void LookupClient::replenishLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_helper)
                startHelper();
        },
        Qt::QueuedConnection);
}

void LookupClient::readHelper()
{
    QProcess* const helper = m_helper;
    const QByteArray bytes = helper->readAllStandardOutput();
    m_reader.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (std::optional<LookupProtocol::Message> message = m_reader.next()) {
        if (!take(helper, *message)) {
            m_failureReason = tr("the lookup helper sent a damaged answer");
            helperFailed();
            return;
        }
        // A slot may have stopped or restarted the lookup meanwhile.
        if (m_helper != helper)
            return;
    }
    if (m_reader.broken()) {
        m_failureReason = tr("the lookup helper sent a damaged answer");
        helperFailed();
    }
}

// Whether message answers a lookup the helper holds.
bool LookupClient::take(QProcess* helper, const LookupProtocol::Message& message)
{
    if (const auto* answer = std::get_if<LookupProtocol::TaggedFinished>(&message)) {
        const auto begun = m_begun.find(answer->tag);
        const bool timedOut = answer->result.status == LookupStatus::TimedOut;
        // Only a lookup begun with a time limit can run past it.
        if (begun == m_begun.end() || (timedOut && begun->second.timeoutMs == 0))
            return false;
        m_begun.erase(begun);
        if (timedOut && ++m_timedOut > kMostTimedOut)
            replaceHelper();
        emit answered(answer->tag, answer->result);
        return true;
    }
    if (m_outstanding == 0)
        return false;
    if (const auto* progress = std::get_if<LookupProtocol::Progress>(&message)) {
        emitProgress(*progress);
    } else if (const auto* done = std::get_if<LookupProtocol::Finished>(&message)) {
        emitProgress(done->progress);
        if (m_helper == helper && m_outstanding > 0) {
            --m_outstanding;
            emit finished(done->result);
        }
    } else {
        return false;
    }
    return true;
}

void LookupClient::emitProgress(const LookupProtocol::Progress& progress)
{
    if (progress.range >= 0)
        emit progressRange(progress.range);
    if (progress.pos >= 0)
        emit progressPos(progress.pos);
}

void LookupClient::helperGone(QProcess* helper)
{
    if (helper == m_helper)
        helperFailed();
}

// A helper that has failed a lookup is replaced at once; one that failed
// while idle is replaced only when the next lookup needs it, so a helper that
// cannot run is not restarted over and over.
void LookupClient::helperFailed()
{
    retireHelper();
    if (outstanding() == 0)
        return;
    replenishLater();
    failLookups();
}

// Each lookup the helper held ends as failed, in the order sent, until a
// slot abandons or starts lookups of its own.
void LookupClient::failLookups()
{
    const quint64 generation = ++m_generation;
    LookupResult result;
    result.status = LookupStatus::HelperFailed;
    result.failureReason = std::exchange(m_failureReason, {}).toStdString();
    // Lookups a slot sends meanwhile go to a fresh helper.
    for (int failing = std::exchange(m_outstanding, 0); failing > 0 && m_generation == generation;
         --failing)
        emit finished(result);
    const auto begun = std::exchange(m_begun, {});
    for (auto it = begun.begin(); it != begun.end() && m_generation == generation; ++it)
        emit answered(it->first, result);
}
