// SPDX-License-Identifier: MIT
#pragma once

// The resolver failures the program tells apart. Whatever codes a platform's
// resolvers use, they are mapped onto these conditions; anything else keeps
// the platform's own code for the "Error #" text.
enum class ResolverCondition {
    NetworkDown,
    HostNotFound,
    TryAgain,
    NoRecovery,
    NoData,
    Other,
};

struct ResolverError
{
    ResolverCondition condition = ResolverCondition::Other;
    int code = 0; // the platform's own code, shown for Other

    friend bool operator==(const ResolverError&, const ResolverError&) = default;
};

// Why a failing name server failed, when the lookup could find out: the
// resolver folds these into one condition.
enum class FailureCause {
    Unknown,
    // The name server answered SERVFAIL.
    ServerFailed,
    // The name server answered REFUSED.
    Refused,
    // No name server answered within the resolver's waits.
    NoAnswer,
};

struct FailureDetail
{
    FailureCause cause = FailureCause::Unknown;
    int waitedSeconds = 0; // how long the name servers were waited for (NoAnswer)

    friend bool operator==(const FailureDetail&, const FailureDetail&) = default;
};

// On Windows, Winsock reports both resolvers' failures as its own error
// codes (WSAHOST_NOT_FOUND, WSAENETDOWN, ...) and err is not used.

#ifdef _WIN32
// Maps a failure of the host-entry resolver, which only Windows asks for
// names: herr is the code it reported, err is not used. Other, with code
// herr, for anything not in the table.
ResolverError hostEntryError(int herr, int err);
#endif

// Maps a nonzero getaddrinfo result; err is errno, used with EAI_SYSTEM.
// Other, with code rc, or err for EAI_SYSTEM, for anything not in the table.
ResolverError addressInfoError(int rc, int err);
