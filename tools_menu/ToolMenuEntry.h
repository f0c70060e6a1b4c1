// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>

// One Tools-menu entry as stored in MenuConf.ini: the text of its menu item,
// the program, document or URL to open, and the parameter line, in which
// "%val" stands for the value of the field whose Tools button was pressed.
struct ToolMenuEntry
{
    QString caption;
    QString application;
    QString parameters;

    bool operator==(const ToolMenuEntry&) const = default;
};

// The popup has exactly this many application slots; every reader stops here.
inline constexpr std::size_t kMaxToolMenuEntries = 7;
