// SPDX-License-Identifier: MIT
#include "cli/StdinQueries.h"

StdinQueries::StdinQueries(QObject* parent) : QObject(parent)
{
    connect(&m_reader, &StdinReader::read, this, &StdinQueries::takeRead);
    connect(&m_reader, &StdinReader::ended, this, &StdinQueries::takeEnd);
}

void StdinQueries::start()
{
    m_started = true;
    if (!m_paused)
        m_reader.requestPiece();
}

// A read asked for before the pause may still come; it is held, not taken.
void StdinQueries::pause()
{
    m_paused = true;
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

void StdinQueries::takeRead(const QByteArray& bytes)
{
    m_buffer.remove(0, m_start);
    m_scanned -= m_start;
    m_start = 0;
    m_buffer += m_transcoder.take(bytes);
    if (!m_paused)
        takeLines();
}

void StdinQueries::takeEnd(bool ok, const QString& errorText)
{
    m_buffer += m_transcoder.finish();
    m_atEnd = true;
    m_endedOk = ok;
    m_errorText = errorText;
    if (!m_paused)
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
        if (m_started)
            m_reader.requestPiece();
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
    const QString text = decodeStdinLine(line).trimmed();
    if (!text.isEmpty() && !text.startsWith(u'#'))
        emit query(text);
}
