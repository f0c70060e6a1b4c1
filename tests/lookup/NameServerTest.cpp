// The worker, the runner and the window against a real name server: the
// dnsmasq that nameserver-fixture.sh runs in a namespace of its own. What
// the program finds is compared with what getent finds there for the same
// names, as sets, since dnsmasq rotates the order of its answers.

#include "EventPump.h"
#include "ShownText.h"
#include "TempHome.h"
#include "lookup/LookupReporter.h"
#include "lookup/LookupResult.h"
#include "lookup/LookupRunner.h"
#include "lookup/LookupThreadProc.h"
#include "lookup/SystemResolver.h"
#include "main_dialog/MainWindow.h"
#include "platform/DropDownComboBox.h"
#include "resources/ResourceIds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

constexpr int kPumpTimeoutMs = 20000;

// No-op reporter: these tests look at the records.
class QuietReporter final : public LookupReporter
{
public:
    void setRange(int) override {}
    void setPos(int) override {}
    void done() override { ++doneCount; }
    int doneCount = 0;
};

struct Getent
{
    int exitCode = -1;
    QStringList lines;
};

Getent getent(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("getent"), args);
    process.waitForFinished(30000);
    Getent out;
    out.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    out.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return out;
}

// The addresses getent ahostsv4 / ahostsv6 lists for name. getent asks for
// IPv6 with IPv4-mapped answers as a fallback, which the program does not,
// so those are left out.
std::set<QString> getentAddresses(const QString& name, int ipv)
{
    std::set<QString> addresses;
    const Getent out =
        getent({ipv == 0 ? QStringLiteral("ahostsv4") : QStringLiteral("ahostsv6"), name});
    for (const QString& line : out.lines) {
        const QString address = line.section(' ', 0, 0, QString::SectionSkipEmpty);
        if (!address.startsWith(QStringLiteral("::ffff:")))
            addresses.insert(address);
    }
    return addresses;
}

// The name getent hosts gives for an address, or nothing when it has none.
QString getentName(const QString& address)
{
    const Getent out = getent({QStringLiteral("hosts"), address});
    if (out.exitCode != 0 || out.lines.isEmpty())
        return QString();
    return out.lines.front().section(' ', 1, 1, QString::SectionSkipEmpty);
}

LookupResult lookUp(int ipv, const std::string& query)
{
    SystemResolver resolver;
    QuietReporter reporter;
    LookupResult result;
    LookupThreadProc({ipv, query}, result, resolver, reporter);
    EXPECT_EQ(reporter.doneCount, 1);
    return result;
}

// Checks a successful lookup's records against getent: as many as it lists
// (at most 15), no address twice, each one of its addresses, each host name
// the one getent gives for that address (for IPv6 an address without a name
// shows its own numeric text), and the rest of the slots empty.
void expectRecordsMatchGetent(const LookupResult& result, const QString& name, int ipv)
{
    const std::set<QString> expected = getentAddresses(name, ipv);
    ASSERT_FALSE(expected.empty()) << "getent finds no address for " << name.toStdString();
    ASSERT_EQ(result.recordCount, std::min<int>(static_cast<int>(expected.size()), 15));
    std::set<QString> seen;
    for (int i = 0; i < result.recordCount; ++i) {
        const QString& address = result.addresses[i];
        EXPECT_TRUE(expected.contains(address)) << address.toStdString();
        EXPECT_TRUE(seen.insert(address).second) << "twice: " << address.toStdString();
        QString host = getentName(address);
        if (host.isEmpty() && ipv != 0)
            host = address;
        EXPECT_EQ(result.hostNames[i], host) << address.toStdString();
    }
    for (int i = result.recordCount; i < LookupResult::kSlots; ++i) {
        EXPECT_TRUE(result.addresses[i].isEmpty()) << i;
        EXPECT_TRUE(result.hostNames[i].isEmpty()) << i;
    }
    EXPECT_EQ(result.ipText, result.addresses[0]);
    EXPECT_EQ(result.hostText, result.hostNames[0]);
}

struct FoundCase
{
    const char* name;
    int ipv;
    const char* query;
};

class AnsweringNameServerFinds : public ::testing::TestWithParam<FoundCase>
{
};

