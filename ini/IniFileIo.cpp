// SPDX-License-Identifier: MIT
#include "ini/IniFileIo.h"

#include "ini/RegularFile.h"
#include "ini/ReplaceFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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

// The file that a save replaces: path itself, or the end of its chain of
// links, so that a link (into a dotfiles folder, say) keeps working.
QString replacedFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    // A dangling link: its target is created where the link points.
    return target.isEmpty() ? info.symLinkTarget() : target;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("IniFile", text);
}

} // namespace

IniFileContent readIniFile(const QString& path)
{
    IniFileContent content;
    QFile file;
    switch (openRegularFile(path, file, content.reason)) {
    case RegularFileOpen::Missing:
        content.state = IniFileContent::State::Missing;
        return content;
    case RegularFileOpen::Device:
        content.state = IniFileContent::State::Device;
        return content;
    case RegularFileOpen::NotRegular:
        content.state = IniFileContent::State::NotRegular;
        content.reason = tr("it is not a regular file");
        return content;
    case RegularFileOpen::Failed:
        content.state = IniFileContent::State::Unreadable;
        return content;
    case RegularFileOpen::Opened:
        break;
    }
    QByteArray bytes = file.read(kMaxIniFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        content.state = IniFileContent::State::Unreadable;
        content.reason = file.errorString();
        return content;
    }
    content.state = IniFileContent::State::Whole;
    if (bytes.size() > kMaxIniFileBytes) {
        bytes.truncate(kMaxIniFileBytes);
        bytes = wholeLines(std::move(bytes));
        content.state = IniFileContent::State::TooLarge;
        content.reason = tr("the file is larger than 4 MiB");
    }
    content.document = IniDocument::fromBytes(bytes);
    return content;
}

QString replaceIniFile(const QString& path, const IniDocument& doc)
{
    const QString target = replacedFile(path);
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        return tr("it is not a regular file");
    if (info.exists() && isReadOnly(info))
        return tr("the file is read-only");
    const QByteArray bytes = doc.toBytes();
    // A larger file would read back as damaged and never be saved again.
    if (bytes.size() > kMaxIniFileBytes)
        return tr("the file would grow past 4 MiB");
    return replaceFile(target, bytes);
}
