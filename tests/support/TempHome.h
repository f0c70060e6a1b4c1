// SPDX-License-Identifier: MIT
#pragma once

#include "ScopedVariable.h"

#include <QString>
#include <QTemporaryDir>

#include <deque>

// Points HOME, the XDG folders and APPDATA at a fresh temporary folder for
// the lifetime of the object, and restores the previous values afterwards,
// so a test never reads or writes the real user's files.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    // Where the program keeps its per-user files under this home.
    QString appDataPath() const { return m_dir.path() + QStringLiteral("/appdata"); }
    QString configPath() const { return m_dir.path() + QStringLiteral("/config"); }

private:
    void set(const char* name, const QString& value);

    QTemporaryDir m_dir;
    std::deque<ScopedVariable> m_variables;
};
