// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// The IPv4/IPv6 mode kept in the per-user settings key
// "Software\Caldrimo\Nimbrel" as the 32-bit value "IPv" (0 IPv4, 1 IPv6).

// The stored mode: 0 or 1 (any other or a missing value reads as 0). Empty
// when the settings key does not exist.
std::optional<int> readIpVersionSetting();

// Creates the settings key, without values, if it does not exist.
void createIpVersionKey();

// Stores the mode in an existing key; does nothing when the key does not
// exist. The message a user reads when the store failed ("Nimbrel.conf could
// not be saved: the file is read-only"), or an empty string.
QString writeIpVersionSetting(int ipv);
