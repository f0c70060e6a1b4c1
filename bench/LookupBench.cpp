// SPDX-License-Identifier: MIT
// Figures for the lookup, measured against the name server of
// tests/lookup/nameserver-fixture.sh (run through bench/run-bench.sh), with
// the real helper program:
//
//   answering name server:
//     a/b. CPU, context switches and wall time per lookup of the 15-address
//          name through the lookup client and its helper, against the same
//          resolver calls made one after another in this process, against
//          the floor of a parallel design (15 threads side by side) and,
//          when NIMBREL_BASELINE_HELPER names one, against another build
//          of the helper (one that speaks the same stream);
//     f/g. the longest event-loop block during a lookup in the real window,
//          and Enter to the controls back with the first record shown, with
//          the window's and its helper's CPU apart (and a window with the
//          baseline helper, when one is named); then, in runs of their own,
//          the paint events of a lookup, widget by widget;
//     g0.  a fresh window's first lookup, whose helper Enter starts, Enter
//          to the controls back, against g with the helper warm; g1, the
//          same with the helper started a while before Enter; h0/h1/h,
//          the same through a lone client, its helper's first lookup
//          apart from the window's;
//   delayed name server (every PTR answer held back):
//     c.   the same lookup through the client, against the calls one after
//          another;
//   silent name server:
//     d.   stop: click to the controls back in the real window; abandon to
//          the helper reaped; close: Esc to the process's exit;
//     e.   1,000 start/stop cycles: every lookup starts, helpers alive at
//          once, resident memory from cycle 100 to 1,000.
//
// With --window, only f/g/g0/g1, against the answering server and the delayed one
// (the fixture takes the delay from NIMBREL_PTR_DELAY_MS).
//
// CPU time is getrusage's, for this process and its reaped children (the
// helper is reaped when its client goes, so CPU is taken per client batch).
// Variants are interleaved run by run. Prints figures; asserts nothing.

#include "ProcessProbe.h"
#include "lookup/LookupClient.h"
#include "main_dialog/MainWindow.h"
#include "resolve/SystemResolver.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kManyName = "many.nimbrel.test";
const QString kHelper = QStringLiteral(NIMBREL_RESOLVER_HELPER);

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats
{
    double median = 0;
    double p90 = 0;
    double p99 = 0;
    double max = 0;
};

Stats stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return {};
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1,
                                static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    return {at(0.5), at(0.9), at(0.99), samples.back()};
}

void print(const char* what, const std::vector<double>& samples)
{
    const Stats s = stats(samples);
    std::printf("  %-46s median %8.3f  p90 %8.3f  p99 %8.3f  max %8.3f ms (n=%zu)\n", what,
                s.median, s.p90, s.p99, s.max, samples.size());
}

bool pumpUntil(const std::function<bool()>& cond, int timeoutMs = 30000)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The sequential resolver calls of one IPv4 lookup, made directly.
std::size_t directLookup(SystemResolver& resolver)
{
    const Resolver::HostEntry host = resolver.hostByName(kManyName);
    for (std::size_t i = 0; i < host.addresses.size() && i < 15; ++i)
        resolver.hostByAddress(host.addresses[i]);
    return host.addresses.size();
}

// One lookup through the client; the GUI thread sleeps in its event loop
// meanwhile, as the window's does. Returns the record count.
int clientLookup(LookupClient& client, int* progressSignals = nullptr)
{
    int records = -1;
    int signalsSeen = 0;
    QEventLoop loop;
    const auto onFinished =
        QObject::connect(&client, &LookupClient::finished, [&](const LookupResult& r) {
            records = static_cast<int>(r.records.size());
            loop.quit();
        });
    const auto onPos =
        QObject::connect(&client, &LookupClient::progressPos, [&] { ++signalsSeen; });
    client.start({IpVersion::Ipv4, kManyName});
    loop.exec();
    QObject::disconnect(onFinished);
    QObject::disconnect(onPos);
    if (progressSignals)
        *progressSignals = signalsSeen;
    return records;
}

