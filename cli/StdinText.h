// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

// Standard input's bytes as UTF-8 lines, read as Windows tools read them: a
// mark at the start decides the encoding (UTF-16LE FF FE, UTF-16BE FE FF,
// UTF-8 EF BB BF; the mark itself is dropped); without one the bytes stay as
// they are, and each line is decoded by decodeStdinLine.
class StdinTranscoder
{
public:
    // The UTF-8 for the next bytes of input. Until enough bytes have come to
    // tell whether they start with a mark (at most 3), they are held back.
    QByteArray take(QByteArrayView bytes);
    // What is held back at the end of the input.
    QByteArray finish();

private:
    QByteArray fromUtf16(QByteArrayView bytes);

    QByteArray m_start;                    // bytes held until the mark is known
    std::optional<QStringDecoder> m_utf16; // set for UTF-16 input
    QString m_highSurrogate;               // UTF-16: a pair's first half, held
    bool m_known = false;
};

// One line without a mark: as UTF-8 when it is valid UTF-8, else in the
// system's 8-bit code page (Windows: the console's input code page, or the
// ANSI code page without a console; elsewhere UTF-8, invalid bytes becoming
// U+FFFD).
QString decodeStdinLine(QByteArrayView line);

// line in the system's 8-bit code page, as decodeStdinLine falls back to.
QString decodeCodePageLine(QByteArrayView line);
