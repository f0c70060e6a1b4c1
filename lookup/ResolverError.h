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

// On Windows, Winsock reports both resolvers' failures as its own error
// codes (WSAHOST_NOT_FOUND, WSAENETDOWN, ...) and err is not used.

// Maps a failure of the host-entry resolver: herr is the h_errno-style code
// it reported, err the errno value that goes with NETDB_INTERNAL (ignored
// otherwise). Other, with code herr, or err for NETDB_INTERNAL, for anything
// not in the table.
ResolverError hostEntryError(int herr, int err);

// Maps a nonzero getaddrinfo result; err is errno, used with EAI_SYSTEM.
// Other, with code rc, or err for EAI_SYSTEM, for anything not in the table.
ResolverError addressInfoError(int rc, int err);
