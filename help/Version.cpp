// SPDX-License-Identifier: MIT
#include "help/Version.h"

#include <limits>

namespace {

// Turns the version macros set by the build into four numbers and a dotted text, with the range of
// each part checked at compile time.
template <long long part> constexpr uint32_t versionPart()
{
    // The parameter is long long, so a part such as -1 or 65536 arrives here unchanged and stops
    // the build.
    static_assert(part >= 0 && part <= std::numeric_limits<uint16_t>::max(),
                  "each version part must fit in 16 bits");
    return static_cast<uint32_t>(part);
}

} // namespace

FileVersion programFileVersion()
{
    // A project version without the last two parts defines them empty;
    // "+ 0" makes that 0.
    return {versionPart<NIMBREL_VERSION_MAJOR>(), versionPart<NIMBREL_VERSION_MINOR>(),
            versionPart<NIMBREL_VERSION_PATCH + 0>(), versionPart<NIMBREL_VERSION_TWEAK + 0>()};
}

QString programFileVersionText()
{
    const FileVersion version = programFileVersion();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.build)
        .arg(version.revision);
}