// The floor of any design that makes the reverse calls side by side: the
// forward call, then one thread per address, started for this lookup, each
// making one reverse call.
std::size_t parallelLookup(SystemResolver& resolver)
{
    const Resolver::HostEntry host = resolver.hostByName(kManyName);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < host.addresses.size() && i < 15; ++i)
        threads.emplace_back(
            [&resolver, address = host.addresses[i]] { resolver.hostByAddress(address); });
    for (std::thread& thread : threads)
        thread.join();
    return host.addresses.size();
}

// CPU (ms) and context switches of this process and its reaped children.
struct Usage
{
    double cpu = 0;
    double switches = 0;
};

Usage usageNow()
{
    Usage total;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        const auto tv = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        total.cpu += tv(usage.ru_utime) + tv(usage.ru_stime);
        total.switches += static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
    }
    return total;
}

// One way of making the lookup, with its figures per lookup.
struct Design
{
    std::string name;
    std::function<void()> batch; // kPerBatch lookups
    std::function<void()> idle;  // what the batch costs beyond its lookups
    std::vector<double> wall, cpu, steadyCpu, switches, startCpu;
};

constexpr int kPerBatch = 20;

// a/b. Batches of lookups, interleaved design by design: the calls made
// one after another in this process, the parallel floor, and a client of
// each helper given (started, used, destroyed, so its helper's CPU is
// counted; then a client that only starts a helper and ends it is taken
// away, which gives the CPU of a lookup in the steady state, where one
// helper serves lookup after lookup).
void benchOverhead()
{
    constexpr int kBatches = 30;
    SystemResolver resolver;
    std::printf("a/b. lookup of %s (IPv4: 1 forward + 15 reverse), per lookup\n",
                kManyName.c_str());
    {
        LookupClient client;
        client.setHelperProgram(kHelper);
        if (directLookup(resolver) < 16 || clientLookup(client) != 15) {
            std::printf("  the name server does not give 15 records; no figures\n");
            return;
        }
    }
    std::vector<double> progress;
    std::vector<Design> designs;
    const auto timed = [](Design& design, const std::function<void()>& lookup) {
        return [&design, lookup] {
            for (int i = 0; i < kPerBatch; ++i) {
                const Clock::time_point start = Clock::now();
                lookup();
                design.wall.push_back(ms(Clock::now() - start));
            }
        };
    };
    designs.reserve(4);
    designs.push_back({"direct calls, one after another", {}, {}, {}, {}, {}, {}, {}});
    designs.back().batch = timed(designs.back(), [&] { directLookup(resolver); });
    designs.push_back({"15 threads side by side (floor)", {}, {}, {}, {}, {}, {}, {}});
    designs.back().batch = timed(designs.back(), [&] { parallelLookup(resolver); });
    std::vector<std::pair<std::string, QString>> helpers = {{"client + helper", kHelper}};
    if (const QString baseline = qEnvironmentVariable("NIMBREL_BASELINE_HELPER");
        !baseline.isEmpty())
        helpers.emplace_back("client + baseline helper", baseline);
    for (const auto& [name, program] : helpers) {
        designs.push_back({name, {}, {}, {}, {}, {}, {}, {}});
        Design& design = designs.back();
        design.batch = [&design, &progress, program = program] {
            LookupClient client;
            client.setHelperProgram(program);
            for (int i = 0; i < kPerBatch; ++i) {
                int signalsSeen = 0;
                const Clock::time_point start = Clock::now();
                clientLookup(client, &signalsSeen);
                design.wall.push_back(ms(Clock::now() - start));
                progress.push_back(signalsSeen);
            }
        };
        design.idle = [program = program] {
            LookupClient client;
            client.setHelperProgram(program);
            // Idle, so the helper is up and waiting when it is ended.
            QTest::qWait(50);
        };
    }

    for (int b = 0; b < kBatches; ++b) {
        for (Design& design : designs) {
            const Usage before = usageNow();
            design.batch();
            const Usage after = usageNow();
            const double batchCpu = after.cpu - before.cpu;
            design.cpu.push_back(batchCpu / kPerBatch);
            double startCpu = 0;
            double startSwitches = 0;
            if (design.idle) {
                const Usage idleBefore = usageNow();
                design.idle();
                const Usage idle = usageNow();
                startCpu = idle.cpu - idleBefore.cpu;
                startSwitches = idle.switches - idleBefore.switches;
                design.startCpu.push_back(startCpu);
            }
            design.steadyCpu.push_back((batchCpu - startCpu) / kPerBatch);
            design.switches.push_back((after.switches - before.switches - startSwitches) /
                                      kPerBatch);
        }
    }
    for (const Design& design : designs) {
        std::printf(" %s\n", design.name.c_str());
        print("wall", design.wall);
        print("CPU per lookup, steady", design.steadyCpu);
        if (!design.startCpu.empty()) {
            print("CPU per lookup, a helper's start spread over 20", design.cpu);
            print("CPU of a helper's start and end alone", design.startCpu);
        }
        std::printf("  context switches per lookup: median %.1f\n", stats(design.switches).median);
    }
    std::printf("  progress signals per lookup: median %.0f, max %.0f\n", stats(progress).median,
                stats(progress).max);
    const Design& direct = designs[0];
    const Design& floor = designs[1];
    for (std::size_t i = 2; i < designs.size(); ++i) {
        const Design& d = designs[i];
        std::printf("  %s, ratio of medians: steady CPU %.3f of the floor (target <= 1.1), "
                    "%.3f of the direct calls; wall %.3f of the direct calls (target <= 1.0)\n",
                    d.name.c_str(), stats(d.steadyCpu).median / stats(floor.steadyCpu).median,
                    stats(d.steadyCpu).median / stats(direct.steadyCpu).median,
                    stats(d.wall).median / stats(direct.wall).median);
    }
    if (designs.size() > 3)
        std::printf("  client + helper against client + baseline helper: steady CPU %.3f\n",
                    stats(designs[2].steadyCpu).median / stats(designs[3].steadyCpu).median);
}

