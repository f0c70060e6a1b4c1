// SPDX-License-Identifier: MIT
#include "platform/SettingsKey.h"

#include "platform/SettingsStore.h"

#include <QSettings>

namespace {

// "Software\Maker\Product" names the organisation and the application.
std::unique_ptr<QSettings> SettingsForKey(const QString& path)
{
    // Only the last two parts count, so a leading Software is ignored. A lone part becomes the
    // application with an empty organisation; an empty path leaves both empty.
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QString organization = parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
    const QString application = parts.isEmpty() ? QString() : parts.last();
    return SettingsFor(organization, application);
}

} // namespace

SettingsKey::SettingsKey(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings))
{}
// These members are defaulted here because QSettings is only forward-declared in the header, and
// deleting it through unique_ptr needs the complete type.
SettingsKey::SettingsKey(SettingsKey&&) noexcept = default;
SettingsKey& SettingsKey::operator=(SettingsKey&&) noexcept = default;
SettingsKey::~SettingsKey() = default;

std::optional<SettingsKey> SettingsKey::Open(const QString& path, Access access)
{
    auto settings = SettingsForKey(path);
    if (!SettingsKeyExists(*settings))
        return std::nullopt;
    if (access == Access::Write && !settings->isWritable())
        return std::nullopt;
    return SettingsKey(std::move(settings));
}

bool SettingsKey::Create(const QString& path)
{
    auto settings = SettingsForKey(path);
    if (!SettingsKeyExists(*settings))
        CreateEmptySettingsKey(*settings);
    // CreateEmptySettingsKey() returns nothing, so success is judged by looking for the key again.
    return SettingsKeyExists(*settings);
}

std::optional<uint32_t> SettingsKey::QueryDword(const QString& name) const
{
    bool ok = false;
    // A missing value comes back as an invalid QVariant, whose conversion leaves ok false; a
    // stored 0 is still returned as 0.
    const uint32_t value = m_settings->value(name).toUInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

bool SettingsKey::SetDword(const QString& name, uint32_t value)
{
    m_settings->setValue(name, value);
    // Pushes the change out first, so that status() covers the write as well.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
