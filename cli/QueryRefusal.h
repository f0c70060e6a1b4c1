// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// Why nimbrel-lookup will not look up query, or nothing when it can look up
// the whole of it. The window cuts a long query and ends one at a NUL; a
// command would then report another name's records under the name asked, so
// it refuses instead:
//  - "contains a control character" for a NUL or any other control
//    character;
//  - "longer than 99 bytes" when the bytes given to the resolver (the ASCII
//    form of an internationalized name) would be longer than that.
std::optional<QString> queryRefusal(const QString& query);
