// Figures for the lookup, measured against the name server of
// tests/lookup/nameserver-fixture.sh (run through bench/run-bench.sh):
//
//   answering name server:
//     1. overhead: a full lookup of the 15-address name through the worker
//        (on its own thread, with its events delivered to the GUI thread, and
//        run inline), against the same resolver calls made directly;
//     4. responsiveness: the longest time the window's event loop is blocked
//        during a 15-record lookup in the real window;
//   silent name server:
//     2. stop latency: from the click on the stop button to the controls
//        being enabled again;
//     3. close latency: from Esc during a lookup to the process having exited
//        (a child process running the real window modally).
//
// Prints figures; asserts nothing about them.

#include "lookup/LookupClient.h"
#include "lookup/LookupReporter.h"
#include "lookup/LookupResult.h"
#include "lookup/LookupThreadProc.h"
#include "lookup/ReverseLookupPool.h"
#include "lookup/SystemResolver.h"
#include "main_dialog/CNimbrelDlg.h"
#include "platform/DropDownComboBox.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kManyName = "many.nimbrel.test";

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats
{
    double median = 0;
    double p90 = 0;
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
    return {at(0.5), at(0.9), samples.back()};
}

void print(const char* what, const Stats& s, std::size_t n)
{
    std::printf("  %-44s median %8.3f ms  p90 %8.3f ms  max %8.3f ms  (n=%zu)\n", what, s.median,
                s.p90, s.max, n);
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

class NullReporter final : public LookupReporter
{
public:
    void setRange(int) override {}
    void setPos(int) override {}
    void done() override {}
};

// 1. The worker against the same resolver calls made directly.
void benchOverhead()
{
    constexpr int kWarmup = 20;
    constexpr int kRuns = 300;
    SystemResolver resolver;
    auto shared = std::make_shared<SystemResolver>();

    const auto direct = [&] {
        const Resolver::HostEntry host = resolver.hostByName(kManyName);
        for (std::size_t i = 0; i < host.addresses.size() && i < 15; ++i)
            resolver.hostByAddress(host.addresses[i]);
        return host.addresses.size();
    };
    ReverseLookupPool pool;
    const auto inline_ = [&] {
        LookupResult result;
        NullReporter reporter;
        LookupThreadProc({0, kManyName}, result, resolver, reporter, pool);
        return result.recordCount;
    };
    LookupClient runner;
    int finishedCount = 0;
    int lastCount = 0;
    QObject::connect(&runner, &LookupClient::finished, [&](const LookupResult& r) {
        ++finishedCount;
        lastCount = r.recordCount;
    });
    // The same direct calls on a thread of their own, joined: what a new
    // thread costs the resolver (its per-thread state starts cold).
    const auto directOnThread = [&] {
        std::size_t n = 0;
        std::thread([&] { n = direct(); }).join();
        return n;
    };
    // The GUI thread sleeps in its event loop while the worker runs, as the
    // window's does.
    const auto threaded = [&] {
        QEventLoop loop;
        const QMetaObject::Connection quit =
            QObject::connect(&runner, &LookupClient::finished, &loop, &QEventLoop::quit);
        runner.start(0, kManyName);
        loop.exec();
        QObject::disconnect(quit);
        return lastCount;
    };

    std::printf("lookup overhead: %s, IPv4, 1 forward + 15 reverse lookups\n", kManyName.c_str());
    if (direct() < 16 || inline_() != 15 || threaded() != 15) {
        std::printf("  the name server does not give 15 records; no figures\n");
        return;
    }
    for (int i = 0; i < kWarmup; ++i) {
        direct();
        inline_();
        threaded();
    }
    // Interleaved, so that a drift of the machine's load hits all three.
    std::vector<double> d, w, t, dt;
    for (int i = 0; i < kRuns; ++i) {
        auto start = Clock::now();
        direct();
        d.push_back(ms(Clock::now() - start));
        start = Clock::now();
        inline_();
        w.push_back(ms(Clock::now() - start));
        start = Clock::now();
        threaded();
        t.push_back(ms(Clock::now() - start));
        start = Clock::now();
        directOnThread();
        dt.push_back(ms(Clock::now() - start));
    }
    const Stats sd = stats(d), sw = stats(w), st = stats(t);
    print("direct resolver calls", sd, d.size());
    print("worker, inline", sw, w.size());
    print("worker on its thread, events to GUI thread", st, t.size());
    print("direct calls on a new thread, joined", stats(dt), dt.size());
    std::printf("  ratio of medians: inline %.3f, threaded %.3f (target: within 1.20)\n",
                sw.median / sd.median, st.median / sd.median);
}

struct Window
{
    Window()
    {
        dialog = std::make_unique<CNimbrelDlg>();
        dialog->Create();
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            std::printf("  the window was not shown\n");
        edit = dialog->m_cmbInput->lineEdit();
    }
    void type(const QString& query)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, query);
    }
    bool idle() const { return dialog->GetDlgItem(IDC_LOOKUP)->isEnabled(); }

    std::unique_ptr<CNimbrelDlg> dialog;
    QLineEdit* edit = nullptr;
};

