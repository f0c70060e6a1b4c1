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

void IniFile::SetFileName(QString path)
{
    m_strFileName = std::move(path);
}

IniSnapshot IniFile::Read() const
{
    if (m_strFileName.isEmpty())
        return IniSnapshot(IniDocument());
    // The queue is taken before the file is read: a batch stored in between
    // is then both in the file and in the list, and applying it again
    // changes nothing (IniBatch::applyTo).
    const QList<IniBatch> queued = m_writer->pending(m_strFileName);
    IniDocument doc = readIniFile(m_strFileName).document;
    for (const IniBatch& batch : queued)
        batch.applyTo(doc);
    return IniSnapshot(std::move(doc));
}

QString IniFile::GetString(QString section, QString key, QString defaultValue) const
{
    return Read().GetString(section, key, defaultValue);
}

uint32_t IniFile::GetNumber(QString section, QString key) const
{
    return Read().GetNumber(section, key);
}

bool IniFile::Commit(IniBatch batch)
{
    if (m_strFileName.isEmpty() || !batch.isWritable())
        return false;
    m_writer->enqueue(m_strFileName, std::move(batch));
    return true;
}

QString IniFile::commitNow(const IniBatch& batch)
{
    if (m_strFileName.isEmpty() || !batch.isWritable())
        return QCoreApplication::translate("IniFile", "a name in it cannot be written");
    // Earlier queued changes land first, so this one is not undone by them.
    m_writer->waitIdle(kQueueWait);
    return IniWriter::writeBatch(m_strFileName, batch, {});
}

bool IniFile::WriteString(QString section, QString key, QString value)
{
    IniBatch batch;
    batch.setValue(std::move(section), std::move(key), std::move(value));
    return Commit(std::move(batch));
}

bool IniFile::WriteInt(QString section, QString key, int32_t value)
{
    return WriteString(std::move(section), std::move(key), QString::number(value));
}

bool IniFile::WriteNumber(QString section, QString key, uint32_t value)
{
    return WriteString(std::move(section), std::move(key), QString::number(value));
}

bool IniFile::DeleteKey(QString section, QString key)
{
    IniBatch batch;
    batch.removeKey(std::move(section), std::move(key));
    return Commit(std::move(batch));
}

void IniFile::ClearSectionBuffer()
{
    m_strSectionBuffer.clear();
}

void IniFile::AddToSectionBuffer(QString key, QString value)
{
    m_strSectionBuffer += key + u'=' + value + QChar(u'\0');
}

bool IniFile::WriteSection(QString section)
{
    QList<IniDocument::Entry> entries;
    for (const QStringView item : QStringView(m_strSectionBuffer).split(QChar(u'\0'))) {
        if (item.isEmpty())
            break;
        const qsizetype equals = item.indexOf(u'=');
        // Only a NUL inside a value makes an item without "="; it holds no
        // entry.
        if (equals < 0)
            continue;
        entries.append({item.first(equals).toString(), item.sliced(equals + 1).toString()});
    }
    IniBatch batch;
    batch.replaceSection(std::move(section), std::move(entries));
    return Commit(std::move(batch));
}

bool IniFile::Flush(std::chrono::milliseconds timeout) const
{
    return m_writer->waitIdle(timeout);
}
