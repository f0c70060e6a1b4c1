// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

const QString kProgram = QStringLiteral("nimbrel-lookup");

// Ends with a newline, which both callers rely on: the text they put after it starts on a line of
// its own.
QString usageLine()
{
    return QStringLiteral("Usage: %1 [-4|-6] [--json] [--jobs N] [--timeout SECONDS] [--max N] "
                          "[NAME-OR-ADDRESS... | -]\n")
        .arg(kProgram);
}

// Windows programs also answer "-?" and "/?" with their help.
#ifdef Q_OS_WIN
constexpr bool kWindowsHelpSwitches = true;
#else
// A constant instead of further #ifdefs, so the code behind the switch is compiled on every
// platform.
constexpr bool kWindowsHelpSwitches = false;
#endif

QStringList helpNames()
{
    QStringList names{QStringLiteral("h"), QStringLiteral("help")};
    if (kWindowsHelpSwitches)
        names.append(QStringLiteral("?"));
    return names;
}

// The parser's help under the program's own name: its first line would name
// the program by the path it was started with.
QString helpText(const QCommandLineParser& parser)
{
    // Cuts everything through the first newline and puts the usage line there instead. Without a
    // newline indexOf gives -1, so mid(0) keeps the whole text.
    const QString text = parser.helpText();
    return usageLine() + text.mid(text.indexOf(u'\n') + 1);
}

// Builds a fresh result, so options read before the error was found don't reach the caller.
CommandLine usageError(const QString& what)
{
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    // One arg() call with three strings fills all markers in a single pass. Chained calls would
    // also replace a "%1" that the user typed and the message quotes.
    line.text = QStringLiteral("%1: %2\n%3Try '%1 --help' for more information.\n")
                    .arg(kProgram, what, usageLine());
    return line;
}

} // namespace

// Standard input counts as several queries, because how many lines it will bring isn't known here.
// A single "example.org" gives false, a single "-" gives true.
bool LookupOptions::labelsQueries() const
{
    return queries.size() > 1 || queries.contains(QStringLiteral("-"));
}

// The first argument must be the program name, which the parser skips. Nothing is printed and the
// process doesn't exit here: help, version and errors go back as an action with its text. Help and
// version are settled before values are checked, so "--help --jobs 0" shows the help, but an
// unknown option is an error even beside --help.
CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Resolves each name or address to its addresses and each address back to "
                       "its host name, as the Nimbrel window does: one line per record, the "
                       "address, a tab and the host name. With no query, or '-', reads queries "
                       "from standard input, one per line."));
    const QCommandLineOption ipv4(QStringLiteral("4"), QStringLiteral("Look up IPv4 (default)."));
    const QCommandLineOption ipv6(QStringLiteral("6"), QStringLiteral("Look up IPv6."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("One JSON object per query and line."));
    const QCommandLineOption jobs(
        QStringLiteral("jobs"),
        QStringLiteral("Resolve up to N queries at once (1 to %1, default %2).")
            .arg(LookupOptions::kMaxJobs)
            .arg(LookupOptions::kDefaultJobs),
        QStringLiteral("N"));
    const QCommandLineOption timeout(
        QStringLiteral("timeout"),
        QStringLiteral("Give up a query after SECONDS (fractions allowed) and report it failed."),
        QStringLiteral("SECONDS"));
    // The two limits differ: kMaxListedRecords bounds what may be asked for, kMaxRecords is the
    // default.
    const QCommandLineOption max(
        QStringLiteral("max"),
        QStringLiteral("Show up to N addresses per query (0: all, up to %1; default %2).")
            .arg(LookupResult::kMaxListedRecords)
            .arg(LookupResult::kMaxRecords),
        QStringLiteral("N"));
    const QCommandLineOption help(helpNames(), QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version."));
    parser.addOptions({ipv4, ipv6, json, jobs, timeout, max, help, version});
    parser.addPositionalArgument(QStringLiteral("queries"),
                                 QStringLiteral("Names or addresses; '-' reads standard input."),
                                 QStringLiteral("[NAME-OR-ADDRESS... | -]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());

    CommandLine line;
    // The parser takes only arguments with a leading dash as options, so "/?" arrives among the
    // positional ones.
    if (parser.isSet(help) ||
        (kWindowsHelpSwitches && parser.positionalArguments().contains(QStringLiteral("/?")))) {
        line.action = CommandLine::Action::Help;
        line.text = helpText(parser);
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text = QStringLiteral("%1 %2\n").arg(kProgram, QCoreApplication::applicationVersion());
        return line;
    }

    LookupOptions& options = line.options;
    // Without this check -6 would silently win below.
    if (parser.isSet(ipv4) && parser.isSet(ipv6))
        return usageError(QStringLiteral("-4 and -6 exclude each other."));
    options.ipVersion = parser.isSet(ipv6) ? IpVersion::Ipv6 : IpVersion::Ipv4;
    options.json = parser.isSet(json);
    // An option that isn't given leaves its field at the default.
    if (parser.isSet(jobs)) {
        bool ok = false;
        options.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || options.jobs < 1 || options.jobs > LookupOptions::kMaxJobs)
            return usageError(QStringLiteral("--jobs takes a whole number from 1 to %1.")
                                  .arg(LookupOptions::kMaxJobs));
    }
    if (parser.isSet(timeout)) {
        bool ok = false;
        const double seconds = parser.value(timeout).toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > LookupOptions::kMaxTimeoutSeconds)
            return usageError(QStringLiteral("--timeout takes a number of seconds above 0, up to "
                                             "%1.")
                                  .arg(LookupOptions::kMaxTimeoutSeconds));
        // 1.5 becomes 1500 ms. 0.0004 would round to 0, so it is raised to 1 ms.
        options.timeoutMs = std::max(1, qRound(seconds * 1000));
    }
    if (parser.isSet(max)) {
        bool ok = false;
        options.maxRecords = parser.value(max).toInt(&ok);
        if (!ok || options.maxRecords < 0 ||
            options.maxRecords > static_cast<int>(LookupResult::kMaxListedRecords))
            return usageError(QStringLiteral("--max takes a whole number from 0 (all) to %1.")
                                  .arg(LookupResult::kMaxListedRecords));
    }
    options.queries = parser.positionalArguments();
    // With the "-" filled in, labelsQueries() also returns true for a call without queries.
    if (options.queries.isEmpty())
        options.queries = {QStringLiteral("-")};
    return line;
}
