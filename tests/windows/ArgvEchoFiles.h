// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <optional>

// The NUL-terminated arguments that argv_echo wrote to path, once the file
// is there (at most 20 s).
inline std::optional<QStringList> waitForArguments(const QString& path)
{
    const QDeadlineTimer deadline(20000);
    QFile file(path);
    while (!file.open(QIODevice::ReadOnly)) {
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(20);
    }
    QStringList arguments;
    const QByteArray bytes = file.readAll();
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\0'); end >= 0;
         start = end + 1, end = bytes.indexOf('\0', start))
        arguments << QString::fromUtf8(bytes.mid(start, end - start));
    return arguments;
}
