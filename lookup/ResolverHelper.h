// SPDX-License-Identifier: MIT
#pragma once

class Resolver;

// The lookup helper's whole work: reads queries (LookupProtocol) from the
// file descriptor in, runs each through runLookup with resolver, its
// reverse lookups on a pool kept for the helper's life, and writes progress
// (at most about once per frame) and the finished result to out; tagged
// queries run side by side (TaggedLookups), each answered with its tag.
// Serves query after query until in ends (returns 0), or a message other
// than a well-formed query arrives or in cannot be read (returns 1), once the
// tagged lookups begun have answered. Ends the process when out cannot be
// written, since nobody is listening any more.
int runResolverHelper(Resolver& resolver, int in, int out);
