// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QSettings;
class QString;

// Where a settings key lives on this platform; SettingsKey is written on
// these three. The build picks the platform's file.

// The per-user settings of this organisation's application.
std::unique_ptr<QSettings> SettingsFor(const QString& organization, const QString& application);
// Whether the key exists, values or not.
bool SettingsKeyExists(const QSettings& settings);
// Makes the key exist without values.
void CreateEmptySettingsKey(QSettings& settings);
