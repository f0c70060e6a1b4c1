// SPDX-License-Identifier: MIT
// A lookup helper for tests: runs the real helper loop against a scripted
// resolver whose answers and misbehaviour come from a script file, read anew
// at the start of every lookup (see ScriptedHelper.h for its directives).

#include "ScriptedResolver.h"
#include "resolve/ResolverHelper.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// Runs the helper loop on standard input and output with a resolver that answers from a script
// file. A forward lookup calls begin(), which reads the file, carries out directives such as hold,
// crash or reply on the spot, and collects the answers in a ScriptedResolver. It then stores that
// script in m_script, where reverse lookups and failure explanations pick it up, so a forward
// lookup has to come first. Turning addresses into text and back does not use the script.
const std::map<QByteArray, ResolverCondition> kConditions = {
    {"NetworkDown", ResolverCondition::NetworkDown},
    {"HostNotFound", ResolverCondition::HostNotFound},
    {"TryAgain", ResolverCondition::TryAgain},
    {"NoRecovery", ResolverCondition::NoRecovery},
    {"NoData", ResolverCondition::NoData},
    {"Other", ResolverCondition::Other},
};

const std::map<QByteArray, FailureCause> kCauses = {
    {"ServerFailed", FailureCause::ServerFailed},
    {"Refused", FailureCause::Refused},
    {"NoAnswer", FailureCause::NoAnswer},
};

// Tells the test it holds (FILE.held) before it waits, so a test can see
// the lookup reached the helper without guessing a time.
void waitForFile(const QString& path)
{
    QFile held(path + QStringLiteral(".held"));
    if (held.open(QIODevice::WriteOnly))
        held.close();
    // Checks every 5 ms with no time limit, so the lookup stays held until the file exists; one
    // that is already there lets it pass at once.
    while (!QFileInfo::exists(path))
        QThread::msleep(5);
}

// Reports the process as it sees itself: its pid, open descriptors, NoNewPrivs line and
// parent-death signal, one to a line, so a test can check the state the helper was started in.
void describeProcess(const QString& path)
{
    QStringList lines;
    QDir fds(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed to list descriptors that are pipes or sockets, whose links lead to no
    // ordinary file.
    const QStringList entries =
        fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    QStringList open;
    for (const QString& fd : entries) {
        // readlink adds no terminating zero; the zeroed buffer, given as one byte shorter than it
        // is, supplies it.
        char target[256] = {};
        const QByteArray link = fds.filePath(fd).toLocal8Bit();
        // The listing's own descriptor points at the folder being listed.
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 &&
            !QByteArray(target).startsWith("/proc/"))
            open << fd;
    }
    lines << QStringLiteral("pid %1").arg(::getpid());
    lines << QStringLiteral("fds ") + open.join(' ');
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("NoNewPrivs:"))
                lines << QString::fromLatin1(line.simplified());
    // Stays 0 when no signal is set, so the line appears either way.
    int deathSignal = 0;
    ::prctl(PR_GET_PDEATHSIG, &deathSignal);
    lines << QStringLiteral("DeathSignal: %1").arg(deathSignal);
    // Written under another name and renamed when complete, so a test waiting for path never reads
    // half a report.
    QFile out(path + QStringLiteral(".part"));
    if (out.open(QIODevice::WriteOnly))
        out.write(lines.join('\n').toUtf8() + '\n');
    out.close();
    out.rename(path);
}

class ScriptFileResolver final : public Resolver
{
public:
    explicit ScriptFileResolver(QString path) : m_path(std::move(path)) {}

    // The temporary pointer lives until the call returns, so the script survives even if another
    // lookup replaces m_script meanwhile.
    HostEntry hostByName(const std::string& name) override { return begin()->hostByName(name); }
    AddressInfo addressInfo(const std::string& name) override { return begin()->addressInfo(name); }
    std::optional<std::string> hostByAddress(const Ipv4Address& address) override
    {
        return reverseScript()->hostByAddress(address);
    }
    std::optional<std::string> nameInfo(const Ipv6Address& address) override
    {
        return reverseScript()->nameInfo(address);
    }
    std::optional<std::string> addressToText(int family,
                                             std::span<const std::uint8_t> address) override
    {
        // Nothing is scripted on m_plain, so no conversion is made to fail here.
        return m_plain.addressToText(family, address);
    }
    std::optional<std::vector<std::uint8_t>> textToAddress(int family,
                                                           const std::string& text) override
    {
        return m_plain.textToAddress(family, text);
    }
    bool supportsIpv6() override { return true; }
    FailureDetail explainFailure(const std::string& name, IpVersion ipVersion) override
    {
        // Takes the same way as a reverse lookup, so reverse-delay holds this up too.
        return reverseScript()->explainFailure(name, ipVersion);
    }

private:
    // The script a lookup read, shared with the threads of its reverse
    // lookups; lookups side by side each read their own.
    struct Script
    {
        ScriptedResolver answers;
        unsigned long reverseDelayMs = 0;
    };

