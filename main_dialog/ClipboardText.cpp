// SPDX-License-Identifier: MIT
#include "main_dialog/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>

#include <optional>

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kPlainTextUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kCharsetPrefix = QStringLiteral("text/plain;charset=");

QString upToFirstNul(const QString& text)
{
    return text.left(text.indexOf(QChar(u'\0')));
}

// Text offered as "text/plain;charset=<name>" in a character set that can be
// decoded: the Unicode ones first, then the 8-bit ones.
std::optional<QString> textWithCharset(const QMimeData& mime)
{
    for (const bool unicode : {true, false}) {
        for (const QString& format : mime.formats()) {
            if (!format.startsWith(kCharsetPrefix, Qt::CaseInsensitive))
                continue;
            const QString charset = format.mid(kCharsetPrefix.size()).trimmed();
            if (charset.startsWith(QLatin1String("utf"), Qt::CaseInsensitive) != unicode)
                continue;
            QStringDecoder decoder(charset.toLatin1().constData());
            if (!decoder.isValid())
                continue;
            QString text = decoder(mime.data(format));
            if (!decoder.hasError())
                return text;
        }
    }
    return std::nullopt;
}

} // namespace

bool putTextOnClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto* mime = new QMimeData;
    mime->setText(text);
    clipboard->setMimeData(mime);
    return true;
}

std::optional<QString> clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return std::nullopt;
    // QMimeData::hasText() also holds for a list of URLs alone (files copied
    // in a file manager); that is not text to paste.
    if (mime->hasFormat(kPlainTextUtf8) || mime->hasFormat(kPlainText))
        return upToFirstNul(mime->text());
    if (const auto text = textWithCharset(*mime))
        return upToFirstNul(*text);
    return std::nullopt;
}
