// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The addresses and names the lookup tests script: record i is 192.0.2.i,
// named hosti.nimbrel.test.
inline std::string dotted(int i)
{
    return "192.0.2." + std::to_string(i);
}

inline std::string hostName(int i)
{
    return "host" + std::to_string(i) + ".nimbrel.test";
}
