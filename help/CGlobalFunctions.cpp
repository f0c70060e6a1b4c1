#include "help/CGlobalFunctions.h"

#include <limits>

namespace {

// Each part of a four-part file version is a 16-bit number.
template <long long part> constexpr uint32_t VersionPart()
{
    static_assert(part >= 0 && part <= std::numeric_limits<uint16_t>::max(),
                  "each version part must fit in 16 bits");
    return static_cast<uint32_t>(part);
}

} // namespace

CGlobalFunctions::~CGlobalFunctions() = default;

bool CGlobalFunctions::GetFileVersion(uint32_t& major, uint32_t& minor, uint32_t& build,
                                      uint32_t& revision)
{
    major = VersionPart<NIMBREL_VERSION_MAJOR>();
    minor = VersionPart<NIMBREL_VERSION_MINOR>();
    // A project version without these parts defines them empty; "+ 0" makes
    // that 0.
    build = VersionPart<NIMBREL_VERSION_PATCH + 0>();
    revision = VersionPart<NIMBREL_VERSION_TWEAK + 0>();
    return true;
}

QString CGlobalFunctions::GetFileVersionString()
{
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint32_t revision = 0;
    GetFileVersion(major, minor, build, revision);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
}
