// SPDX-License-Identifier: MIT
#pragma once

class QProcess;

// Readies process, before its start(), to run a lookup helper the platform's
// way, so that no helper outlives the program that started it. POSIX: the
// forked child gets prepareHelperChild (no inherited descriptors, no new
// privileges, killed when this program ends). Windows: the started helper
// joins a job object that kills it when this program ends, however it ends.
void prepareHelperLaunch(QProcess& process);