struct Window
{
    explicit Window(const QString& helper = kHelper)
    {
        dialog = std::make_unique<MainWindow>();
        dialog->setLookupHelper(helper);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            std::printf("  the window was not shown\n");
        edit = control<QComboBox>(*dialog, IDC_INPUT)->lineEdit();
    }
    void type(const QString& query)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, query);
    }
    bool idle() const { return control(*dialog, IDC_LOOKUP)->isEnabled(); }

    std::unique_ptr<MainWindow> dialog;
    QLineEdit* edit = nullptr;
};

// Quits a loop when a widget becomes enabled, so whoever waits for it sleeps
// in the event loop as the program would, instead of polling.
class EnabledWatcher : public QObject
{
public:
    EnabledWatcher(QWidget* widget, QEventLoop& loop) : m_widget(widget), m_loop(loop)
    {
        widget->installEventFilter(this);
    }
    ~EnabledWatcher() override { m_widget->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && m_widget->isEnabled())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
    QEventLoop& m_loop;
};

// Counts the paint events each widget gets, for the figures of what a
// lookup repaints. It sees every event of the application, so it is only
// installed for runs that are not timed.
class PaintCounter : public QObject
{
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    const std::map<std::string, int>& counts() const { return m_counts; }
    int total() const
    {
        int sum = 0;
        for (const auto& [widget, count] : m_counts)
            sum += count;
        return sum;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_counts[widgetName(watched)];
        return QObject::eventFilter(watched, event);
    }

private:
    // Its class and, for a dialog control, its accessible name or id.
    static std::string widgetName(const QObject* object)
    {
        std::string name = object->metaObject()->className();
        const auto* widget = qobject_cast<const QWidget*>(object);
        QString label = widget ? widget->accessibleName() : QString();
        if (label.isEmpty())
            label = object->objectName();
        if (!label.isEmpty())
            name += " \"" + label.toStdString() + "\"";
        return name;
    }

    std::map<std::string, int> m_counts;
};

// Nanoseconds on a CPU of every thread of a process, from the scheduler's
// own count (getrusage cannot see a child that is not reaped yet).
double processCpuMs(pid_t pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

// CPU (ms) of this process (or, with RUSAGE_THREAD, of the calling thread
// alone), and of its helpers: the live ones by their
// scheduler counts, the reaped ones by getrusage.
double selfCpuMs(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto tv = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return tv(usage.ru_utime) + tv(usage.ru_stime);
}

double helpersCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    double total = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    for (const pid_t pid : findLookupHelpers().unreaped)
        total += processCpuMs(pid);
    return total;
}

