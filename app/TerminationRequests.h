// SPDX-License-Identifier: MIT
#pragma once

class QDialog;

// Closes window as Esc does when the system asks the program to end
// (SIGTERM, SIGHUP or SIGINT on POSIX: a logout, a closed terminal, Ctrl+C),
// so that the program ends the normal way and the saves it has queued still
// get their time to land. Windows asks a window to close with WM_CLOSE,
// which Qt already turns into closing it. Call once, before the event loop
// runs; window must outlive the loop.
void closeOnTerminationRequest(QDialog& window);
