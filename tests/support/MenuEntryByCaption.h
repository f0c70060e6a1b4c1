// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniFile.h"
#include "tools_menu/MenuConfig.h"

#include <QString>

#include <array>
#include <optional>

// The entry of the Tools menu in menuConf with this caption, read as the
// popup reads it; nothing when the menu has no such entry.
inline std::optional<ToolMenuEntry> menuEntryByCaption(const QString& menuConf,
                                                       const QString& caption)
{
    IniFile ini;
    ini.setFileName(menuConf);
    std::array<ToolMenuEntry, kMaxToolMenuEntries> entries;
    const std::size_t count = readMenuConfForPopup(ini, entries);
    for (std::size_t j = 0; j < count; ++j) {
        if (entries[j].caption == caption)
            return entries[j];
    }
    return std::nullopt;
}
