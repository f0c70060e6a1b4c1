// SPDX-License-Identifier: MIT
#include "cli/StdinReader.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <cerrno>
#include <cstring>

struct StdinReader::Private
{
    QSocketNotifier notifier{STDIN_FILENO, QSocketNotifier::Read};
};

StdinReader::StdinReader(QObject* parent) : QObject(parent), m_private(std::make_shared<Private>())
{
    QSocketNotifier& notifier = m_private->notifier;
    notifier.setEnabled(false);
    // Called when standard input is readable, so the read returns what is
    // there (a file is always readable) without waiting for more.
    connect(&notifier, &QSocketNotifier::activated, this, [this, &notifier] {
        notifier.setEnabled(false);
        QByteArray bytes(kPieceBytes, Qt::Uninitialized);
        const ssize_t count = ::read(STDIN_FILENO, bytes.data(), kPieceBytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            notifier.setEnabled(true);
        } else if (count < 0) {
            emit ended(false, QString::fromLocal8Bit(std::strerror(errno)));
        } else if (count == 0) {
            emit ended(true, QString());
        } else {
            bytes.truncate(count);
            emit read(bytes);
        }
    });
}

StdinReader::~StdinReader() = default;

void StdinReader::requestPiece()
{
    m_private->notifier.setEnabled(true);
}
