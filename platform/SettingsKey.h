// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QSettings;

// One per-user settings key, such as "Software\Caldrimo\Nimbrel", holding
// 32-bit values. It lives where the platform keeps such settings (QSettings'
// native format: the registry key on Windows, $XDG_CONFIG_HOME/Caldrimo/
// Nimbrel.conf on Linux, where the key exists when that file exists).
class SettingsKey
{
public:
    enum class Access { Read, Write };

    // Opens an existing key; never creates one. Empty when the key does not
    // exist, or for Write when it cannot be written.
    static std::optional<SettingsKey> Open(const QString& path, Access access);
    // Creates the key without values; true when it exists afterwards.
    static bool Create(const QString& path);

    SettingsKey(SettingsKey&&) noexcept;
    SettingsKey& operator=(SettingsKey&&) noexcept;
    ~SettingsKey();

    // The value's first four bytes read as a number; empty when missing or
    // not a number. Its stored type is not looked at.
    std::optional<uint32_t> QueryDword(const QString& name) const;
    bool SetDword(const QString& name, uint32_t value);

private:
    explicit SettingsKey(std::unique_ptr<QSettings> settings);

    std::unique_ptr<QSettings> m_settings;
};
