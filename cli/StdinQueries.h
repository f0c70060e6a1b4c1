// SPDX-License-Identifier: MIT
#pragma once

#include "cli/StdinReader.h"
#include "cli/StdinText.h"

#include <QByteArray>
#include <QObject>

// Reads queries from standard input as it arrives, without blocking the
// event loop: one query per line, blanks around it removed, blank lines and
// lines starting with '#' skipped. Lines are UTF-8, UTF-16 or in the
// system's code page, as StdinTranscoder and decodeStdinLine tell.
//
// Memory stays bounded whatever the input: at most one read (see
// StdinReader) and one line's worth of bytes are held. A line longer than kMaxLineBytes is reported
// by lineTooLong() and read through without being kept. While paused, nothing more is read and no
// query is emitted.
class StdinQueries : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxLineBytes = 4096;

    explicit StdinQueries(QObject* parent = nullptr);

    // Starts reading; queries and then ended() follow from the event loop.
    void start();
    // Holds back queries and reading until resume(). May be called from a
    // slot of query().
    void pause();
    void resume();

signals:
    void query(const QString& query);
    // Line lineNumber (from 1) is longer than kMaxLineBytes and is skipped.
    void lineTooLong(qsizetype lineNumber);
    // Standard input has ended (or could not be read: then ok is false, and
    // errorText says why), and every query read before has been emitted.
    // Emitted once.
    void ended(bool ok, const QString& errorText);

private:
    void takeRead(const QByteArray& bytes);
    void takeEnd(bool ok, const QString& errorText);
    void takeLines();
    bool takeNextLine();
    void takeLine(QByteArrayView line);
    void dropUnfinishedLine();

    StdinReader m_reader;
    StdinTranscoder m_transcoder;
    QByteArray m_buffer;     // read and not yet taken, from m_start
    qsizetype m_start = 0;   // where the first line not taken begins
    qsizetype m_scanned = 0; // m_buffer up to here holds no line end after m_start
    qsizetype m_lineNumber = 0;
    bool m_skipping = false; // inside a line too long, until its end
    bool m_started = false;
    bool m_paused = false;
    bool m_taking = false;
    bool m_atEnd = false;
    bool m_endedOk = true;
    QString m_errorText;
};
