// SPDX-License-Identifier: MIT
// nimbrel-lookup: the window's lookup from a terminal or a script. Queries
// come from the arguments and standard input, run on lookup clients (each
// with its ready helper, as the window's), and their records go to standard
// output in the queries' order.

#include "cli/CommandLine.h"
#include "cli/LookupSession.h"
#include "cli/OutputFormat.h"
#include "cli/StandardStreams.h"
#include "os/WriteAll.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// Standard output and error, every write checked. The first failed write
// ends all output and the run: a reader that has gone (EPIPE) ends it
// silently, any other error with "nimbrel-lookup: write error: REASON" on
// standard error. The command then exits with status 1.
//
// Standard output is held until flush(), so the records of the queries that
// finish together go out in one write; standard error is written at once,
// after what was held, so the two keep their order.
class CheckedOutput
{
public:
    void out(QByteArrayView bytes)
    {
        if (m_failed)
            return;
        m_held.append(bytes);
        if (m_held.size() >= kMostHeld)
            flush();
    }
    void err(QByteArrayView bytes)
    {
        // Most outcomes have nothing to say there, and must not cost a write.
        if (bytes.isEmpty())
            return;
        flush();
        write(STDERR_FILENO, bytes);
    }
    void flush()
    {
        if (m_held.isEmpty())
            return;
        write(STDOUT_FILENO, m_held);
        m_held.clear();
    }
    bool failed() const { return m_failed; }

private:
    static constexpr qsizetype kMostHeld = 64 * 1024;

    void write(int fd, QByteArrayView bytes)
    {
        if (m_failed)
            return;
        const int error = writeText(fd, bytes);
        if (error == 0)
            return;
        m_failed = true;
        if (error != EPIPE)
            writeAll(STDERR_FILENO, (QByteArray("nimbrel-lookup: write error: ") +
                                     QString::fromLocal8Bit(std::strerror(error)).toUtf8() + '\n')
                                        .toStdString());
        QCoreApplication::exit(1);
    }

    QByteArray m_held;
    bool m_failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (!openClosedStandardStreams())
        return 1;
#ifdef SIGPIPE
    // A reader that has gone shows as EPIPE from the write, which ends the
    // run with its status rather than by the signal (Windows has no such
    // signal: its writes fail with EPIPE alone).
    std::signal(SIGPIPE, SIG_IGN);
#endif

    // Qt's plain event loop: the glib one costs an extra wake-up per event
    // handed between threads, and this program has thousands of them.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nimbrel-lookup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NIMBREL_VERSION_TEXT));

    CheckedOutput output;
    const CommandLine line = parseCommandLine(QCoreApplication::arguments());
    switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        output.out(line.text.toUtf8());
        output.flush();
        return output.failed() ? 1 : 0;
    case CommandLine::Action::UsageError:
        output.err(line.text.toUtf8());
        return kUsageExitStatus;
    case CommandLine::Action::Run:
        break;
    }

    const LookupOptions& options = line.options;
    LookupSession session(options, [&options, &output](const QueryOutcome& outcome) {
        if (options.json) {
            output.out(jsonLine(outcome));
            return;
        }
        output.out(textBlock(outcome, options.labelsQueries()));
        output.err(textError(outcome));
    });
    QObject::connect(&session, &LookupSession::inputFailed, [&output](const QString& errorText) {
        output.err(QStringLiteral("nimbrel-lookup: %1\n").arg(errorText).toUtf8());
    });
    QObject::connect(&session, &LookupSession::finished, &application, &QCoreApplication::exit);
    // Whatever finished while the loop was awake goes out before it sleeps.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [&output] { output.flush(); });
    QMetaObject::invokeMethod(&session, &LookupSession::start, Qt::QueuedConnection);
    const int status = QCoreApplication::exec();
    output.flush();
    // The session's helpers are killed and reaped as it goes out of scope.
    return output.failed() ? 1 : status;
}
