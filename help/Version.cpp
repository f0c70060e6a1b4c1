// SPDX-License-Identifier: MIT
#include "help/Version.h"

#include <limits>

namespace {

template <long long part> constexpr uint32_t VersionPart()
{
    static_assert(part >= 0 && part <= std::numeric_limits<uint16_t>::max(),
                  "each version part must fit in 16 bits");
    return static_cast<uint32_t>(part);
}

} // namespace

FileVersion ProgramFileVersion()
{
    // A project version without the last two parts defines them empty;
    // "+ 0" makes that 0.
    return {VersionPart<NIMBREL_VERSION_MAJOR>(), VersionPart<NIMBREL_VERSION_MINOR>(),
            VersionPart<NIMBREL_VERSION_PATCH + 0>(), VersionPart<NIMBREL_VERSION_TWEAK + 0>()};
}

QString ProgramFileVersionText()
{
    const FileVersion version = ProgramFileVersion();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.build)
        .arg(version.revision);
}
