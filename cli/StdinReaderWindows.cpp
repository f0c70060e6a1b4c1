// SPDX-License-Identifier: MIT
#include "cli/StdinReader.h"
#include "os/SystemMessage.h"

#include <QMetaObject>

#include <io.h>
#include <windows.h>

#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

// One blocking read of standard input.
struct Piece
{
    enum class Kind { Bytes, End, Error } kind;
    QByteArray bytes;
    QString errorText;
};

Piece readPiece(HANDLE input)
{
    DWORD mode = 0;
    if (::GetConsoleMode(input, &mode)) {
        // The console's own UTF-16, so no letter is lost to a code page.
        wchar_t text[StdinReader::kPieceBytes / 8];
        DWORD count = 0;
        if (!::ReadConsoleW(input, text, DWORD(std::size(text)), &count, nullptr))
            return {Piece::Kind::Error, {}, systemMessage(::GetLastError())};
        // Ctrl+Z at the start of a line ends console input, as for the
        // C runtime.
        if (count == 0 || text[0] == L'\x1a')
            return {Piece::Kind::End, {}, {}};
        return {Piece::Kind::Bytes, QString::fromWCharArray(text, count).toUtf8(), {}};
    }
    QByteArray bytes(StdinReader::kPieceBytes, Qt::Uninitialized);
    DWORD count = 0;
    if (!::ReadFile(input, bytes.data(), DWORD(bytes.size()), &count, nullptr)) {
        const DWORD error = ::GetLastError();
        // The writing end of a pipe closed: the input is complete.
        if (error == ERROR_BROKEN_PIPE)
            return {Piece::Kind::End, {}, {}};
        return {Piece::Kind::Error, {}, systemMessage(error)};
    }
    if (count == 0)
        return {Piece::Kind::End, {}, {}};
    bytes.truncate(count);
    return {Piece::Kind::Bytes, std::move(bytes), {}};
}

} // namespace

// Shared by the reader and its thread. The thread may be blocked in a read
// when the reader goes (a console waits for a line for ever), so it is never
// joined: it posts to the reader only while owner is set, under the lock,
// and the reader's destructor clears owner, which also drops what was posted.
struct StdinReader::Private
{
    std::mutex mutex;
    std::condition_variable wake;
    StdinReader* owner = nullptr;
    bool requested = false;
    bool threadStarted = false;

    static void run(const std::shared_ptr<Private>& shared);
};

void StdinReader::Private::run(const std::shared_ptr<Private>& shared)
{
    // The runtime's descriptor 0, which a closed input was reopened on.
    const auto input = reinterpret_cast<HANDLE>(::_get_osfhandle(0));
    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->requested || !shared->owner; });
            if (!shared->owner)
                return;
            shared->requested = false;
        }
        const Piece piece = readPiece(input);
        const std::lock_guard lock(shared->mutex);
        StdinReader* owner = shared->owner;
        if (!owner)
            return;
        QMetaObject::invokeMethod(
            owner,
            [owner, piece] {
                if (piece.kind == Piece::Kind::Bytes)
                    emit owner->read(piece.bytes);
                else
                    emit owner->ended(piece.kind == Piece::Kind::End, piece.errorText);
            },
            Qt::QueuedConnection);
        if (piece.kind != Piece::Kind::Bytes)
            return;
    }
}

StdinReader::StdinReader(QObject* parent) : QObject(parent), m_private(std::make_shared<Private>())
{
    m_private->owner = this;
}

StdinReader::~StdinReader()
{
    const std::lock_guard lock(m_private->mutex);
    m_private->owner = nullptr;
    m_private->wake.notify_all();
}

void StdinReader::requestPiece()
{
    const std::lock_guard lock(m_private->mutex);
    if (!m_private->threadStarted) {
        m_private->threadStarted = true;
        std::thread([shared = m_private] { Private::run(shared); }).detach();
    }
    m_private->requested = true;
    m_private->wake.notify_one();
}
