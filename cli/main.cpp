// nimbrel-lookup: the window's lookup from a terminal or a script. Queries
// come from the arguments and standard input, run on lookup clients (each
// with its ready helper, as the window's), and their records go to standard
// output in the queries' order.

#include "cli/CommandLine.h"
#include "cli/LookupSession.h"
#include "cli/OutputFormat.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nimbrel-lookup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NIMBREL_VERSION_TEXT));

    const CommandLine line = parseCommandLine(QCoreApplication::arguments());
    switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        write(stdout, line.text.toUtf8());
        return 0;
    case CommandLine::Action::UsageError:
        write(stderr, line.text.toUtf8());
        return kUsageExitStatus;
    case CommandLine::Action::Run:
        break;
    }

    const LookupOptions& options = line.options;
    LookupSession session(options, [&options](const QueryOutcome& outcome) {
        if (options.json) {
            write(stdout, jsonLine(outcome));
            return;
        }
        write(stdout, textBlock(outcome, options.labelsQueries()));
        write(stderr, textError(outcome));
    });
    QObject::connect(&session, &LookupSession::inputFailed, [](const QString& errorText) {
        write(stderr, QStringLiteral("nimbrel-lookup: cannot read standard input: %1\n")
                          .arg(errorText)
                          .toUtf8());
    });
    QObject::connect(&session, &LookupSession::finished, &application, &QCoreApplication::exit);
    QMetaObject::invokeMethod(&session, &LookupSession::start, Qt::QueuedConnection);
    return QCoreApplication::exec();
}
