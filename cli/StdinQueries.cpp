// SPDX-License-Identifier: MIT
#include "cli/StdinQueries.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype kReadBytes = 64 * 1024;

} // namespace

StdinQueries::StdinQueries(QObject* parent)
    : QObject(parent), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
{
    m_notifier.setEnabled(false);
    connect(&m_notifier, &QSocketNotifier::activated, this, &StdinQueries::readAvailable);
}

void StdinQueries::start()
{
    m_started = true;
    m_notifier.setEnabled(!m_paused);
}

void StdinQueries::pause()
{
    m_paused = true;
    m_notifier.setEnabled(false);
}

void StdinQueries::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // Inside query(), the loop taking lines goes on by itself.
    if (!m_taking)
        takeLines();
}

// Called when standard input is readable, so the read returns what is there
// (a file is always readable) without waiting for more.
void StdinQueries::readAvailable()
{
    m_buffer.remove(0, m_start);
    m_scanned -= m_start;
    m_start = 0;
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + kReadBytes);
    const ssize_t count = ::read(STDIN_FILENO, m_buffer.data() + held, kReadBytes);
    m_buffer.resize(held + std::max<qsizetype>(count, 0));
    if (count < 0) {
        if (errno == EINTR || errno == EAGAIN)
            return;
        m_endedOk = false;
        m_errorText = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (count <= 0) {
        m_atEnd = true;
        m_notifier.setEnabled(false);
    }
    takeLines();
}

// Takes the whole lines read while not paused; then reads on, or at the end
// of the input takes its last line and ends.
void StdinQueries::takeLines()
{
    m_taking = true;
    while (!m_paused && takeNextLine()) {
    }
    m_taking = false;
    if (m_paused)
        return;
    if (!m_atEnd) {
        m_notifier.setEnabled(m_started);
        return;
    }
    const QByteArray last = m_skipping ? QByteArray() : m_buffer.sliced(m_start);
    m_buffer.clear();
    m_start = m_scanned = 0;
    m_skipping = false;
    m_taking = true;
    takeLine(last);
    m_taking = false;
    if (m_paused || !m_started)
        return;
    m_started = false;
    emit ended(m_endedOk, m_errorText);
}

// Takes the next whole line, if one has been read. Only bytes not searched
// before are searched, so a long line costs time in proportion to its length.
bool StdinQueries::takeNextLine()
{
    const qsizetype end = m_buffer.indexOf('\n', m_scanned);
    if (end < 0) {
        m_scanned = m_buffer.size();
        dropUnfinishedLine();
        return false;
    }
    const QByteArrayView line = QByteArrayView(m_buffer).sliced(m_start, end - m_start);
    m_start = m_scanned = end + 1;
    ++m_lineNumber;
    if (m_skipping)
        m_skipping = false;
    else if (line.size() > kMaxLineBytes)
        emit lineTooLong(m_lineNumber);
    else
        takeLine(line);
    return true;
}

// The start of a line already too long is not kept: the line is reported
// once and its bytes dropped until its end arrives.
void StdinQueries::dropUnfinishedLine()
{
    if (!m_skipping && m_buffer.size() - m_start <= kMaxLineBytes)
        return;
    if (!m_skipping) {
        m_skipping = true;
        emit lineTooLong(m_lineNumber + 1);
    }
    m_buffer.clear();
    m_start = m_scanned = 0;
}

void StdinQueries::takeLine(QByteArrayView line)
{
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty() && !text.startsWith(u'#'))
        emit query(text);
}
