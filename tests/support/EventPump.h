// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// Runs the GUI thread's event loop until cond holds; false when timeoutMs
// passes first. For waiting on work that reports back through queued events.
bool pumpUntil(const std::function<bool()>& cond, int timeoutMs = 10000);
