// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupProtocol.h"
#include "resolve/LookupRequest.h"
#include "resolve/LookupResult.h"

#include <QMetaType>
#include <QObject>
#include <QStringList>

#include <map>

class QProcess;

// Runs lookups in a helper process (nimbrel-resolver) for a window or a
// command-line program on the thread that owns the client.
//
// A helper is started with the client and kept ready; it serves lookup after
// lookup. Stopping a lookup kills its helper (the kernel frees everything the
// lookup held at once) and reaps it without blocking; a fresh helper is
// started right after, off the next lookup's path. start() always starts: a
// current lookup is abandoned first, and when no helper is ready one is
// started there and then.
//
// Whatever the helper sends is checked (LookupProtocol). A malformed or
// unexpected message, a helper that cannot be started, crashes or exits
// during a lookup all end the lookup as finished() with the HelperFailed
// status, the reason and no records; its helper is killed and replaced.
//
// A helper program that cannot be started (missing, not executable, or no
// process could be made) is named once on standard error, as
// "PROGRAM-NAME: cannot start PATH: REASON", and no client of this process
// tries it again: every later lookup with it fails without a start.
//
// A helper dies with the process that started it (see prepareHelperChild).
class LookupClient : public QObject
{
    Q_OBJECT

public:
    // Starts a helper at once, with helperArguments.
    explicit LookupClient(QObject* parent = nullptr);
    explicit LookupClient(const QStringList& helperArguments, QObject* parent = nullptr);
    // Starts a helper at once, program with arguments.
    LookupClient(const QString& program, const QStringList& arguments, QObject* parent = nullptr);
    // Kills and reaps its helpers; a killed process ends at once, so this
    // never blocks long.
    ~LookupClient() override;

    // The helper program and its arguments (default: lookupHelperPath(), no
    // arguments). The ready helper is replaced by one of the new program; a
    // running lookup keeps its own.
    void setHelperProgram(const QString& program, const QStringList& arguments = {});

    // Starts a lookup of request. Always starts; current lookups are
    // abandoned first. Failures arrive as finished(), never during this call.
    void start(const LookupRequest& request);

    // Begins request beside the other lookups begun this way: the helper
    // runs them side by side, as many at once as it was told (see
    // TaggedLookups), and each ends with its own answered(), in the order
    // they end. They show no progress. With a time limit (timeoutMs above
    // 0), one that runs past it, counted from when the helper began it, ends
    // as TimedOut. Returns the lookup's tag. A helper that fails fails each
    // of them.
    int begin(const LookupRequest& request, int timeoutMs = 0);

    // A lookup that timed out may leave a thread of the helper's stuck in
    // the resolver. Past this many, the helper is replaced, and the lookups
    // it held begin again in the fresh one.
    static constexpr int kMostTimedOut = 64;

    // Ends the current lookups at once, if any: their helper is killed, and
    // no signal of theirs is emitted afterwards.
    void abandon();

    // Whether a lookup sent has neither finished nor been abandoned.
    bool isRunning() const { return outstanding() > 0; }

signals:
    // The progress range becomes 0..max.
    void progressRange(int max);
    // The progress position becomes pos.
    void progressPos(int pos);
    // The lookup has ended; isRunning() is already false.
    void finished(const LookupResult& result);
    // The lookup begun with tag has ended.
    void answered(int tag, const LookupResult& result);

private:
    void startHelper();
    void readyHelper();
    void retireHelper();
    void replenishLater();
    void readHelper();
    void helperGone(QProcess* helper);
    void helperFailed();
    void failLookups();
    void failLater();
    void emitProgress(const LookupProtocol::Progress& progress);
    bool take(QProcess* helper, const LookupProtocol::Message& message);
    void replaceHelper();
    void send(const LookupProtocol::Message& message);
    int outstanding() const { return m_outstanding + static_cast<int>(m_begun.size()); }

    QString m_program;
    QStringList m_arguments;
    QProcess* m_helper = nullptr;
    LookupProtocol::Reader m_reader;
    // Lookups sent and not yet finished, the oldest the one running.
    int m_outstanding = 0;
    // Lookups begun side by side and not yet answered, by tag.
    std::map<int, LookupProtocol::TaggedRequest> m_begun;
    // How many of the current helper's lookups timed out.
    int m_timedOut = 0;
    int m_nextTag = 0;
    // Counts abandons and failures, so a queued failure of lookups that are
    // gone by then does nothing.
    quint64 m_generation = 0;
    // Why the helper failed, for the failed lookup's result.
    QString m_failureReason;
};

// The helper program: beside the running program (the build tree), else in
// the libexec folder found relative to the program's folder (an installed
// tree, wherever it was moved).
QString lookupHelperPath();

Q_DECLARE_METATYPE(LookupResult)
