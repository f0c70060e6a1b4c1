// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The user's home folder: $HOME, or, when it is unset or empty (a service,
// a stripped environment), the account's home from the password database,
// never the file system's root by accident.
QString userHomeFolder();

// The folder that holds per-user application data: the one named by APPDATA
// when that variable is set and not empty, otherwise the XDG data home
// ($XDG_DATA_HOME when it is an absolute path, or ~/.local/share).
QString userAppDataFolder();

// The folder that holds per-user configuration on Linux: $XDG_CONFIG_HOME
// when it is an absolute path, or ~/.config. The XDG rules ignore a
// relative path there, which would depend on the working folder.
QString userConfigFolder();

// The folder holding the program's default data files: "Data" beside the
// executable when it exists (a build tree or a portable copy), otherwise
// "Data" in the installed data directory (found relative to the executable,
// so an installed tree can be moved).
QString programDataFolder();
