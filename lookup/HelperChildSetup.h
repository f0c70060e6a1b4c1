#pragma once

// Runs in the forked child just before the helper program is executed: the
// helper gets no descriptor but its pipes and standard error (every other
// one is closed at exec), and can never gain privileges (Linux's
// no_new_privs). Async-signal-safe.
void PrepareHelperChild();