TEST_P(AnsweringNameServerFinds, WhatGetentFinds)
{
    const FoundCase& c = GetParam();
    expectRecordsMatchGetent(lookUp(c.ipv, c.query), QString::fromLatin1(c.query), c.ipv);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AnsweringNameServerFinds,
    ::testing::Values(FoundCase{"TwentyIpv4CappedAt15", 0, "many.nimbrel.test"},
                      FoundCase{"SeventeenIpv6CappedAt15", 1, "many6.nimbrel.test"},
                      FoundCase{"DualIpv4", 0, "dual.nimbrel.test"},
                      FoundCase{"DualIpv6", 1, "dual.nimbrel.test"},
                      FoundCase{"Ipv6Only", 1, "v6only.nimbrel.test"},
                      FoundCase{"NoReverseIpv4", 0, "norev.nimbrel.test"},
                      FoundCase{"NoReverseIpv6", 1, "norev.nimbrel.test"},
                      FoundCase{"Ipv4Literal", 0, "192.0.2.12"},
                      FoundCase{"Ipv6Literal", 1, "2001:db8::40"},
                      FoundCase{"SearchDomain", 0, "dual"}),
    [](const auto& param) { return std::string(param.param.name); });

struct FailureCase
{
    const char* name;
    int ipv;
    const char* query;
    const char* text;
};

class AnsweringNameServerFails : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(AnsweringNameServerFails, WithTheFixedText)
{
    const FailureCase& c = GetParam();
    // getent agrees that there is nothing of that kind.
    EXPECT_TRUE(getentAddresses(QString::fromLatin1(c.query), c.ipv).empty());
    const LookupResult result = lookUp(c.ipv, c.query);
    EXPECT_EQ(result.ipText, c.text);
    EXPECT_EQ(result.hostText, c.text);
    EXPECT_EQ(result.recordCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AnsweringNameServerFails,
    ::testing::Values(FailureCase{"MissingIpv4", 0, "missing.nimbrel.test", "Host not found"},
                      FailureCase{"MissingIpv6", 1, "missing.nimbrel.test", "Host not found"},
                      FailureCase{"Ipv6OnlyNameInIpv4", 0, "v6only.nimbrel.test", "No data record"},
                      FailureCase{"Ipv4OnlyNameInIpv6", 1, "many.nimbrel.test", "No data record"}),
    [](const auto& param) { return std::string(param.param.name); });

// The real window, offscreen, with the system's resolver: the records shown
// while stepping through them are the ones getent finds.
class AnsweringNameServerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<MainWindow>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void lookUp(const QString& query)
    {
        QLineEdit* edit = Control<QComboBox>(*dialog, IDC_INPUT)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, query);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(
            PumpUntil([&] { return Control(*dialog, IDC_LOOKUP)->isEnabled(); }, kPumpTimeoutMs));
    }

    QString text(int id) const { return ShownText(*dialog, id); }

    // Every record, stepping down from the first one.
    LookupResult shownRecords()
    {
        LookupResult shown;
        shown.recordCount = text(IDC_RECORD_COUNT).section(' ', -1).toInt();
        for (int i = 0; i < shown.recordCount; ++i) {
            EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: %1").arg(i));
            shown.addresses[i] = text(IDC_IP_TEXT);
            shown.hostNames[i] = text(IDC_HOST_TEXT);
            QTest::keyClick(Control(*dialog, IDC_IP_TEXT), Qt::Key_Down);
        }
        shown.ipText = shown.addresses[0];
        shown.hostText = shown.hostNames[0];
        return shown;
    }

    TempHome home;
    std::unique_ptr<MainWindow> dialog;
};

