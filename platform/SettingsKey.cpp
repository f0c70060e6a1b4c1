#include "platform/SettingsKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// "Software\Maker\Product" names the organisation and the application.
std::unique_ptr<QSettings> SettingsFor(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QString organization = parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
    const QString application = parts.isEmpty() ? QString() : parts.last();
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                       application);
#else
    // The same file QSettings' native format uses, named here because
    // QSettings fixes its folder once per process, while the XDG folders
    // may change (tests point them at temporary folders).
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + organization + QLatin1Char('/') + application +
                         QStringLiteral(".conf");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
#endif
}

bool Exists(const QSettings& settings)
{
#ifdef Q_OS_WIN
    // The registry key exists once any value or subkey has been written or
    // the key created; QSettings reports it through its file name's groups.
    QSettings parent(settings.fileName().section(QLatin1Char('\\'), 0, -2),
                     QSettings::NativeFormat);
    return parent.childGroups().contains(settings.applicationName(), Qt::CaseInsensitive);
#else
    return QFileInfo::exists(settings.fileName());
#endif
}

} // namespace

SettingsKey::SettingsKey(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings))
{}
SettingsKey::SettingsKey(SettingsKey&&) noexcept = default;
SettingsKey& SettingsKey::operator=(SettingsKey&&) noexcept = default;
SettingsKey::~SettingsKey() = default;

std::optional<SettingsKey> SettingsKey::Open(const QString& path, Access access)
{
    auto settings = SettingsFor(path);
    if (!Exists(*settings))
        return std::nullopt;
    if (access == Access::Write && !settings->isWritable())
        return std::nullopt;
    return SettingsKey(std::move(settings));
}

bool SettingsKey::Create(const QString& path)
{
    auto settings = SettingsFor(path);
    if (Exists(*settings))
        return true;
#ifdef Q_OS_WIN
    settings->setValue(QStringLiteral("."), QVariant());
    settings->remove(QStringLiteral("."));
    settings->sync();
#else
    const QFileInfo file(settings->fileName());
    QDir().mkpath(file.absolutePath());
    QFile(file.filePath()).open(QIODevice::WriteOnly | QIODevice::Append);
#endif
    return Exists(*settings);
}

std::optional<uint32_t> SettingsKey::QueryDword(const QString& name) const
{
    bool ok = false;
    const uint32_t value = m_settings->value(name).toUInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

bool SettingsKey::SetDword(const QString& name, uint32_t value)
{
    m_settings->setValue(name, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
