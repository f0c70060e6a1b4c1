// SPDX-License-Identifier: MIT
#include "main_dialog/IpVersionSetting.h"

#include "ini/IniSaveFailures.h"
#include "main_dialog/SettingsKey.h"

namespace {

// Keeps the IP mode as one number under a settings key; reading and writing open that key, and
// creating it is a separate call.
const QString kKeyPath = QStringLiteral("Software\\Caldrimo\\Nimbrel");
const QString kValueName = QStringLiteral("IPv");

} // namespace

std::optional<int> ReadIpVersionSetting()
{
    const auto key = SettingsKey::Open(kKeyPath, SettingsKey::Access::Read);
    // An unopened key gives nullopt, which callers can tell from mode 0.
    if (!key)
        return std::nullopt;
    // An absent value gives 0, as does a stored 2.
    return key->QueryDword(kValueName).value_or(0) == 1 ? 1 : 0;
}

void CreateIpVersionKey()
{
    SettingsKey::Create(kKeyPath);
}

QString WriteIpVersionSetting(int ipv)
{
    auto key = SettingsKey::Open(kKeyPath, SettingsKey::Access::Write);
    if (!key)
        return {};
    const QString reason = key->SetDword(kValueName, static_cast<uint32_t>(ipv));
    if (reason.isEmpty())
        return {};
    return IniSaveFailures::message(SettingsKey::DisplayName(kKeyPath), reason);
}
