// SPDX-License-Identifier: MIT
// Figures for the query history's writes, as the window makes them:
//   1. the time the window's thread spends in recording a query (what
//      RecordQuery does: promote the query, write History.ini) and in Clear
//      History, median and p99;
//   2. the data syncs each action costs, and on which thread;
//   3. how long the writer thread then takes to store the action, and the
//      CPU time per action (this process and its children, all threads).
// The two actions alternate run by run on a History.ini in a temporary
// folder; the writer is idle before each action, as between a user's
// clicks. Prints figures; asserts nothing about them.
//   history_bench [runs]        (default 300)

#include "SyncProbe.h"
#include "history/HistoryFile.h"
#include "ini/IniFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double cpuMs()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    return total;
}

struct Samples
{
    std::vector<double> caller;  // ms on the calling (window's) thread
    std::vector<double> stored;  // ms until the writer has stored it
    std::vector<double> cpu;     // ms CPU, all threads
    std::size_t syncs = 0;       // data syncs of History.ini
    std::size_t callerSyncs = 0; // of those, on the calling thread
};

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    return values[at];
}

void measure(Samples& samples, IniFile& ini, const std::string& folder,
             const std::function<void()>& action)
{
    resetSyncCalls();
    const double cpuBefore = cpuMs();
    const Clock::time_point start = Clock::now();
    action();
    const Clock::time_point returned = Clock::now();
    ini.flush(std::chrono::seconds(30));
    const Clock::time_point stored = Clock::now();
    samples.cpu.push_back(cpuMs() - cpuBefore);
    samples.caller.push_back(ms(returned - start));
    samples.stored.push_back(ms(stored - start));
    for (const SyncCall& call : syncCalls()) {
        if (call.path.starts_with(folder)) {
            ++samples.syncs;
            samples.callerSyncs += call.thread == std::this_thread::get_id() ? 1 : 0;
        }
    }
}

void print(const char* what, const Samples& s)
{
    const auto runs = static_cast<double>(s.caller.size());
    std::printf("  %-15s caller median %6.3f ms  p99 %6.3f ms | stored median %6.2f ms  p90 %6.2f "
                "ms | CPU median %5.2f ms | syncs per action %.2f (on caller's thread %zu)\n",
                what, quantile(s.caller, 0.5), quantile(s.caller, 0.99), quantile(s.stored, 0.5),
                quantile(s.stored, 0.9), quantile(s.cpu, 0.5), static_cast<double>(s.syncs) / runs,
                s.callerSyncs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    QTemporaryDir dir;
    IniFile ini;
    ini.setFileName(dir.path() + QStringLiteral("/History.ini"));
    const std::string folder = dir.path().toStdString();

    Samples record;
    Samples clear;
    for (int run = 0; run < runs; ++run) {
        // Ten queries stand in the history before each clear, as in use.
        measure(record, ini, folder, [&] {
            recordQueryInHistoryFile(ini, QStringLiteral("host-%1.example.com").arg(run % 12));
        });
        measure(clear, ini, folder, [&] { clearHistoryFile(ini); });
        for (int i = 0; i < kMaxStoredQueries; ++i)
            recordQueryInHistoryFile(ini, QStringLiteral("q%1").arg(i));
        ini.flush(std::chrono::seconds(30));
    }
    std::printf("History.ini writes, %d runs each, interleaved:\n", runs);
    print("RecordQuery", record);
    print("Clear History", clear);
    return 0;
}
