// SPDX-License-Identifier: MIT
#include "ini/RegularFile.h"

#include <QFile>
#include <QFileInfo>

// Named pipes live in their own name space on Windows (\\.\pipe\), so a path
// in a folder names a file, a folder or a link to either.
RegularFileOpen openRegularFile(const QString& path, QFile& file, QString& reason)
{
    const QFileInfo info(path);
    if (!info.exists())
        return RegularFileOpen::Missing;
    if (!info.isFile())
        return RegularFileOpen::NotRegular;
    file.setFileName(path);
    if (file.open(QIODevice::ReadOnly))
        return RegularFileOpen::Opened;
    reason = file.errorString();
    return RegularFileOpen::Failed;
}
