// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

class Resolver;

// The lookup helper's whole work: reads queries (LookupProtocol) from the
// file descriptor in, runs each through runLookup with resolver, its
// reverse lookups on a pool kept for the helper's life, and writes progress
// (at most about once per frame) and the finished result to out; tagged
// queries run side by side (TaggedLookups), at most mostAtOnce at once (0: no
// limit), each answered with its tag. With mostAtOnce 0 (a window's helper),
// readies the resolver and the reverse lookups' threads before the first
// query arrives.
// Serves query after query until in ends (returns 0), or a message other
// than a well-formed query arrives or in cannot be read (returns 1), once the
// tagged lookups begun have answered. Ends the process when out cannot be
// written, since nobody is listening any more.
int runResolverHelper(Resolver& resolver, int in, int out, std::size_t mostAtOnce = 0);

// The helper's arguments: none, or "--at-once N" (N from 1 to 1024), how many
// tagged queries it runs at once; nothing when they are anything else.
std::optional<std::size_t> helperAtOnce(int argc, const char* const* argv);
