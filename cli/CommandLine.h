// SPDX-License-Identifier: MIT
#pragma once

#include "resolve/LookupRequest.h"

#include <QString>
#include <QStringList>

#include <optional>

// What nimbrel-lookup was asked to do, read from its arguments.
struct LookupOptions
{
    static constexpr int kDefaultJobs = 8;
    static constexpr int kMaxJobs = 64;
    // Longest timeout accepted, so that it fits a timer's milliseconds.
    static constexpr double kMaxTimeoutSeconds = 86400;

    IpVersion ipVersion = IpVersion::Ipv4;
    bool json = false;
    int jobs = kDefaultJobs;
    std::optional<int> timeoutMs; // no timeout when unset
    // Records kept per query, or LookupRequest::kAllRecords.
    int maxRecords = static_cast<int>(LookupResult::kMaxRecords);
    // The queries in the order given; "-" stands for the lines of standard
    // input. No query at all means "-".
    QStringList queries;

    // Whether each query's output starts with the query: when there can be
    // more than one, that is with several arguments or with standard input.
    bool labelsQueries() const;
};

struct CommandLine
{
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    LookupOptions options; // with Run
    // With Help and Version the text for standard output; with UsageError
    // the short help for standard error, starting with what was wrong.
    QString text;
};

// The exit status of a command line that could not be understood.
inline constexpr int kUsageExitStatus = 64;

// Reads the arguments (the program's name first). Never exits and prints
// nothing: the caller acts on the result.
CommandLine parseCommandLine(const QStringList& arguments);
