// SPDX-License-Identifier: MIT
#include "app/TerminationRequests.h"

// Installs no handler here and leaves the window untouched.
void closeOnTerminationRequest(QDialog&)
{}
