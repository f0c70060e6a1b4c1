// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// bytes with every ill-formed sequence replaced by U+FFFD, one for each
// maximal part of a sequence that could have begun a character.
std::string validUtf8(std::string_view bytes);

// The first max bytes of utf8 at most, cut only at a character boundary: a
// cut that would land inside a character moves back to its start.
std::string_view cutAtCharacter(std::string_view utf8, std::size_t max);
