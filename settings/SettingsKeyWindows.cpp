// SPDX-License-Identifier: MIT
#include "settings/SettingsKey.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// "Software\Maker\Product" names the organisation and the application.
std::unique_ptr<QSettings> settingsForKey(const QString& path)
{
    // The last two parts count: "Software\Maker\Product" gives Maker and Product. The leading
    // "Software" is dropped because QSettings puts it back itself in native user scope.
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QString organization = parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
    const QString application = parts.isEmpty() ? QString() : parts.last();
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                       application);
}

// The registry key exists once any value or subkey has been written or the
// key created; QSettings reports it through its file name's groups.
bool keyExists(const QSettings& settings)
{
    // The parent is opened because QSettings on an absent key just looks empty. Cutting the last
    // part of "...\Maker\Product" leaves "...\Maker", whose child groups are its subkeys.
    QSettings parent(settings.fileName().section(QLatin1Char('\\'), 0, -2),
                     QSettings::NativeFormat);
    // Registry key names ignore case, so the comparison must as well.
    return parent.childGroups().contains(settings.applicationName(), Qt::CaseInsensitive);
}

} // namespace

SettingsKey::SettingsKey(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings))
{}
SettingsKey::SettingsKey(SettingsKey&&) noexcept = default;
SettingsKey& SettingsKey::operator=(SettingsKey&&) noexcept = default;
SettingsKey::~SettingsKey() = default;

std::optional<SettingsKey> SettingsKey::open(const QString& path, Access access)
{
    auto settings = settingsForKey(path);
    if (!keyExists(*settings))
        return std::nullopt;
    // Read access skips this test, so a key the user may only read still opens.
    if (access == Access::Write && !settings->isWritable())
        return std::nullopt;
    return SettingsKey(std::move(settings));
}

bool SettingsKey::create(const QString& path)
{
    auto settings = settingsForKey(path);
    if (!keyExists(*settings)) {
        // QSettings has no call to create a bare key, so a value is written, which brings the key
        // into being, and then removed again.
        settings->setValue(QStringLiteral("."), QVariant());
        settings->remove(QStringLiteral("."));
        settings->sync();
    }
    // Looking again, rather than relying on the write, makes a refused creation return false.
    return keyExists(*settings);
}

QString SettingsKey::displayName(const QString& path)
{
    return QStringLiteral("HKEY_CURRENT_USER\\") + path;
}

std::optional<uint32_t> SettingsKey::value(const QString& name) const
{
    bool ok = false;
    // A stored 0 and a missing value both convert to 0; only ok tells them apart.
    const uint32_t value = m_settings->value(name).toUInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString SettingsKey::setValue(const QString& name, uint32_t value)
{
    m_settings->setValue(name, value);
    // QSettings::setValue returns nothing, so the outcome is read from status() after the sync.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return {};
    return QCoreApplication::translate("SettingsKey", "the registry refused the value");
}