// f/g for one window: its figures per lookup.
struct WindowRuns
{
    WindowRuns(std::string runsName, std::unique_ptr<Window> runsWindow)
        : name(std::move(runsName)), window(std::move(runsWindow))
    {}

    std::string name;
    std::unique_ptr<Window> window;
    std::vector<double> longest, handler, total, windowCpu, windowThreadCpu, helperCpu;
    std::vector<double> paints;
    std::map<std::string, int> paintsByWidget;
};

// One 15-record lookup in the window, Enter to the controls back, while the
// bench sleeps in the event loop. With ticks, a 0 ms timer finds the longest
// block (and keeps the thread busy, so that run gives no other figure);
// without, the run gives the wall and CPU times. False when the window did
// not do the lookup.
bool windowLookup(WindowRuns& runs, bool ticks, bool countPaints = false)
{
    Window& window = *runs.window;
    window.type(QString::fromStdString(kManyName));
    Clock::time_point last = Clock::now();
    double worst = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        worst = std::max(worst, ms(now - last));
        last = now;
    });
    QEventLoop loop;
    const EnabledWatcher watcher(control(*window.dialog, IDC_LOOKUP), loop);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    // The helpers' count reads /proc, which costs this process CPU: it is
    // taken outside the window's.
    const double helperBefore = helpersCpuMs();
    const double windowBefore = selfCpuMs();
    const double threadBefore = selfCpuMs(RUSAGE_THREAD);
    if (ticks)
        ticker.start();
    std::optional<PaintCounter> paints;
    if (countPaints)
        paints.emplace();
    const Clock::time_point start = Clock::now();
    QTest::keyClick(window.edit, Qt::Key_Return);
    // The key press runs the request handler, which also records the query
    // in the history file: a block of its own, reported apart.
    if (!countPaints)
        runs.handler.push_back(ms(Clock::now() - start));
    last = Clock::now();
    if (window.idle()) {
        std::printf("  Enter did not start a lookup; no figures\n");
        return false;
    }
    loop.exec(QEventLoop::WaitForMoreEvents);
    if (paints) {
        // The controls given back are painted once the loop runs again.
        QTest::qWait(250);
        runs.paints.push_back(paints->total());
        for (const auto& [widget, count] : paints->counts())
            runs.paintsByWidget[widget] += count;
    } else if (ticks) {
        ticker.stop();
        runs.longest.push_back(worst);
    } else {
        runs.total.push_back(ms(Clock::now() - start));
        runs.windowThreadCpu.push_back(selfCpuMs(RUSAGE_THREAD) - threadBefore);
        runs.windowCpu.push_back(selfCpuMs() - windowBefore);
        runs.helperCpu.push_back(helpersCpuMs() - helperBefore);
    }
    if (control<QLabel>(*window.dialog, IDC_RECORD_COUNT)->text() !=
            QStringLiteral("Nu. of Records: 15") ||
        control<QLineEdit>(*window.dialog, IDC_IP_TEXT)->text().isEmpty()) {
        std::printf("  the window did not show 15 records; no figures\n");
        return false;
    }
    return true;
}

// g0. A fresh window's first lookup with its helper started by Enter (the
// query put in without a key, which would start it): Enter to the controls
// back, or nothing when the window did not show 15 records. g1, with
// helperFirst: the same with the helper started by a key a while before, so
// that g1 against g is the window's own first-lookup work and g0 against g1
// the helper's start.
std::optional<double> firstLookupMs(bool helperFirst)
{
    Window window;
    window.dialog->setQuery(QString::fromStdString(kManyName));
    window.edit->setFocus();
    if (helperFirst) {
        // An edit starts the helper; this one leaves the query as it was.
        QTest::keyClick(window.edit, Qt::Key_End);
        QTest::keyClick(window.edit, Qt::Key_X);
        QTest::keyClick(window.edit, Qt::Key_Backspace);
        QTest::qWait(300);
    }
    QEventLoop loop;
    const EnabledWatcher watcher(control(*window.dialog, IDC_LOOKUP), loop);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    const Clock::time_point start = Clock::now();
    QTest::keyClick(window.edit, Qt::Key_Return);
    if (window.idle())
        return std::nullopt;
    loop.exec(QEventLoop::WaitForMoreEvents);
    const double wall = ms(Clock::now() - start);
    if (control<QLabel>(*window.dialog, IDC_RECORD_COUNT)->text() !=
        QStringLiteral("Nu. of Records: 15"))
        return std::nullopt;
    return wall;
}

