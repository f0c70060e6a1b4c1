#pragma once

#include <QString>

#include <cstdint>

// The program's four-part version. It comes from the CMake project version,
// the one place that also feeds the "Version 1.8" label and the installed
// metadata, so they never disagree.
class CGlobalFunctions
{
public:
    virtual ~CGlobalFunctions();

    // Sets the four parts (each a 16-bit number); always true.
    static bool GetFileVersion(uint32_t& major, uint32_t& minor, uint32_t& build,
                               uint32_t& revision);
    // "major.minor.build.revision", for example "1.8.0.0".
    static QString GetFileVersionString();
};
