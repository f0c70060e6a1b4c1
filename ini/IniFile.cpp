// SPDX-License-Identifier: MIT
#include "ini/IniFile.h"

#include "ini/IniFileIo.h"
#include "ini/IniWriter.h"

#include <QCoreApplication>

namespace {

// Longer than one queued write waiting for its lock.
constexpr auto kQueueWait = std::chrono::milliseconds(3000);

} // namespace

IniFile::IniFile() : m_writer(IniWriter::shared())
{}

IniFile::~IniFile() = default;

void IniFile::setFileName(QString path)
{
    m_fileName = std::move(path);
}

IniSnapshot IniFile::read() const
{
    if (m_fileName.isEmpty())
        return IniSnapshot(IniDocument());
    // The queue is taken before the file is read: a batch stored in between
    // is then both in the file and in the list, and applying it again
    // changes nothing (IniBatch::applyTo).
    const QList<IniBatch> queued = m_writer->pending(m_fileName);
    IniDocument doc = readIniFile(m_fileName).document;
    for (const IniBatch& batch : queued)
        batch.applyTo(doc);
    return IniSnapshot(std::move(doc));
}

QString IniFile::value(QString section, QString key, QString defaultValue) const
{
    return read().value(section, key, defaultValue);
}

uint32_t IniFile::number(QString section, QString key) const
{
    return read().number(section, key);
}

bool IniFile::commit(IniBatch batch)
{
    if (m_fileName.isEmpty() || !batch.isWritable())
        return false;
    m_writer->enqueue(m_fileName, std::move(batch));
    return true;
}

QString IniFile::commitNow(const IniBatch& batch)
{
    if (m_fileName.isEmpty() || !batch.isWritable())
        return QCoreApplication::translate("IniFile", "a name in it cannot be written");
    // Earlier queued changes land first, so this one is not undone by them.
    m_writer->waitIdle(kQueueWait);
    return IniWriter::writeBatch(m_fileName, batch, {});
}

bool IniFile::flush(std::chrono::milliseconds timeout) const
{
    return m_writer->waitIdle(timeout);
}