TEST_F(AnsweringNameServerWindow, ShowsTheRecordsGetentFinds)
{
    lookUp(QStringLiteral("many.nimbrel.test"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 15"));
    expectRecordsMatchGetent(shownRecords(), QStringLiteral("many.nimbrel.test"), 0);

    QTest::mouseClick(Control(*dialog, IDC_IPV6), Qt::LeftButton);
    lookUp(QStringLiteral("v6only.nimbrel.test"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 2"));
    expectRecordsMatchGetent(shownRecords(), QStringLiteral("v6only.nimbrel.test"), 1);

    lookUp(QStringLiteral("missing.nimbrel.test"));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
}

// Counts the calls that are inside the system's resolver right now, so a test
// can tell that nobody waited for them.
class InFlightResolver final : public Resolver
{
public:
    HostEntry hostByName(const std::string& name) override
    {
        const Scope scope(*this);
        return m_system.hostByName(name);
    }
    std::optional<std::string> hostByAddress(const Ipv4Address& address) override
    {
        const Scope scope(*this);
        return m_system.hostByAddress(address);
    }
    AddressInfo addressInfo(const std::string& name) override
    {
        const Scope scope(*this);
        return m_system.addressInfo(name);
    }
    std::optional<std::string> addressToText(int family,
                                             std::span<const std::uint8_t> address) override
    {
        return m_system.addressToText(family, address);
    }
    std::optional<std::vector<std::uint8_t>> textToAddress(int family,
                                                           const std::string& text) override
    {
        return m_system.textToAddress(family, text);
    }
    std::optional<std::string> nameInfo(const Ipv6Address& address) override
    {
        const Scope scope(*this);
        return m_system.nameInfo(address);
    }
    bool supportsIpv6() override { return true; }

    std::atomic<int> inFlight{0};

private:
    struct Scope
    {
        explicit Scope(InFlightResolver& r) : resolver(r) { ++resolver.inFlight; }
        ~Scope() { --resolver.inFlight; }
        InFlightResolver& resolver;
    };
    SystemResolver m_system;
};

// The silent name server never answers: a lookup runs until it is abandoned.
TEST(SilentNameServer, LookupWaitsUntilAbandoned)
{
    LookupRunner runner;
    bool finished = false;
    QObject::connect(&runner, &LookupRunner::finished, [&] { finished = true; });
    auto resolver = std::make_shared<InFlightResolver>();

    ASSERT_TRUE(runner.start(0, "dual.nimbrel.test", resolver));
    ASSERT_TRUE(PumpUntil([&] { return resolver->inFlight == 1; }, kPumpTimeoutMs));
    // A second of silence: still asking, nothing reported.
    PumpUntil([] { return false; }, 1000);
    EXPECT_TRUE(runner.isRunning());
    EXPECT_FALSE(finished);
    EXPECT_EQ(resolver->inFlight, 1);

    runner.abandon();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(resolver->inFlight, 1); // abandoned, not waited for
}

// Quick start/stop cycles against the silent server: no thread can end, so
// the cap is what bounds them.
TEST(SilentNameServer, QuickStartStopCyclesStayWithinTheCap)
{
    constexpr int kCap = 8;
    constexpr int kCycles = 100;
    LookupRunner runner(kCap);
    auto resolver = std::make_shared<InFlightResolver>();

    int started = 0;
    int highest = 0;
    for (int i = 0; i < kCycles; ++i) {
        if (runner.start(i % 2, "dual.nimbrel.test", resolver))
            ++started;
        highest = std::max(highest, runner.liveThreads());
        runner.abandon();
    }
    EXPECT_EQ(started, kCap);
    EXPECT_EQ(highest, kCap);
    EXPECT_TRUE(PumpUntil([&] { return resolver->inFlight == kCap; }, kPumpTimeoutMs));
    EXPECT_EQ(runner.liveThreads(), kCap);
}

TEST(SilentNameServer, WindowStopsAndClosesWithoutWaiting)
{
    TempHome home;
    auto resolver = std::make_shared<InFlightResolver>();
    auto dialog = std::make_unique<MainWindow>();
    dialog->setResolver(resolver);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QLineEdit* edit = Control<QComboBox>(*dialog, IDC_INPUT)->lineEdit();

    QTest::keyClicks(edit, QStringLiteral("dual.nimbrel.test"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return resolver->inFlight == 1; }, kPumpTimeoutMs));
    EXPECT_EQ(ShownText(*dialog, IDC_IP_TEXT), QStringLiteral("Please Wait"));

    QTest::mouseClick(Control(*dialog, IDC_STOP), Qt::LeftButton);
    EXPECT_TRUE(Control(*dialog, IDC_LOOKUP)->isEnabled());
    EXPECT_FALSE(Control(*dialog, IDC_STOP)->isEnabled());
    EXPECT_EQ(ShownText(*dialog, IDC_IP_TEXT), QString());
    EXPECT_EQ(ShownText(*dialog, IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    EXPECT_EQ(resolver->inFlight, 1);

    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return resolver->inFlight == 2; }, kPumpTimeoutMs));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();
    // Both calls are still waiting for the name server: nothing waited.
    EXPECT_EQ(resolver->inFlight, 2);
}

} // namespace