// 4. The longest gap between ticks of a 0 ms timer on the GUI thread while the
// window runs a 15-record lookup.
void benchResponsiveness()
{
    constexpr int kRuns = 100;
    Window window;
    std::vector<double> longest, total, handler;
    for (int i = 0; i < kRuns; ++i) {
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
        ticker.start();
        const Clock::time_point start = Clock::now();
        QTest::keyClick(window.edit, Qt::Key_Return);
        // The key press runs the request handler (which also records the
        // query in the history file): a block of its own.
        handler.push_back(ms(Clock::now() - start));
        worst = std::max(worst, ms(Clock::now() - last));
        last = Clock::now();
        if (window.idle()) {
            std::printf("  Enter did not start a lookup; no figures\n");
            return;
        }
        pumpUntil([&] { return window.idle(); });
        total.push_back(ms(Clock::now() - start));
        ticker.stop();
        longest.push_back(worst);
        if (window.dialog->GetDlgItemText(IDC_RECORD_COUNT) !=
            QStringLiteral("Nu. of Records: 15")) {
            std::printf("  the window did not show 15 records; no figures\n");
            return;
        }
    }
    std::printf("responsiveness: real window, 15-record lookup of %s\n", kManyName.c_str());
    print("longest event-loop block per lookup", stats(longest), longest.size());
    print("of which the Enter handler", stats(handler), handler.size());
    print("whole lookup, Enter to controls back", stats(total), total.size());
    std::printf("  (target: longest block under 16 ms)\n");
}

// 2. Stop while the name server never answers.
void benchStop()
{
    constexpr int kWindows = 5;
    std::vector<double> latency;
    for (int w = 0; w < kWindows; ++w) {
        Window window;
        // Each stop leaves a thread waiting for the silent server; the
        // window's cap of lingering threads bounds the samples per window.
        for (int i = 0; i < 8; ++i) {
            window.type(QStringLiteral("dual.nimbrel.test"));
            QTest::keyClick(window.edit, Qt::Key_Return);
            if (window.idle())
                break; // no thread could be started
            QTest::qWait(20);
            const Clock::time_point start = Clock::now();
            QTest::mouseClick(window.dialog->GetDlgItem(IDC_STOP), Qt::LeftButton);
            pumpUntil([&] { return window.idle(); });
            latency.push_back(ms(Clock::now() - start));
        }
    }
    std::printf("stop latency: silent name server, click on stop to controls enabled\n");
    print("stop", stats(latency), latency.size());
    std::printf("  (target: median under 5 ms)\n");
}

// 3. Close during a lookup that never ends, in a child process that runs the
// window modally as the program does; measured from Esc to the child's exit.
int closeChild()
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("APPDATA", (home.path() + "/appdata").toLocal8Bit());

    CNimbrelDlg dialog;
    dialog.m_strInput = QStringLiteral("dual.nimbrel.test");
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(dialog.m_cmbInput->lineEdit(), Qt::Key_Return);
        QTimer::singleShot(50, &dialog, [&] {
            const auto at = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                Clock::now().time_since_epoch())
                                .count();
            std::printf("esc-at %lld running=%d\n", static_cast<long long>(at),
                        dialog.GetDlgItem(IDC_STOP)->isEnabled() ? 1 : 0);
            std::fflush(stdout);
            QTest::keyClick(dialog.m_cmbInput->lineEdit(), Qt::Key_Escape);
        });
    });
    dialog.DoModal();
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
    std::printf("close latency: silent name server, Esc during a lookup to process exit\n");
    print("close", stats(latency), latency.size());
    if (notRunning)
        std::printf("  %d runs had no lookup running at Esc\n", notRunning);
    std::printf("  (target: under 100 ms)\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool child = argc > 1 && std::strcmp(argv[1], "--close-child") == 0;
    const QByteArray mode = qgetenv("NIMBREL_NAMESERVER");
    if (mode != "answering" && mode != "silent") {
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
    if (mode == "answering") {
        benchOverhead();
        benchResponsiveness();
    } else {
        benchStop();
        benchClose(argv[0]);
    }
    std::fflush(stdout);
    // Lookups abandoned against the silent server are still waiting; the
    // process ends without them.
    std::_Exit(0);
}
