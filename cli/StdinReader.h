// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// Reads standard input a piece at a time, each piece asked for, without
// blocking the event loop: where the platform can wait for input in the
// event loop (POSIX) it reads when input is ready; elsewhere (Windows, whose
// event loop waits only on sockets) a thread of its own does the blocking
// reads. At most one piece is on its way, so memory stays bounded however
// fast the input comes.
class StdinReader : public QObject
{
    Q_OBJECT

public:
    // At most this many bytes per piece.
    static constexpr qsizetype kPieceBytes = 64 * 1024;

    explicit StdinReader(QObject* parent = nullptr);
    ~StdinReader() override;

    // Asks for the next piece: read() or ended() follows from the event
    // loop. Asking again before it has come changes nothing.
    void requestPiece();

signals:
    // Bytes of standard input in the order they came: UTF-8 text from a
    // console, the bytes as they are from a file or a pipe.
    void read(const QByteArray& bytes);
    // Standard input has ended (or could not be read: then ok is false and
    // errorText says why, in the system's words). Nothing follows it.
    void ended(bool ok, const QString& errorText);

private:
    struct Private;
    std::shared_ptr<Private> m_private;
};
