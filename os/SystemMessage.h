// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// Windows' own text for a system error code (GetLastError()), as its shell
// shows it; "error N" when the system has none.
QString systemMessage(std::uint32_t error);
