// SPDX-License-Identifier: MIT
// nimbrel-resolver: the process a window's lookups run in, so that stopping
// a lookup can end everything it holds at once by ending the process.

#include "resolve/ResolverHelper.h"
#include "resolve/SystemResolver.h"

#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    const std::optional<std::size_t> atOnce = helperAtOnce(argc, argv);
    if (!atOnce) {
        std::fputs("usage: nimbrel-resolver [--at-once N]\n", stderr);
        return 2;
    }
    // A window that has gone away shows as a failed write, which ends us.
    std::signal(SIGPIPE, SIG_IGN);
    // The pool's threads allocate little and briefly; one heap for all of
    // them keeps each thread from touching an arena of its own.
    mallopt(M_ARENA_MAX, 1);
    SystemResolver resolver;
    return runResolverHelper(resolver, STDIN_FILENO, STDOUT_FILENO, *atOnce);
}
