// SPDX-License-Identifier: MIT
#include "settings/DataFolder.h"

#include "ini/ReplaceFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Stands in the data folder from its making until the default MenuConf.ini
// is copied: while it is there, the copy is still due.
QString seedPendingMarker(const QString& folder)
{
    return folder + QStringLiteral("/MenuConf.ini.seeding");
}

// The default MenuConf.ini is a few hundred bytes; anything much larger is
// not one.
constexpr qint64 kMaxSeedBytes = 64 * 1024;

} // namespace

DataFolder::DataFolder(const QString& appDataFolder, QString programDataFolder)
    : m_path(appDataFolder + QStringLiteral("/Caldrimo/Nimbrel")),
      m_programDataFolder(std::move(programDataFolder))
{}

QString DataFolder::prepare()
{
    if (!QFileInfo(m_path).isDir()) {
        // The XDG data home may not exist yet on a fresh account, so the
        // folder is made with its parents. The platform's error of the call
        // that failed says why (a full disk, no permission, a file in the
        // way).
        errno = 0;
        if (!QDir().mkpath(m_path)) {
            return QCoreApplication::translate("DataFolder",
                                               "The data folder %1 could not be made: %2")
                .arg(QDir::toNativeSeparators(m_path), qt_error_string());
        }
        // Made now: the user's first run. Should this fail too, the folder
        // counts as seeded; the user can still fill the Tools menu.
        QFile(seedPendingMarker(m_path)).open(QIODevice::WriteOnly);
    }
    if (QFileInfo::exists(seedPendingMarker(m_path)))
        seedMenuConf();
    return {};
}

void DataFolder::seedMenuConf()
{
    // A MenuConf.ini saved since (the first run went on after its copy
    // failed) is the user's own and stays.
    if (!QFileInfo::exists(menuConfPath())) {
        QFile seed(m_programDataFolder + QStringLiteral("/MenuConf.ini"));
        if (seed.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = seed.read(kMaxSeedBytes);
            // Whole or not at all: a half copy would be taken for the user's.
            if (seed.error() != QFileDevice::NoError ||
                !replaceFile(menuConfPath(), bytes).isEmpty())
                return;
        }
    }
    QFile::remove(seedPendingMarker(m_path));
}
