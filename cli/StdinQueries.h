#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

// Reads queries from standard input as it arrives, without blocking the
// event loop: one query per line, blanks around it removed, blank lines and
// lines starting with '#' skipped. Lines are UTF-8.
class StdinQueries : public QObject
{
    Q_OBJECT

public:
    explicit StdinQueries(QObject* parent = nullptr);

    // Starts reading; queries and then ended() follow from the event loop.
    void start();

signals:
    void query(const QString& query);
    // Standard input has ended (or could not be read: then ok is false, and
    // errorText says why). Emitted once.
    void ended(bool ok, const QString& errorText);

private:
    void readAvailable();
    void takeLine(QByteArrayView line);
    void finish(bool ok, const QString& errorText);

    QSocketNotifier m_notifier;
    QByteArray m_partial; // the start of a line whose end has not arrived
};
