// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The help document stored with the program (ASCII text, CR LF line ends),
// read whole and unchanged. Empty only when the program was built without
// it, which the build does not allow.
QString helpDocumentText();
