// SPDX-License-Identifier: MIT
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// The file QSettings' native format uses, named here because QSettings fixes
// its folder once per process, while the XDG folders may change (tests point
// them at temporary folders). The key exists when the file does.
std::unique_ptr<QSettings> SettingsFor(const QString& organization, const QString& application)
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + organization + QLatin1Char('/') + application +
                         QStringLiteral(".conf");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

bool SettingsKeyExists(const QSettings& settings)
{
    return QFileInfo::exists(settings.fileName());
}

void CreateEmptySettingsKey(QSettings& settings)
{
    const QFileInfo file(settings.fileName());
    QDir().mkpath(file.absolutePath());
    QFile(file.filePath()).open(QIODevice::WriteOnly | QIODevice::Append);
}
