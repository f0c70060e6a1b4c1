// SPDX-License-Identifier: MIT
// nimbrel-resolver on Windows: the process a window's lookups run in, so that
// stopping a lookup can end everything it holds at once by ending the
// process. A window that has gone away shows as a failed write, which ends
// it; the window's job object ends it too.

#include "resolve/ResolverHelper.h"
#include "resolve/SystemResolver.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv)
{
    const std::optional<std::size_t> atOnce = helperAtOnce(argc, argv);
    if (!atOnce) {
        std::fputs("usage: nimbrel-resolver [--at-once N]\n", stderr);
        return 2;
    }
    // The protocol is binary: the C runtime must neither translate line
    // ends nor stop reading at a Ctrl+Z byte.
    const int in = _fileno(stdin);
    const int out = _fileno(stdout);
    _setmode(in, _O_BINARY);
    _setmode(out, _O_BINARY);
    SystemResolver resolver;
    return runResolverHelper(resolver, in, out, *atOnce);
}
