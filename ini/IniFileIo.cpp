// SPDX-License-Identifier: MIT
#include "ini/IniFileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isLineEndByte(char byte)
{
    return byte == '\n' || byte == '\r';
}

// bytes cut after their last line end, in units of the text's encoding.
QByteArray wholeLines(QByteArray bytes)
{
    const bool utf16Le = bytes.startsWith("\xFF\xFE");
    const bool utf16Be = bytes.startsWith("\xFE\xFF");
    if (!utf16Le && !utf16Be) {
        qsizetype end = bytes.size();
        while (end > 0 && !isLineEndByte(bytes[end - 1]))
            --end;
        bytes.truncate(end);
        return bytes;
    }
    // The byte order mark puts every UTF-16 unit at an even offset.
    qsizetype end = bytes.size() - bytes.size() % 2;
    for (; end > 2; end -= 2) {
        const char low = utf16Le ? bytes[end - 2] : bytes[end - 1];
        const char high = utf16Le ? bytes[end - 1] : bytes[end - 2];
        if (high == '\0' && isLineEndByte(low))
            break;
    }
    bytes.truncate(std::max<qsizetype>(end, 2));
    return bytes;
}

bool isReadOnly(const QFileInfo& info)
{
    // The write bits count even for a user who may ignore them: a file
    // marked read-only stays unchanged.
    constexpr auto kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & kAnyWrite);
}

} // namespace

std::optional<IniDocument> readIniFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return IniDocument();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kMaxIniFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.size() > kMaxIniFileBytes) {
        bytes.truncate(kMaxIniFileBytes);
        bytes = wholeLines(std::move(bytes));
    }
    return IniDocument::fromBytes(bytes);
}

bool replaceIniFile(const QString& path, const IniDocument& doc)
{
    const QFileInfo info(path);
    if (info.exists() && isReadOnly(info))
        return false;
    // QSaveFile syncs the new file's data before it renames it into place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = doc.toBytes();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
