// SPDX-License-Identifier: MIT
#include "os/CloseOnExec.h"

// A started program inherits only the handles passed to it explicitly, and
// the programs here pass none but the standard ones: nothing to mark.
void markCloseOnExecFrom(int)
{}