// h0/h1/h. The same without a window: a fresh client's first lookup, its
// helper started with the client; another's, its helper started a while
// before; and that one's second lookup. Nothing when one did not find 15.
std::optional<std::array<double, 3>> freshClientLookupsMs()
{
    std::array<double, 3> walls{};
    Clock::time_point start = Clock::now();
    LookupClient first(kHelper, {});
    if (clientLookup(first) != 15)
        return std::nullopt;
    walls[0] = ms(Clock::now() - start);
    LookupClient warm(kHelper, {});
    QTest::qWait(300);
    for (double* wall : {&walls[1], &walls[2]}) {
        start = Clock::now();
        if (clientLookup(warm) != 15)
            return std::nullopt;
        *wall = ms(Clock::now() - start);
    }
    return walls;
}

// f/g. The longest gap between ticks of a 0 ms timer on the GUI thread while
// the window runs a 15-record lookup, Enter to the controls back, and the
// CPU of the window's process and of its helper apart; against the direct
// calls and, when NIMBREL_BASELINE_HELPER names one, a window with another
// build of the helper, run by run in turn.
void benchWindow(const char* server)
{
    constexpr int kRuns = 100;
    SystemResolver resolver;
    std::vector<WindowRuns> windows;
    windows.emplace_back("client + helper", std::make_unique<Window>());
    if (const QString baseline = qEnvironmentVariable("NIMBREL_BASELINE_HELPER");
        !baseline.isEmpty())
        windows.emplace_back("client + baseline helper", std::make_unique<Window>(baseline));
    std::vector<double> direct, directCpu, first, firstWarm, clientFirst, clientFirstWarm,
        clientSecond;
    // A window each: fewer runs.
    constexpr int kFirstRuns = 30;
    for (int i = 0; i < kRuns; ++i) {
        if (i < kFirstRuns) {
            const std::optional<double> wall = firstLookupMs(false);
            const std::optional<double> warmWall = firstLookupMs(true);
            if (!wall || !warmWall) {
                std::printf("  a fresh window's first lookup failed; no figures\n");
                return;
            }
            first.push_back(*wall);
            firstWarm.push_back(*warmWall);
            const std::optional<std::array<double, 3>> client = freshClientLookupsMs();
            if (!client) {
                std::printf("  a fresh client's lookup failed; no figures\n");
                return;
            }
            clientFirst.push_back((*client)[0]);
            clientFirstWarm.push_back((*client)[1]);
            clientSecond.push_back((*client)[2]);
        }
        const double cpuBefore = selfCpuMs();
        const Clock::time_point start = Clock::now();
        directLookup(resolver);
        direct.push_back(ms(Clock::now() - start));
        directCpu.push_back(selfCpuMs() - cpuBefore);
        for (WindowRuns& runs : windows) {
            if (!windowLookup(runs, false) || !windowLookup(runs, true))
                return;
        }
    }
    // What a lookup repaints, from Enter until the window has settled
    // (the announcement included), counted apart from the timed runs.
    constexpr int kCountedRuns = 10;
    for (WindowRuns& runs : windows) {
        QTest::qWait(250);
        for (int i = 0; i < kCountedRuns; ++i) {
            if (!windowLookup(runs, false, true))
                return;
        }
    }
    std::printf("f/g. real window, 15-record lookup of %s, %s\n", kManyName.c_str(), server);
    print("direct calls one after another", direct);
    print("   their CPU", directCpu);
    for (const WindowRuns& runs : windows) {
        std::printf(" %s\n", runs.name.c_str());
        print("f. longest event-loop block, Enter handler aside", runs.longest);
        print("   the Enter handler (History.ini write)", runs.handler);
        print("g. Enter to controls back, first record shown", runs.total);
        print("   the window's CPU", runs.windowCpu);
        print("   of which its GUI thread's", runs.windowThreadCpu);
        print("   the helper's CPU", runs.helperCpu);
        std::printf("  paint events per lookup, Enter to controls back: median %.0f, max %.0f\n",
                    stats(runs.paints).median, stats(runs.paints).max);
        for (const auto& [widget, count] : runs.paintsByWidget)
            std::printf("    %-50s %5.1f\n", widget.c_str(),
                        static_cast<double>(count) / static_cast<double>(runs.paints.size()));
        std::printf("  ratio of medians g: %.3f of the direct calls\n",
                    stats(runs.total).median / stats(direct).median);
    }
    print("g0. a fresh window's first lookup, helper started by Enter", first);
    print("g1. the same, helper started by a key before", firstWarm);
    print("h0. a fresh client's first lookup, helper started with it", clientFirst);
    print("h1. the same, helper started a while before", clientFirstWarm);
    print("h.  that client's second lookup", clientSecond);
    std::printf("  ratio of medians g0: %.3f of a warm helper's g (target <= 1.1), "
                "p90 %.3f\n",
                stats(first).median / stats(windows.front().total).median,
                stats(first).p90 / stats(windows.front().total).p90);
    std::printf("  ratio of medians g1: %.3f of g (the window's first lookup), g0: %.3f of g1 "
                "(the helper's start)\n",
                stats(firstWarm).median / stats(windows.front().total).median,
                stats(first).median / stats(firstWarm).median);
}

