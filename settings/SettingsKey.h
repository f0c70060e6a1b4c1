// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QSettings;

// One per-user settings key, such as "Software\Caldrimo\Nimbrel", holding
// 32-bit values. It lives where the platform keeps such settings: the
// registry key on Windows; on Linux the file $XDG_CONFIG_HOME/Caldrimo/
// Nimbrel.conf (values in its [General] section, as QSettings' INI format
// keeps them), where the key exists when that path does. The file is read
// without ever blocking and replaced whole or not at all, as the program's
// INI files are.
class SettingsKey
{
public:
    enum class Access { Read, Write };

    // Opens an existing key; never creates one. Empty when the key does not
    // exist, or (registry) for Write when it cannot be opened for writing; on
    // Linux a key that cannot be written opens, and setValue says why.
    static std::optional<SettingsKey> open(const QString& path, Access access);
    // Creates the key without values; true when it exists afterwards.
    static bool create(const QString& path);
    // Where the key lives, as the user is told of it: "Nimbrel.conf", or the
    // registry key's path.
    static QString displayName(const QString& path);

    SettingsKey(SettingsKey&&) noexcept;
    SettingsKey& operator=(SettingsKey&&) noexcept;
    ~SettingsKey();

    // The value's first four bytes read as a number; empty when missing or
    // not a number. Its stored type is not looked at.
    std::optional<uint32_t> value(const QString& name) const;
    // Stores the value; the reason it failed, or an empty string.
    QString setValue(const QString& name, uint32_t value);

private:
#ifdef Q_OS_WIN
    explicit SettingsKey(std::unique_ptr<QSettings> settings);
    std::unique_ptr<QSettings> m_settings;
#else
    explicit SettingsKey(QString file);
    QString m_file;
#endif
};
