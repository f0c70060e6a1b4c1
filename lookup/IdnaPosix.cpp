// SPDX-License-Identifier: MIT
#include "lookup/Idna.h"

#include <idn2.h>

// Nontransitional processing is what current browsers do; the transitional
// one still converts names that only it accepts.
std::optional<std::string> asciiDomainName(const QByteArray& utf8)
{
    for (const int flags :
         {IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL, IDN2_NFC_INPUT | IDN2_TRANSITIONAL}) {
        char* output = nullptr;
        if (idn2_to_ascii_8z(utf8.constData(), &output, flags) == IDN2_OK && output) {
            std::string ascii(output);
            idn2_free(output);
            return ascii;
        }
        idn2_free(output);
    }
    return std::nullopt;
}
