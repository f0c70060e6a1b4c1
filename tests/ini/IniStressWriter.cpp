// SPDX-License-Identifier: MIT
#include "CommitValue.h"
#include "IniStress.h"
#include "ini/IniFile.h"
#include "ini/IniFileLock.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

// Writes an INI file in a loop for the stress tests, which run it in other
// processes to kill it mid-write or to race it against another writer.
//   ini_stress_writer churn <file>                  until killed
//   ini_stress_writer keys <file> <prefix> <rounds>
//   ini_stress_writer hold <file>                   takes the file's lock,
//                                                   prints "locked", waits
// Exit status 0 when all writes succeeded, 1 on a failed write, 2 on a usage
// error.
namespace {

// Writes are queued; a round counts once the writer thread has stored it.
constexpr auto kStoreWait = std::chrono::seconds(60);

// Goes on from the round the file holds and prints "ready" once the first
// round is written. Returns only when a write fails.
void runChurn(const QString& path)
{
    IniFile ini;
    ini.setFileName(path);
    uint32_t round = ini.number(QStringLiteral("Meta"), QStringLiteral("round"));
    for (bool first = true;; first = false) {
        ++round;
        QList<IniDocument::Entry> entries;
        for (int entry = 0; entry < kChurnEntries; ++entry)
            entries.append({churnKey(entry), churnValue(round, entry)});
        IniBatch data;
        data.replaceSection(QStringLiteral("Data"), std::move(entries));
        // The section and the round land as two updates, so a kill can fall
        // between them.
        if (!ini.commit(std::move(data)) ||
            !commitValue(ini, QStringLiteral("Meta"), QStringLiteral("round"),
                         QString::number(round)) ||
            !ini.flush(kStoreWait))
            return;
        if (first) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}

// Each round a separate write; false at the first failed one.
bool writeKeys(const QString& path, const QString& prefix, int rounds)
{
    IniFile ini;
    ini.setFileName(path);
    for (int round = 1; round <= rounds; ++round) {
        if (!commitValue(ini, QStringLiteral("Shared"), keySlotName(prefix, round % kKeySlots),
                         keyValue(prefix, round)))
            return false;
    }
    return ini.flush(kStoreWait);
}

// Holds the lock the way a writer does, until killed.
void holdLock(const QString& path)
{
    IniFileLock lock(path + QStringLiteral(".lock"));
    if (!lock.lock(kStoreWait, {}))
        return;
    std::puts("locked");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == u"churn") {
        runChurn(args[2]);
        return 1;
    }
    if (args.size() == 3 && args[1] == u"hold") {
        holdLock(args[2]);
        return 1;
    }
    bool isNumber = false;
    const int rounds = args.size() == 5 ? args[4].toInt(&isNumber) : 0;
    if (args.size() == 5 && args[1] == u"keys" && isNumber)
        return writeKeys(args[2], args[3], rounds) ? 0 : 1;
    std::fputs(
        "usage: ini_stress_writer churn <file> | keys <file> <prefix> <rounds> | hold <file>\n",
        stderr);
    return 2;
}
