// SPDX-License-Identifier: MIT
#pragma once

// What the INI file tests share: a file in a temporary home, its bytes, and
// the save failures the writer reports.

#include "TempHome.h"
#include "ini/IniFile.h"
#include "ini/IniSaveFailures.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <mutex>

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class IniFileTest : public testing::Test
{
protected:
    IniFileTest() { m_ini.setFileName(m_path); }

    // The file on disk once the queued writes are stored. A file Nimbrel
    // creates on Windows is UTF-16LE with a byte order mark (its own test
    // reads it through the profile functions): here its text counts, as
    // UTF-8.
    QByteArray stored() const
    {
        EXPECT_TRUE(m_ini.flush(std::chrono::seconds(10)));
        const QByteArray bytes = readBytes(m_path);
#ifdef Q_OS_WIN
        if (bytes.startsWith("\xFF\xFE"))
            return QString(QStringDecoder(QStringConverter::Utf16LE)(bytes.sliced(2))).toUtf8();
#endif
        return bytes;
    }

    TempHome m_home;
    const QString m_path = m_home.path() + QStringLiteral("/test.ini");
    IniFile m_ini;
};

// The failures the writer reports, taken on its own thread.
class SaveFailureLog
{
public:
    SaveFailureLog()
    {
        m_connection = QObject::connect(
            IniSaveFailures::instance(), &IniSaveFailures::saveFailed, IniSaveFailures::instance(),
            [this](const QString&, const QString& reason) {
                const std::lock_guard guard(m_mutex);
                m_reasons << reason;
            },
            Qt::DirectConnection);
    }
    ~SaveFailureLog() { QObject::disconnect(m_connection); }

    QStringList reasons() const
    {
        const std::lock_guard guard(m_mutex);
        return m_reasons;
    }

private:
    QMetaObject::Connection m_connection;
    mutable std::mutex m_mutex;
    QStringList m_reasons;
};