// c. Every PTR answer held back.
void benchDelayed()
{
    constexpr int kRuns = 10;
    SystemResolver resolver;
    LookupClient client;
    client.setHelperProgram(kHelper);
    std::vector<double> viaClient, direct;
    for (int i = 0; i < kRuns; ++i) {
        Clock::time_point start = Clock::now();
        if (clientLookup(client) != 15) {
            std::printf("  the name server does not give 15 records; no figures\n");
            return;
        }
        viaClient.push_back(ms(Clock::now() - start));
        // One after another takes seconds; a few runs show it.
        if (i < 3) {
            start = Clock::now();
            directLookup(resolver);
            direct.push_back(ms(Clock::now() - start));
        }
    }
    std::printf("c. every PTR answer delayed %s ms, lookup of %s\n",
                qgetenv("NIMBREL_PTR_DELAY_MS").constData(), kManyName.c_str());
    print("client + helper", viaClient);
    print("direct calls one after another", direct);
    std::printf("  (target: client <= 500 ms)\n");
}

// d. Stop and reap while the name server never answers.
void benchStop()
{
    constexpr int kRuns = 40;
    std::vector<double> controls, reaped;
    {
        Window window;
        for (int i = 0; i < kRuns; ++i) {
            window.type(QStringLiteral("dual.nimbrel.test"));
            QTest::keyClick(window.edit, Qt::Key_Return);
            QTest::qWait(20);
            const Clock::time_point start = Clock::now();
            QTest::mouseClick(control(*window.dialog, IDC_STOP), Qt::LeftButton);
            pumpUntil([&] { return window.idle(); });
            controls.push_back(ms(Clock::now() - start));
            QTest::qWait(5);
        }
    }
    LookupClient client;
    client.setHelperProgram(kHelper);
    pumpUntil([] { return findLookupHelpers().alive == 1; });
    for (int i = 0; i < kRuns; ++i) {
        pumpUntil([] { return findLookupHelpers().alive == 1; });
        const std::set<pid_t> ready = findLookupHelpers().unreaped;
        client.start({IpVersion::Ipv4, "dual.nimbrel.test"});
        QTest::qWait(20);
        const pid_t pid = *ready.begin();
        const Clock::time_point start = Clock::now();
        client.abandon();
        const QString proc = QStringLiteral("/proc/%1").arg(pid);
        pumpUntil([&] { return !QFileInfo::exists(proc); });
        reaped.push_back(ms(Clock::now() - start));
    }
    std::printf("d. silent name server\n");
    print("stop click to controls back (window)", controls);
    print("abandon to helper reaped (client)", reaped);
    std::printf("  (targets: controls <= 5 ms, reaped <= 50 ms)\n");
}

