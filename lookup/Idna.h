// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <optional>
#include <string>

// The ASCII form ("xn--" labels) of an internationalized domain name given as
// UTF-8, by the platform's own conversion: libidn2 (nontransitional, then
// transitional processing) or Windows' IdnToAscii (which maps "ß" to "ss").
// Nothing when the conversion refuses the name.
std::optional<std::string> asciiDomainName(const QByteArray& utf8);
