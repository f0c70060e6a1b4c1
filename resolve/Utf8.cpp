// SPDX-License-Identifier: MIT
#include "resolve/Utf8.h"

#include <cstddef>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed character at the start of bytes, or 0 when
// none starts there; invalidPart is then the length of the longest prefix
// that could have begun one (at least 1).
std::size_t characterLength(std::string_view bytes, std::size_t& invalidPart)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // bytes must not be empty here; the loops of both callers see to that.
    const unsigned char lead = byte(0);
    invalidPart = 1;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms and 80 to BF only continue a character, so these
    // leads end in the last branch with invalidPart still 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return 0;
        const unsigned char b = byte(i);
        // Only the second byte has the narrowed range. E0 80 fails here because low is A0, which
        // leaves invalidPart at 1.
        const bool fits = i == 1 ? b >= low && b <= high : b >= 0x80 && b <= 0xBF;
        if (!fits)
            return 0;
        // Counts the bytes that fit so far. For E2 82 41 the third byte fails with invalidPart at
        // 2, so validUtf8() writes one replacement for E2 82 and then keeps the 41.
        invalidPart = i + 1;
    }
    return length;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        std::size_t invalidPart = 0;
        const std::size_t length = characterLength(bytes, invalidPart);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string validUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t invalidPart = 0;
        const std::size_t length = characterLength(bytes, invalidPart);
        if (length == 0) {
            out += kReplacement;
            // invalidPart is at least 1, so the loop moves on even over bytes that begin nothing.
            bytes.remove_prefix(invalidPart);
        } else {
            out += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return out;
}

std::string_view cutAtCharacter(std::string_view utf8, std::size_t max)
{
    if (utf8.size() <= max)
        return utf8;
    // utf8 is longer than max here, so utf8[end] can be read. With the bytes 61 C3 A9 and max 2,
    // utf8[2] is a continuation byte, end moves back to 1 and only the 61 is kept.
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.substr(0, end);
}
