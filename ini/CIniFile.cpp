#include "ini/CIniFile.h"

#include "ini/IniDocument.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <limits>
#include <optional>

namespace {

// The platform's read buffer holds 255 characters and a terminator.
constexpr qsizetype kMaxValueLength = 255;

// A write holds the lock for milliseconds; a lock file older than this was
// left by a program that died (QLockFile also spots a dead owner at once).
constexpr int kStaleLockMs = 3000;
// Long enough to outwait a stale lock, short enough not to hang the window.
constexpr int kLockWaitMs = 5000;
// QLockFile's own wait starts at 100 ms and doubles; a write takes far less.
constexpr unsigned long kLockPollMs = 5;

QString cutValue(QString text)
{
    if (text.size() > kMaxValueLength) {
        text.truncate(kMaxValueLength);
        // Half a surrogate pair would not survive being written back.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

bool isCSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int digitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'z')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - u'A' + 10;
    return std::numeric_limits<int>::max();
}

// The conversion of the C library's strtoul for a 32-bit unsigned long.
uint32_t parseNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    uint64_t base = 10;
    if (i < text.size() && text[i] == u'0') {
        base = 8;
        // "0x" without a hexadecimal digit after it is the number 0.
        if (i + 2 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
            digitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        }
    }
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    uint64_t value = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const auto digit = static_cast<uint64_t>(digitValue(text[i]));
        if (digit >= base)
            break;
        anyDigit = true;
        value = std::min(value * base + digit, kMax + 1);
    }
    if (!anyDigit)
        return 0;
    if (value > kMax)
        return static_cast<uint32_t>(kMax);
    const auto result = static_cast<uint32_t>(value);
    return negative ? 0u - result : result;
}

// The file's content: an empty document when there is no file, nothing when
// the file exists but cannot be read whole.
std::optional<IniDocument> readDocument(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return IniDocument();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return IniDocument::fromBytes(bytes);
}

bool isReadOnly(const QFileInfo& info)
{
    // The write bits count even for a user who may ignore them: a file
    // marked read-only stays unchanged.
    constexpr auto kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & kAnyWrite);
}

bool lockWithin(QLockFile& lock, int timeoutMs)
{
    lock.setStaleLockTime(kStaleLockMs);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(kLockPollMs);
    }
}

// Reads the file, lets change modify it and replaces the file with the
// result, all under the lock, so that no other writer's change falls between
// the read and the replacement. The file is replaced by a rename, never
// rewritten in place.
template <typename Change> bool updateFile(const QString& path, Change change)
{
    if (path.isEmpty())
        return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lockWithin(lock, kLockWaitMs))
        return false;

    const QFileInfo info(path);
    if (info.exists() && isReadOnly(info))
        return false;
    std::optional<IniDocument> doc = readDocument(path);
    if (!doc)
        return false;
    if (!change(*doc))
        return true;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = doc->toBytes();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

CIniFile::CIniFile() = default;

CIniFile::~CIniFile() = default;

void CIniFile::SetFileName(QString path)
{
    m_strFileName = std::move(path);
}

QString CIniFile::GetString(QString section, QString key, QString defaultValue) const
{
    const IniDocument doc = readDocument(m_strFileName).value_or(IniDocument());
    return cutValue(doc.value(section, key).value_or(defaultValue));
}

uint32_t CIniFile::GetNumber(QString section, QString key) const
{
    return parseNumber(GetString(std::move(section), std::move(key), QStringLiteral("0")));
}

bool CIniFile::WriteString(QString section, QString key, QString value)
{
    if (!IniDocument::isWritableSection(section) || !IniDocument::isWritableKey(key))
        return false;
    return updateFile(m_strFileName,
                      [&](IniDocument& doc) { return doc.setValue(section, key, value); });
}

bool CIniFile::WriteInt(QString section, QString key, int32_t value)
{
    return WriteString(std::move(section), std::move(key), QString::number(value));
}

bool CIniFile::WriteNumber(QString section, QString key, uint32_t value)
{
    return WriteString(std::move(section), std::move(key), QString::number(value));
}

bool CIniFile::DeleteKey(QString section, QString key)
{
    return updateFile(m_strFileName, [&](IniDocument& doc) { return doc.removeKey(section, key); });
}

void CIniFile::ClearSectionBuffer()
{
    m_strSectionBuffer.clear();
}

void CIniFile::AddToSectionBuffer(QString key, QString value)
{
    m_strSectionBuffer += key + u'=' + value + QChar(u'\0');
}

bool CIniFile::WriteSection(QString section)
{
    if (!IniDocument::isWritableSection(section))
        return false;
    QList<IniDocument::Entry> entries;
    for (const QStringView item : QStringView(m_strSectionBuffer).split(QChar(u'\0'))) {
        if (item.isEmpty())
            break;
        const qsizetype equals = item.indexOf(u'=');
        // Only a NUL inside a value makes an item without "="; it holds no
        // entry.
        if (equals < 0)
            continue;
        const QStringView key = item.first(equals);
        if (!IniDocument::isWritableKey(key))
            return false;
        entries.append({key.toString(), item.sliced(equals + 1).toString()});
    }
    return updateFile(m_strFileName,
                      [&](IniDocument& doc) { return doc.replaceSection(section, entries); });
}
