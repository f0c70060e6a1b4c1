// SPDX-License-Identifier: MIT
#include "CommitValue.h"
#include "IniStress.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "ini/IniDocument.h"
#include "ini/IniFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <random>

using namespace Qt::StringLiterals;

namespace {

const QString kWriter = QStringLiteral(NIMBREL_INI_STRESS_WRITER);

// The exact bytes of a churn file whose Data belongs to dataRound and whose
// Meta round is metaRound (0: not written yet).
QByteArray churnFile(uint32_t dataRound, uint32_t metaRound)
{
    QString text = u"[Data]\r\n"_s;
    for (int entry = 0; entry < kChurnEntries; ++entry) {
        text += churnKey(entry) + u'=' + IniDocument::encodeValue(churnValue(dataRound, entry)) +
                u"\r\n"_s;
    }
    if (metaRound > 0)
        text += u"[Meta]\r\nround=%1\r\n"_s.arg(metaRound);
    return text.toUtf8();
}

// Whether the file is exactly one of the states a churn writer passes
// through; metaRound gets its Meta round.
testing::AssertionResult isWholeChurnFile(const QString& path, uint32_t* metaRound)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return testing::AssertionFailure() << "cannot read " << path.toStdString();
    const QByteArray bytes = file.readAll();
    const std::optional<QString> meta = IniDocument::fromBytes(bytes).value(u"Meta", u"round");
    *metaRound = meta ? meta->toUInt() : 0;
    for (const uint32_t dataRound : {*metaRound, *metaRound + 1}) {
        if (dataRound > 0 && bytes == churnFile(dataRound, *metaRound))
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "not a whole state (" << bytes.size() << " bytes): " << testing::PrintToString(bytes);
}

bool waitForLine(QProcess& process, const QByteArray& line, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray output;
    while (!output.contains(line)) {
        if (deadline.hasExpired() || process.state() != QProcess::Running)
            return false;
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    return true;
}

// A writer killed at any moment, also while it holds the lock or has the
// new file half written, leaves the old state or the new one; the writer
// started next gets past the lock the dead one left and goes on.
TEST(IniFileStress, KilledWriterLeavesOldOrNewState)
{
    TempHome home;
    const QString path = home.path() + u"/churn.ini"_s;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned long> delayUs(0, 20000);

    uint32_t lastRound = 0;
    for (int kill = 0; kill < 12; ++kill) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(kWriter, {u"churn"_s, path});
        ASSERT_TRUE(writer.waitForStarted());
        ASSERT_TRUE(waitForLine(writer, "ready\n", 30000)) << "writer " << kill << " made no round";
        QThread::usleep(delayUs(random));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished());

        // Each writer finished a round, so Meta moved on.
        uint32_t round = 0;
        ASSERT_TRUE(isWholeChurnFile(path, &round)) << "after kill " << kill;
        EXPECT_GT(round, lastRound);
        lastRound = round;
    }
}

constexpr int kRounds = 150;

void expectEveryLastWrite(const QString& path, const QStringList& prefixes)
{
    IniFile ini;
    ini.setFileName(path);
    for (const QString& prefix : prefixes) {
        for (int slot = 0; slot < kKeySlots; ++slot) {
            int last = kRounds;
            while (last % kKeySlots != slot)
                --last;
            EXPECT_EQ(ini.value(u"Shared"_s, keySlotName(prefix, slot), u""_s),
                      keyValue(prefix, last));
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 1 + prefixes.size() * kKeySlots);
}

// Starts a program that takes the lock of path and keeps it until killed.
void holdLock(QProcess& holder, const QString& path)
{
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(kWriter, {u"hold"_s, path});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(waitForLine(holder, "locked\n", 30000));
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While another program holds the lock, a write waits in the queue: this
// process already reads it, the file does not hold it yet. The wait is
// bounded: the write is dropped and the queue moves on.
TEST(IniFileLocking, LiveHolderDelaysTheWriteAndTheWaitIsBounded)
{
    TempHome home;
    const QString path = home.path() + u"/held.ini"_s;
    IniFile ini;
    ini.setFileName(path);
    ASSERT_TRUE(commitValue(ini, u"s"_s, u"k"_s, u"old"_s));
    ASSERT_TRUE(ini.flush(std::chrono::seconds(10)));

    QProcess holder;
    holdLock(holder, path);
    ASSERT_TRUE(commitValue(ini, u"s"_s, u"k"_s, u"new"_s));
    EXPECT_EQ(ini.value(u"s"_s, u"k"_s, u""_s), u"new"_s);
    EXPECT_EQ(readBytes(path), "[s]\r\nk=old\r\n");

    EXPECT_TRUE(ini.flush(std::chrono::seconds(10)));
    EXPECT_EQ(readBytes(path), "[s]\r\nk=old\r\n");
    EXPECT_EQ(ini.value(u"s"_s, u"k"_s, u""_s), u"old"_s);
    holder.kill();
    holder.waitForFinished();
}

// A holder that dies releases the lock with its process: the next write
// goes ahead at once, long before the bounded wait would give up.
TEST(IniFileLocking, KilledHolderLeavesNoStaleLock)
{
    TempHome home;
    const QString path = home.path() + u"/held.ini"_s;
    QProcess holder;
    holdLock(holder, path);
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished());
    ASSERT_TRUE(QFile::exists(path + u".lock"_s));

    IniFile ini;
    ini.setFileName(path);
    ASSERT_TRUE(commitValue(ini, u"s"_s, u"k"_s, u"v"_s));
    EXPECT_TRUE(ini.flush(std::chrono::milliseconds(1000)));
    EXPECT_EQ(readBytes(path), "[s]\r\nk=v\r\n");
}

// Two programs writing the same file: each write reads the file afresh under
// the lock, so neither drops the other's keys.
TEST(IniFileStress, TwoProcessesLoseNoUpdate)
{
    TempHome home;
    const QString path = home.path() + u"/shared.ini"_s;
    QProcess first;
    QProcess second;
    for (QProcess* writer : {&first, &second})
        writer->setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(kWriter, {u"keys"_s, path, u"A"_s, QString::number(kRounds)});
    second.start(kWriter, {u"keys"_s, path, u"B"_s, QString::number(kRounds)});
    for (QProcess* writer : {&first, &second}) {
        ASSERT_TRUE(writer->waitForFinished(120000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0);
    }
    expectEveryLastWrite(path, {u"A"_s, u"B"_s});
}

} // namespace
