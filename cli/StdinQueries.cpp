#include "cli/StdinQueries.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

StdinQueries::StdinQueries(QObject* parent)
    : QObject(parent), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
{
    m_notifier.setEnabled(false);
    connect(&m_notifier, &QSocketNotifier::activated, this, &StdinQueries::readAvailable);
}

void StdinQueries::start()
{
    m_notifier.setEnabled(true);
}

// Called when standard input is readable, so the read returns what is there
// (a file is always readable) without waiting for more.
void StdinQueries::readAvailable()
{
    char buffer[64 * 1024];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0) {
        if (errno != EINTR && errno != EAGAIN)
            finish(false, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (count == 0) {
        takeLine(m_partial);
        m_partial.clear();
        finish(true, {});
        return;
    }
    m_partial.append(buffer, count);
    qsizetype start = 0;
    for (qsizetype end = m_partial.indexOf('\n'); end >= 0;
         start = end + 1, end = m_partial.indexOf('\n', start))
        takeLine(QByteArrayView(m_partial).sliced(start, end - start));
    m_partial.remove(0, start);
}

void StdinQueries::takeLine(QByteArrayView line)
{
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty() && !text.startsWith(u'#'))
        emit query(text);
}

void StdinQueries::finish(bool ok, const QString& errorText)
{
    m_notifier.setEnabled(false);
    emit ended(ok, errorText);
}
