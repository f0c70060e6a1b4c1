// SPDX-License-Identifier: MIT
#pragma once

class QProcess;

// Readies process, before its start(), to run a lookup helper the platform's
// way. POSIX: the forked child gets PrepareHelperChild (no inherited
// descriptors, no new privileges). Windows: the started helper joins a job
// object that kills it when this program ends, however it ends, so no helper
// outlives its window.
void PrepareHelperLaunch(QProcess& process);
