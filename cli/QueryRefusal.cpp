// SPDX-License-Identifier: MIT
#include "cli/QueryRefusal.h"

#include "lookup/NarrowQuery.h"

#include <algorithm>

// Checks for control characters first, so a query that is also too long gets that reason. Length
// counts converted bytes, not the QString's characters.
std::optional<QString> queryRefusal(const QString& query)
{
    if (std::any_of(query.cbegin(), query.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("contains a control character");
    if (wholeNarrowQuery(query).size() > kMaxQueryBytes)
        return QStringLiteral("longer than %1 bytes").arg(kMaxQueryBytes);
    return std::nullopt;
}
