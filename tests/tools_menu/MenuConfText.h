// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// MenuConf.ini text with nrows = count and the sections Row 0 to
// Row sections-1: row i is captioned "Tool i", with application and
// parameters in which "%1" stands for i.
inline QByteArray menuConfText(int count, int sections, const QString& application,
                               const QString& parameters)
{
    QByteArray text = "[Main]\nnrows=" + QByteArray::number(count) + "\n";
    for (int i = 0; i < sections; ++i) {
        const QString n = QString::number(i);
        text += QStringLiteral("\n[Row %1]\nCaption=Tool %1\nApplication=%2\nParameters=%3\n")
                    .arg(n, QString(application).replace(QStringLiteral("%1"), n),
                         QString(parameters).replace(QStringLiteral("%1"), n))
                    .toUtf8();
    }
    return text;
}
