#pragma once

// Starts the sockets layer the resolver needs. POSIX resolvers need no
// start-up, so this always succeeds there.
bool AfxSocketInit();
