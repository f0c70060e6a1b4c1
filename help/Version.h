// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// The program's four-part version. It comes from the CMake project version,
// the one place that also feeds the "Version 1.8" label and the installed
// metadata, so they never disagree.

struct FileVersion
{
    // Each part is a 16-bit number.
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint32_t revision = 0;
};

FileVersion programFileVersion();
// "major.minor.build.revision", for example "1.8.0.0".
QString programFileVersionText();
