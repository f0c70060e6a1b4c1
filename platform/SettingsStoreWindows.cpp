// SPDX-License-Identifier: MIT
#include "platform/SettingsStore.h"

#include <QSettings>

std::unique_ptr<QSettings> SettingsFor(const QString& organization, const QString& application)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                       application);
}

// The registry key exists once any value or subkey has been written or the
// key created; QSettings reports it through its file name's groups.
bool SettingsKeyExists(const QSettings& settings)
{
    QSettings parent(settings.fileName().section(QLatin1Char('\\'), 0, -2),
                     QSettings::NativeFormat);
    return parent.childGroups().contains(settings.applicationName(), Qt::CaseInsensitive);
}

void CreateEmptySettingsKey(QSettings& settings)
{
    settings.setValue(QStringLiteral("."), QVariant());
    settings.remove(QStringLiteral("."));
    settings.sync();
}
