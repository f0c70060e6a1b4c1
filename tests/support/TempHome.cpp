// SPDX-License-Identifier: MIT
#include "TempHome.h"

#include <QDir>
#include <QStandardPaths>

// Points the per-user folder variables at a temporary home, in which just appdata is created up
// front.
TempHome::TempHome()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("appdata"));
    set("HOME", m_dir.path());
    set("XDG_CONFIG_HOME", configPath());
    set("XDG_DATA_HOME", m_dir.path() + QStringLiteral("/data"));
    set("XDG_CACHE_HOME", m_dir.path() + QStringLiteral("/cache"));
    set("APPDATA", appDataPath());
}

TempHome::~TempHome() = default;

void TempHome::set(const char* name, const QString& value)
{
    // A deque builds the element in place and never moves it, as ScopedVariable can be neither
    // copied nor moved.
    m_variables.emplace_back(name, value.toLocal8Bit());
}
