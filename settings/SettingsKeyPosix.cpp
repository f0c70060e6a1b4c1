// SPDX-License-Identifier: MIT
#include "ini/IniBatch.h"
#include "ini/IniFileIo.h"
#include "ini/IniWriter.h"
#include "os/UserFolders.h"
#include "settings/SettingsKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// QSettings' INI format keeps values without a group here.
const QString kSection = QStringLiteral("General");

// "Software\Maker\Product" names the file Maker/Product.conf.
QString fileForKey(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QString organization = parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
    const QString application = parts.isEmpty() ? QString() : parts.last();
    return userConfigFolder() + QLatin1Char('/') + organization + QLatin1Char('/') + application +
           QStringLiteral(".conf");
}

} // namespace

SettingsKey::SettingsKey(QString file) : m_file(std::move(file))
{}
SettingsKey::SettingsKey(SettingsKey&&) noexcept = default;
SettingsKey& SettingsKey::operator=(SettingsKey&&) noexcept = default;
SettingsKey::~SettingsKey() = default;

std::optional<SettingsKey> SettingsKey::open(const QString& path, Access)
{
    const QString file = fileForKey(path);
    // The file is the key: it exists or not. A write to it then tells why it
    // fails (read-only, unreadable, a folder in place of the file), so a
    // choice that is not kept never goes untold.
    if (!QFileInfo::exists(file))
        return std::nullopt;
    return SettingsKey(file);
}

bool SettingsKey::create(const QString& path)
{
    const QString file = fileForKey(path);
    if (!QFileInfo(file).exists()) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        // O_EXCL: never truncates what another program created meanwhile.
        const int fd = ::open(QFile::encodeName(file).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::close(fd);
    }
    return QFileInfo(file).exists();
}

QString SettingsKey::displayName(const QString& path)
{
    return QFileInfo(fileForKey(path)).fileName();
}

std::optional<uint32_t> SettingsKey::value(const QString& name) const
{
    const std::optional<QString> text = readIniFile(m_file).document.value(kSection, name);
    bool ok = false;
    const uint32_t value = text ? text->toUInt(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

QString SettingsKey::setValue(const QString& name, uint32_t value)
{
    IniBatch batch;
    batch.setValue(kSection, name, QString::number(value));
    return IniWriter::writeBatch(m_file, batch, {});
}