// d. Close during a lookup that never ends, in a child process that runs the
// window modally as the program does; measured from Esc to the child's exit.
int closeChild()
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("APPDATA", (home.path() + "/appdata").toLocal8Bit());

    MainWindow dialog;
    dialog.setLookupHelper(kHelper);
    dialog.setQuery(QStringLiteral("dual.nimbrel.test"));
    QLineEdit* edit = control<QComboBox>(dialog, IDC_INPUT)->lineEdit();
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(edit, Qt::Key_Return);
        QTimer::singleShot(50, &dialog, [&] {
            const auto at = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                Clock::now().time_since_epoch())
                                .count();
            std::printf("esc-at %lld running=%d\n", static_cast<long long>(at),
                        control(dialog, IDC_STOP)->isEnabled() ? 1 : 0);
            std::fflush(stdout);
            QTest::keyClick(edit, Qt::Key_Escape);
        });
    });
    dialog.show();
    QObject::connect(&dialog, &QDialog::finished, &QCoreApplication::quit);
    QCoreApplication::exec();
    return 0;
}

void benchClose(const char* self)
{
    constexpr int kRuns = 20;
    std::vector<double> latency;
    int notRunning = 0;
    for (int i = 0; i < kRuns; ++i) {
        int out[2];
        if (pipe(out) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(self, self, "--close-child", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        int status = 0;
        waitpid(pid, &status, 0);
        const Clock::time_point exited = Clock::now();
        close(out[0]);
        long long at = 0;
        int running = 0;
        if (std::sscanf(line.c_str(), "esc-at %lld running=%d", &at, &running) != 2 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("  child run %d failed (\"%s\", status %d)\n", i, line.c_str(), status);
            continue;
        }
        if (!running)
            ++notRunning;
        latency.push_back(ms(exited.time_since_epoch() - std::chrono::nanoseconds(at)));
    }
    print("close: Esc during a lookup to process exit", latency);
    if (notRunning)
        std::printf("  %d runs had no lookup running at Esc\n", notRunning);
    std::printf("  (target: <= 100 ms)\n");
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// e. Start/stop cycles against the silent name server.
void benchCycles()
{
    constexpr int kCycles = 1000;
    LookupClient client;
    client.setHelperProgram(kHelper);
    int notStarted = 0;
    int mostAlive = 0;
    std::size_t mostUnreaped = 0;
    long rssAt100 = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 1; i <= kCycles; ++i) {
        client.start({i % 2 == 0 ? IpVersion::Ipv4 : IpVersion::Ipv6, "dual.nimbrel.test"});
        if (!client.isRunning())
            ++notStarted;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const LookupHelpers now = findLookupHelpers();
        mostAlive = std::max(mostAlive, now.alive);
        mostUnreaped = std::max(mostUnreaped, now.unreaped.size());
        client.abandon();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (i == 100)
            rssAt100 = residentKiB();
    }
    const long rssAt1000 = residentKiB();
    std::printf("e. %d start/stop cycles, silent name server (%.1f s)\n", kCycles,
                ms(Clock::now() - start) / 1000);
    std::printf("  lookups not started: %d; helpers alive at once: at most %d (unreaped, zombies "
                "included: %zu)\n",
                notStarted, mostAlive, mostUnreaped);
    std::printf("  resident memory: %ld KiB at cycle 100, %ld KiB at cycle 1000 (%+ld KiB; "
                "target within 2048)\n",
                rssAt100, rssAt1000, rssAt1000 - rssAt100);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool child = argc > 1 && std::strcmp(argv[1], "--close-child") == 0;
    const QByteArray mode = qgetenv("NIMBREL_NAMESERVER");
    if (mode != "answering" && mode != "silent" && mode != "delayed") {
        std::fprintf(stderr, "lookup_bench: run it through bench/run-bench.sh, which gives it a "
                             "name server of its own.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nimbrel"));
    if (child)
        return closeChild();

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("APPDATA", (home.path() + "/appdata").toLocal8Bit());

    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    std::printf("[%s name server; load average %.2f on %u cores]\n", mode.constData(), load,
                std::thread::hardware_concurrency());
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0) {
        // The window alone, against the answering and the delaying server.
        if (mode == "answering")
            benchWindow("answers at once");
        else if (mode == "delayed")
            benchWindow(
                ("PTR answers delayed " + qgetenv("NIMBREL_PTR_DELAY_MS") + " ms").constData());
    } else if (mode == "answering") {
        benchOverhead();
        benchWindow("answers at once");
    } else if (mode == "delayed") {
        benchDelayed();
    } else {
        benchStop();
        benchClose(argv[0]);
        benchCycles();
    }
    std::fflush(stdout);
    return 0;
}
