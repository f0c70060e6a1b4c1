// SPDX-License-Identifier: MIT
#include "settings/IpVersionSetting.h"

#include "ini/IniSaveFailures.h"
#include "settings/SettingsKey.h"

namespace {

const QString kKeyPath = QStringLiteral("Software\\Caldrimo\\Nimbrel");
const QString kValueName = QStringLiteral("IPv");

} // namespace

std::optional<int> readIpVersionSetting()
{
    const auto key = SettingsKey::open(kKeyPath, SettingsKey::Access::Read);
    if (!key)
        return std::nullopt;
    // Only a stored 1 selects 1: a stored 7 gives 0, the same as no value at all.
    return key->value(kValueName).value_or(0) == 1 ? 1 : 0;
}

void createIpVersionKey()
{
    SettingsKey::create(kKeyPath);
}

QString writeIpVersionSetting(int ipv)
{
    auto key = SettingsKey::open(kKeyPath, SettingsKey::Access::Write);
    // An absent key gives the same empty string as a successful store, so createIpVersionKey has
    // to run first.
    if (!key)
        return {};
    // A negative ipv wraps: -1 is stored as 4294967295 and reads back as 0.
    const QString reason = key->setValue(kValueName, static_cast<uint32_t>(ipv));
    if (reason.isEmpty())
        return {};
    return IniSaveFailures::message(SettingsKey::displayName(kKeyPath), reason);
}
