// SPDX-License-Identifier: MIT
// nimbrel-resolver: the process a window's lookups run in, so that stopping
// a lookup can end everything it holds at once by ending the process.

#include "lookup/ResolverHelper.h"
#include "lookup/SystemResolver.h"

#include <unistd.h>

#include <csignal>

int main()
{
    // A window that has gone away shows as a failed write, which ends us.
    std::signal(SIGPIPE, SIG_IGN);
    SystemResolver resolver;
    return runResolverHelper(resolver, STDIN_FILENO, STDOUT_FILENO);
}
