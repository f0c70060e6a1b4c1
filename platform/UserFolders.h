// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The folder that holds per-user application data: the one named by APPDATA
// when that variable is set and not empty, otherwise the XDG data home
// ($XDG_DATA_HOME, or ~/.local/share).
QString UserAppDataFolder();

// The folder holding the program's default data files: "Data" beside the
// executable when it exists (a build tree or a portable copy), otherwise
// "Data" in the installed data directory (found relative to the executable,
// so an installed tree can be moved).
QString ProgramDataFolder();
