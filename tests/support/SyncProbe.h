// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <thread>
#include <vector>

// Watches the data syncs (fdatasync, fsync) of the whole process, by standing
// in for the C library's functions in any program that links it; each call
// still goes on to the real function.
struct SyncCall
{
    std::thread::id thread;
    std::string path; // what the descriptor names (a new file: its folder)
};

// The syncs since the last reset, in order.
std::vector<SyncCall> syncCalls();
void resetSyncCalls();
