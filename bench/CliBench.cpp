// SPDX-License-Identifier: MIT
// Times shell commands that read the same list of names on standard input,
// interleaved run by run, and prints the median and p90 of their wall time
// and CPU time (user + system of the command and everything it started,
// from getrusage of the reaped children), their context switches, and each
// one's ratios to the bare calls on 8 threads (a variant labelled
// bare-8-threads) beside the targets.
//
//   cli_bench NAMES-FILE ROUNDS LABEL=COMMAND...
//
// Each run's standard output goes to a file whose line count is printed, so
// that a variant that did less work shows. With NIMBREL_NAMESERVER_PID set
// (the name-server fixture sets it), the name server's own CPU time during
// each run is printed too: a name server on the same cores can be what
// bounds the wall time.
//
//   cli_bench --calls [THREADS]
//
// The bare cost of a lookup's resolver calls: reads names from standard
// input and, one after another on one thread (or on THREADS threads of this
// process, each taking the next name), resolves each forward and each of its
// addresses (at most 15) back, with the calls the lookup helper makes,
// printing each name with its address count.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Variant
{
    std::string label;
    std::string command;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    std::vector<double> serverCpuMs;
    std::vector<double> switches;
    long lines = -1;
};

// The CPU time of process pid so far (user + system, from /proc), or 0
// when pid is 0 or cannot be read.
double cpuMsOfProcess(pid_t pid)
{
    if (pid <= 0)
        return 0;
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!file)
        return 0;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The fields after the command's name, which may hold spaces, start at
    // the third; utime and stime are the 14th and 15th.
    const char* after = read ? std::strrchr(line, ')') : nullptr;
    unsigned long utime = 0;
    unsigned long stime = 0;
    if (!after || std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                              &utime, &stime) != 2)
        return 0;
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t serverPid()
{
    const char* pid = std::getenv("NIMBREL_NAMESERVER_PID");
    return pid ? static_cast<pid_t>(std::atol(pid)) : 0;
}

// What the reaped children have used so far: CPU (user + system) and
// context switches (voluntary and not).
struct ChildrenUsage
{
    double cpuMs = 0;
    double switches = 0;
};

ChildrenUsage childrenUsage()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return {ms(usage.ru_utime) + ms(usage.ru_stime),
            static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw)};
}

long countLines(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return -1;
    long lines = 0;
    for (int c; (c = std::fgetc(file)) != EOF;)
        lines += c == '\n';
    std::fclose(file);
    return lines;
}

// Runs command through /bin/sh with names on standard input and output to
// outPath; false when it could not run or did not exit with 0 or 2.
bool runOnce(Variant& variant, const char* names, const char* outPath)
{
    const ChildrenUsage before = childrenUsage();
    const double serverBefore = cpuMsOfProcess(serverPid());
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int in = open(names, O_RDONLY);
        const int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0)
            _exit(127);
        execl("/bin/sh", "sh", "-c", variant.command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    const auto end = std::chrono::steady_clock::now();
    variant.wallMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    const ChildrenUsage after = childrenUsage();
    variant.cpuMs.push_back(after.cpuMs - before.cpuMs);
    variant.switches.push_back(after.switches - before.switches);
    variant.serverCpuMs.push_back(cpuMsOfProcess(serverPid()) - serverBefore);
    variant.lines = countLines(outPath);
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2);
}

// Nearest-rank percentile.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The calls for one name; the count of its addresses.
std::size_t resolveName(const std::string& name, std::vector<char>& buffer)
{
    hostent entry{};
    hostent* found = nullptr;
    int error = 0;
    std::vector<in_addr> addresses;
    if (gethostbyname_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found, &error) == 0 &&
        found && found->h_addrtype == AF_INET) {
        for (char** a = found->h_addr_list; *a && addresses.size() < 15; ++a) {
            in_addr address;
            std::memcpy(&address, *a, sizeof address);
            addresses.push_back(address);
        }
    }
    for (const in_addr& address : addresses) {
        hostent reverse{};
        hostent* back = nullptr;
        gethostbyaddr_r(&address, sizeof address, AF_INET, &reverse, buffer.data(), buffer.size(),
                        &back, &error);
    }
    return addresses.size();
}

// All the names, on threads threads, each taking the next name in turn;
// their lines in the input's order.
int resolveNames(int threads)
{
    std::vector<std::string> names;
    for (std::string name; std::getline(std::cin, name);)
        names.push_back(name);
    std::vector<std::size_t> counts(names.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            std::vector<char> buffer(16 * 1024);
            for (std::size_t i; (i = next++) < names.size();)
                counts[i] = resolveName(names[i], buffer);
        });
    for (std::thread& worker : workers)
        worker.join();
    for (std::size_t i = 0; i < names.size(); ++i)
        std::printf("%s %zu\n", names[i].c_str(), counts[i]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--calls") == 0)
        return resolveNames(argc == 3 ? std::max(1, std::atoi(argv[2])) : 1);
    if (argc < 4) {
        std::fprintf(stderr, "usage: cli_bench NAMES-FILE ROUNDS LABEL=COMMAND...\n");
        return 64;
    }
    const char* names = argv[1];
    const int rounds = std::max(1, std::atoi(argv[2]));
    std::vector<Variant> variants;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        variants.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, {}, {}, {}, -1});
    }
    char outPath[] = "/tmp/cli_bench.XXXXXX";
    const int outFd = mkstemp(outPath);
    if (outFd < 0)
        return 1;
    close(outFd);

    bool ok = true;
    for (int round = 0; round < rounds; ++round)
        for (Variant& variant : variants)
            ok = runOnce(variant, names, outPath) && ok;
    unlink(outPath);

    std::printf("%d rounds, variants interleaved run by run, names from %s\n", rounds, names);
    std::printf("%-16s %12s %12s %12s %12s %10s %16s %12s\n", "variant", "wall med ms",
                "wall p90 ms", "CPU med ms", "CPU p90 ms", "out lines", "server CPU med ms",
                "switches med");
    for (const Variant& v : variants)
        std::printf("%-16s %12.0f %12.0f %12.0f %12.0f %10ld %16.0f %12.0f\n", v.label.c_str(),
                    percentile(v.wallMs, 50), percentile(v.wallMs, 90), percentile(v.cpuMs, 50),
                    percentile(v.cpuMs, 90), v.lines, percentile(v.serverCpuMs, 50),
                    percentile(v.switches, 50));
    // Ratios against the bare calls on 8 threads, the floor, when they ran;
    // else against the first variant.
    const auto floor = std::find_if(variants.cbegin(), variants.cend(),
                                    [](const Variant& v) { return v.label == "bare-8-threads"; });
    const Variant& base = floor != variants.cend() ? *floor : variants.front();
    for (const Variant& v : variants) {
        if (&v == &base)
            continue;
        std::printf("%s / %s (medians): wall %.3fx (target <= 1.05), CPU %.3fx (target <= "
                    "1.15), context switches %.3fx (target <= 1.2)\n",
                    v.label.c_str(), base.label.c_str(),
                    percentile(v.wallMs, 50) / percentile(base.wallMs, 50),
                    percentile(v.cpuMs, 50) / percentile(base.cpuMs, 50),
                    percentile(v.switches, 50) / percentile(base.switches, 50));
    }
    if (!ok)
        std::fprintf(stderr, "cli_bench: a run failed\n");
    return ok ? 0 : 1;
}