    // Reads the script and does what it says before the forward answer.
    std::shared_ptr<ScriptedResolver> begin()
    {
        auto script = std::make_shared<Script>();
        ScriptedResolver* const answers = &script->answers;
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "scripted helper: cannot read %s\n", qPrintable(m_path));
            // Ends without running destructors or exit handlers. The status tells the cases apart:
            // 2 for wrong arguments, 3 for an unreadable script, 4 for a reply not fully written.
            std::_Exit(3);
        }
        HostEntry host;
        AddressInfo info;
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        // Directives act in file order, so a hold placed before a crash delays it, and nothing
        // after the crash is read. Unknown words and blank lines do nothing.
        for (const QByteArray& raw : lines) {
            const QList<QByteArray> words = raw.simplified().split(' ');
            const QByteArray& verb = words.value(0);
            // value() gives an empty word where the line is too short, so a missing name simply
            // leaves the address without a reverse name.
            const std::string arg = words.value(1).toStdString();
            const std::string name = words.value(2).toStdString();
            if (verb == "a4") {
                host.addresses.push_back(ScriptedResolver::ipv4(arg));
                if (!name.empty())
                    answers->setReverseName(ScriptedResolver::ipv4(arg), name);
            } else if (verb == "a6") {
                info.entries.push_back(ScriptedResolver::ipv6Entry(arg));
                if (!name.empty())
                    answers->setNameInfo(ScriptedResolver::ipv6(arg), name);
            } else if (verb == "error") {
                // Set on both kinds of answer, as the script does not know which forward call is
                // reading it. An unknown condition makes at() throw.
                const ResolverError error{kConditions.at(words.value(1)), 1};
                host.error = error;
                info.error = error;
            } else if (verb == "detail") {
                // "detail NoAnswer 10" sets that cause with 10 seconds waited; a missing number
                // reads as 0.
                answers->setFailureDetail({kCauses.at(words.value(1)), words.value(2).toInt()});
            } else if (verb == "hold") {
                waitForFile(QString::fromStdString(arg));
            } else if (verb == "reverse-delay") {
                script->reverseDelayMs = std::stoul(arg);
            } else if (verb == "crash") {
                std::raise(SIGSEGV);
            } else if (verb == "exit") {
                std::_Exit(std::stoi(arg));
            } else if (verb == "reply" || verb == "reply-exit") {
                // These bytes go out as they are, past the protocol's encoder, so a script can
                // send a malformed or incomplete frame.
                const QByteArray bytes = QByteArray::fromHex(words.value(1));
                if (::write(STDOUT_FILENO, bytes.constData(), bytes.size()) != bytes.size())
                    std::_Exit(4);
                if (verb == "reply-exit")
                    std::_Exit(0);
                // Plain reply keeps the process and its output open after the bytes, while
                // reply-exit closes them by ending.
                for (;;)
                    ::pause();
            } else if (verb == "describe") {
                describeProcess(QString::fromStdString(arg));
            }
        }
        answers->setHostEntry(host);
        answers->setAddressInfo(info);
        // Stored only once filled, so a reverse lookup never sees half a script.
        const std::lock_guard lock(m_mutex);
        m_script = script;
        // Points at the answers but shares ownership of the whole Script, which keeps both alive
        // together.
        return {script, answers};
    }

    // The latest lookup's script, after its reverse delay.
    std::shared_ptr<ScriptedResolver> reverseScript() const
    {
        std::shared_ptr<Script> script;
        {
            const std::lock_guard lock(m_mutex);
            // Null until the first begin() has finished, and dereferenced just below.
            script = m_script;
        }
        // Sleeps after the lock is given up, so delays on several threads run side by side instead
        // of adding up.
        if (script->reverseDelayMs > 0)
            QThread::msleep(script->reverseDelayMs);
        return {script, &script->answers};
    }

    const QString m_path;
    ScriptedResolver m_plain;
    mutable std::mutex m_mutex;
    std::shared_ptr<Script> m_script;
};

} // namespace

int main(int argc, char** argv)
{
    // The script, then the real helper's own arguments.
    const std::optional<std::size_t> atOnce =
        argc >= 2 ? helperAtOnce(argc - 1, argv + 1) : std::nullopt;
    // Empty when there is no script argument or helperAtOnce() turned down the rest, which it gets
    // with the script path where the program name would be.
    if (!atOnce) {
        std::fprintf(stderr, "usage: %s SCRIPT [--at-once N]\n", argv[0]);
        return 2;
    }
    // With SIGPIPE ignored, writing to a closed pipe returns an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    ScriptFileResolver resolver(QString::fromLocal8Bit(argv[1]));
    return runResolverHelper(resolver, STDIN_FILENO, STDOUT_FILENO, *atOnce);
}
