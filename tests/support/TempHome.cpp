// SPDX-License-Identifier: MIT
#include "TempHome.h"

#include <QDir>
#include <QStandardPaths>

TempHome::TempHome()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("appdata"));
    set("HOME", m_dir.path());
    set("XDG_CONFIG_HOME", configPath());
    set("XDG_DATA_HOME", m_dir.path() + QStringLiteral("/data"));
    set("XDG_CACHE_HOME", m_dir.path() + QStringLiteral("/cache"));
    set("APPDATA", appDataPath());
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void TempHome::set(const char* name, const QString& value)
{
    if (!m_saved.contains(name)) {
        m_saved[name] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toLocal8Bit());
}
