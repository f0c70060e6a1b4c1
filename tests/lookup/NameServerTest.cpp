// SPDX-License-Identifier: MIT
// The lookup run, the lookup helper and the window against a real name server:
// the dnsmasq that nameserver-fixture.sh runs in a namespace of its own. What
// the program finds is compared with what getent finds there for the same
// names, as sets, since dnsmasq rotates the order of its answers.

#include "EventPump.h"
#include "ProcessProbe.h"
#include "ShownText.h"
#include "TempHome.h"
#include "WindowLookup.h"
#include "lookup/LookupClient.h"
#include "lookup/LookupTexts.h"
#include "main_dialog/MainWindow.h"
#include "resolve/LookupReporter.h"
#include "resolve/LookupResult.h"
#include "resolve/LookupRun.h"
#include "resolve/ReverseLookupPool.h"
#include "resolve/SystemResolver.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogBuilder.h"
#include "widgets/DropDownComboBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <signal.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string_view>

namespace {

constexpr int kPumpTimeoutMs = 20000;

const QString kHelper = QStringLiteral(NIMBREL_RESOLVER_HELPER);

// No-op reporter: these tests look at the records.
class QuietReporter final : public LookupReporter
{
public:
    void setRange(int) override {}
    void setPos(int) override {}
    void done(const LookupResult& finished) override
    {
        ++doneCount;
        result = finished;
    }
    int doneCount = 0;
    LookupResult result;
};

// The addresses getent ahostsv4 / ahostsv6 lists for name. getent asks for
// IPv6 with IPv4-mapped answers as a fallback, which the program does not,
// so those are left out.
std::set<QString> getentAddresses(const QString& name, IpVersion ipVersion)
{
    std::set<QString> addresses;
    const GetentOutput out = runGetent(
        {ipVersion == IpVersion::Ipv4 ? QStringLiteral("ahostsv4") : QStringLiteral("ahostsv6"),
         name});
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
    const GetentOutput out = runGetent({QStringLiteral("hosts"), address});
    if (out.exitCode != 0 || out.lines.isEmpty())
        return QString();
    return out.lines.front().section(' ', 1, 1, QString::SectionSkipEmpty);
}

LookupResult lookUp(IpVersion ipVersion, const std::string& query)
{
    SystemResolver resolver;
    QuietReporter reporter;
    ReverseLookupPool pool;
    runLookup({ipVersion, query}, resolver, reporter, pool);
    EXPECT_EQ(reporter.doneCount, 1);
    return reporter.result;
}

// Checks a successful lookup's records against getent: as many as it lists
// (at most 15), no address twice, each one of its addresses, each host name
// the one getent gives for that address (for IPv6 an address without a name
// shows its own numeric text, marked as no name).
void expectRecordsMatchGetent(const std::vector<LookupRecord>& records, const QString& name,
                              IpVersion ipVersion)
{
    const std::set<QString> expected = getentAddresses(name, ipVersion);
    ASSERT_FALSE(expected.empty()) << "getent finds no address for " << name.toStdString();
    ASSERT_EQ(records.size(), std::min<std::size_t>(expected.size(), 15));
    std::set<QString> seen;
    for (const LookupRecord& record : records) {
        const QString address = QString::fromStdString(record.address);
        EXPECT_TRUE(expected.contains(address)) << record.address;
        EXPECT_TRUE(seen.insert(address).second) << "twice: " << record.address;
        QString host = getentName(address);
        const bool noName = host.isEmpty() && ipVersion == IpVersion::Ipv6;
        if (noName)
            host = address;
        EXPECT_EQ(QString::fromStdString(record.hostName), host) << record.address;
        EXPECT_EQ(record.hostIsAddress, noName) << record.address;
    }
}

struct FoundCase
{
    const char* name;
    IpVersion ipVersion;
    const char* query;
};

class AnsweringNameServerFinds : public ::testing::TestWithParam<FoundCase>
{
};

TEST_P(AnsweringNameServerFinds, WhatGetentFinds)
{
    const FoundCase& c = GetParam();
    const LookupResult result = lookUp(c.ipVersion, c.query);
    EXPECT_EQ(result.status, LookupStatus::Found);
    expectRecordsMatchGetent(result.records, QString::fromLatin1(c.query), c.ipVersion);
    // Every address counts, the ones beyond the 15 kept too.
    EXPECT_EQ(result.addressesFound,
              static_cast<int>(getentAddresses(QString::fromLatin1(c.query), c.ipVersion).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Names, AnsweringNameServerFinds,
    ::testing::Values(FoundCase{"TwentyIpv4CappedAt15", IpVersion::Ipv4, "many.nimbrel.test"},
                      FoundCase{"SeventeenIpv6CappedAt15", IpVersion::Ipv6, "many6.nimbrel.test"},
                      FoundCase{"DualIpv4", IpVersion::Ipv4, "dual.nimbrel.test"},
                      FoundCase{"DualIpv6", IpVersion::Ipv6, "dual.nimbrel.test"},
                      FoundCase{"Ipv6Only", IpVersion::Ipv6, "v6only.nimbrel.test"},
                      FoundCase{"NoReverseIpv4", IpVersion::Ipv4, "norev.nimbrel.test"},
                      FoundCase{"NoReverseIpv6", IpVersion::Ipv6, "norev.nimbrel.test"},
                      FoundCase{"LongReverseNameIpv6", IpVersion::Ipv6, "long6.nimbrel.test"},
                      FoundCase{"SortedIpv4", IpVersion::Ipv4, "sorted.nimbrel.test"},
                      FoundCase{"HexNumberIpv4", IpVersion::Ipv4, "0x7f000001"},
                      FoundCase{"MappedIpv6LiteralIpv4", IpVersion::Ipv4, "::ffff:192.0.2.10"},
                      FoundCase{"Ipv4Literal", IpVersion::Ipv4, "192.0.2.12"},
                      FoundCase{"Ipv6Literal", IpVersion::Ipv6, "2001:db8::40"},
                      FoundCase{"SearchDomain", IpVersion::Ipv4, "dual"}),
    [](const auto& param) { return std::string(param.param.name); });

struct FailureCase
{
    const char* name;
    IpVersion ipVersion;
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
    EXPECT_TRUE(getentAddresses(QString::fromLatin1(c.query), c.ipVersion).empty());
    const LookupResult result = lookUp(c.ipVersion, c.query);
    EXPECT_EQ(result.status, LookupStatus::ResolverFailed);
    EXPECT_EQ(lookupTexts(result).address, c.text);
    EXPECT_EQ(lookupTexts(result).host, c.text);
    EXPECT_TRUE(result.records.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, AnsweringNameServerFails,
    ::testing::Values(
        FailureCase{"MissingIpv4", IpVersion::Ipv4, "missing.nimbrel.test", "Host not found"},
        FailureCase{"MissingIpv6", IpVersion::Ipv6, "missing.nimbrel.test", "Host not found"},
        FailureCase{"Ipv6OnlyNameInIpv4", IpVersion::Ipv4, "v6only.nimbrel.test", "No data record"},
        FailureCase{"AliasToANameWithoutAddress", IpVersion::Ipv4, "alias0.nimbrel.test",
                    "No data record"},
        FailureCase{"Ipv4OnlyNameInIpv6", IpVersion::Ipv6, "many.nimbrel.test", "No data record"}),
    [](const auto& param) { return std::string(param.param.name); });

// The text the host-entry call, which the IPv4 step asked before, gives for
// query here, or nothing when it finds the name.
QString hostEntryText(const std::string& query)
{
    hostent entry{};
    std::vector<char> buffer(64 * 1024);
    hostent* found = nullptr;
    int herr = 0;
    gethostbyname_r(query.c_str(), &entry, buffer.data(), buffer.size(), &found, &herr);
    if (found)
        return {};
    const std::map<int, ResolverCondition> conditions = {
        {HOST_NOT_FOUND, ResolverCondition::HostNotFound},
        {TRY_AGAIN, ResolverCondition::TryAgain},
        {NO_RECOVERY, ResolverCondition::NoRecovery},
        {NO_DATA, ResolverCondition::NoData}};
    const auto condition = conditions.find(herr);
    return resolverErrorText(
        {condition == conditions.end() ? ResolverCondition::Other : condition->second, herr});
}

// The IPv4 addresses getaddrinfo gives query here, as every other program
// asks it (stream sockets, no flags), or its failure's text.
std::pair<std::multiset<QString>, QString> addressInfoAnswer(const std::string& query)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(query.c_str(), nullptr, &hints, &list);
    if (rc != 0)
        return {{}, resolverErrorText(addressInfoError(rc, errno))};
    std::multiset<QString> addresses;
    for (const addrinfo* p = list; p; p = p->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr, text,
                  sizeof text);
        addresses.insert(QString::fromLatin1(text));
    }
    freeaddrinfo(list);
    return {addresses, {}};
}

struct ForwardCase
{
    const char* name;
    const char* query;
    const char* hostEntryText; // what the host-entry call gives
    const char* text;          // what the IPv4 step gives: the same, unless that was wrong
};

class AnsweringNameServerIpv4Forward : public ::testing::TestWithParam<ForwardCase>
{
};

// The IPv4 forward step against the host-entry call it replaced and against
// getaddrinfo, in this namespace: each failure's text as before unless the
// old one was wrong, and the addresses getaddrinfo gives (as sets: dnsmasq
// rotates its answers between calls).
TEST_P(AnsweringNameServerIpv4Forward, KeepsTheOldTextsAndGivesWhatGetaddrinfoGives)
{
    const ForwardCase& c = GetParam();
    EXPECT_EQ(hostEntryText(c.query), QString::fromUtf8(c.hostEntryText));

    const Resolver::HostEntry entry = SystemResolver().hostByName(c.query);
    const QString text = entry.error ? resolverErrorText(*entry.error) : QString();
    EXPECT_EQ(text, QString::fromUtf8(c.text));

    const auto [expected, expectedText] = addressInfoAnswer(c.query);
    std::multiset<QString> addresses;
    for (const Resolver::Ipv4Address& address : entry.addresses)
        addresses.insert(
            QString::fromStdString(SystemResolver().addressToText(AF_INET, address).value_or("?")));
    EXPECT_EQ(addresses, expected);
    // An IPv6 literal keeps its old text, whatever getaddrinfo says of it.
    if (c.query != std::string_view("2001:db8::40")) {
        EXPECT_EQ(text, expectedText);
    }
}

constexpr const char* kTemporary = "A temporary failure in name resolution occurred.";

INSTANTIATE_TEST_SUITE_P(
    Queries, AnsweringNameServerIpv4Forward,
    ::testing::Values(
        ForwardCase{"Name", "dual.nimbrel.test", "", ""}, ForwardCase{"SearchList", "dual", "", ""},
        ForwardCase{"TwentyAddresses", "many.nimbrel.test", "", ""},
        ForwardCase{"Literal", "192.0.2.12", "", ""},
        ForwardCase{"Missing", "missing.nimbrel.test", "Host not found", "Host not found"},
        ForwardCase{"NoIpv4Address", "v6only.nimbrel.test", "No data record", "No data record"},
        ForwardCase{"Ipv6Literal", "2001:db8::40", "Host not found", "Host not found"},
        ForwardCase{"FiveNumbers", "1.2.3.4.5", "Host not found", "Host not found"},
        // Where the host-entry call was wrong: an alias of a name without an
        // address is no server failure, and the number forms the system's
        // programs read are addresses.
        ForwardCase{"AliasToANameWithoutAddress", "alias0.nimbrel.test",
                    "A nonrecoverable failure in name resolution occurred", "No data record"},
        ForwardCase{"HexNumber", "0x7f000001", kTemporary, ""},
        ForwardCase{"MappedIpv6Literal", "::ffff:192.0.2.10", "Host not found", ""}),
    [](const auto& param) { return std::string(param.param.name); });

// The real window, offscreen, with the real helper.
class HelperWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = std::make_unique<MainWindow>();
        dialog->setLookupHelper(kHelper);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    TempHome home;
    std::unique_ptr<MainWindow> dialog;
};

// The records shown while stepping through them are the ones getent finds.
class AnsweringNameServerWindow : public HelperWindow
{
protected:
    void lookUp(const QString& query) { ASSERT_TRUE(::lookUp(*dialog, query, kPumpTimeoutMs)); }

    QString text(int id) const { return shownText(*dialog, id); }

    // Every record, stepping down from the first one.
    std::vector<LookupRecord> shownRecords()
    {
        std::vector<LookupRecord> shown;
        const int count = text(IDC_RECORD_COUNT).section(' ', -1).toInt();
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(text(IDC_RECORD_INDEX), QStringLiteral("Record: %1").arg(i));
            shown.push_back({text(IDC_IP_TEXT).toStdString(), text(IDC_HOST_TEXT).toStdString()});
            QTest::keyClick(control(*dialog, IDC_IP_TEXT), Qt::Key_Down);
        }
        return shown;
    }
};

TEST_F(AnsweringNameServerWindow, ShowsTheRecordsGetentFinds)
{
    lookUp(QStringLiteral("many.nimbrel.test"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 15"));
    const QString countTip = control(*dialog, IDC_RECORD_COUNT)->toolTip();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^15 of 20 addresses shown in \\d+ ms$"))
                    .match(countTip)
                    .hasMatch())
        << countTip.toStdString();
    expectRecordsMatchGetent(shownRecords(), QStringLiteral("many.nimbrel.test"), IpVersion::Ipv4);

    QTest::mouseClick(control(*dialog, IDC_IPV6), Qt::LeftButton);
    lookUp(QStringLiteral("v6only.nimbrel.test"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 2"));
    expectRecordsMatchGetent(shownRecords(), QStringLiteral("v6only.nimbrel.test"),
                             IpVersion::Ipv6);

    lookUp(QStringLiteral("missing.nimbrel.test"));
    EXPECT_EQ(text(IDC_IP_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_HOST_TEXT), QStringLiteral("Host not found"));
    EXPECT_EQ(text(IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
}

// The helper processes this test program has started that have not been
// reaped yet (a dead but unreaped one still counts).
std::set<pid_t> helpers()
{
    return findLookupHelpers().unreaped;
}

bool reaped(pid_t pid)
{
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// A lookup never finishes against the silent server; stopping it kills its
// helper, which is reaped at once, and a fresh one is made ready.
TEST(SilentNameServer, StopKillsTheHelperAndAFreshOneIsReady)
{
    LookupClient client;
    client.setHelperProgram(kHelper);
    bool finished = false;
    QObject::connect(&client, &LookupClient::finished, [&] { finished = true; });
    ASSERT_TRUE(pumpUntil([] { return helpers().size() == 1; }, kPumpTimeoutMs));
    const pid_t ready = *helpers().begin();

    client.start({IpVersion::Ipv4, "dual.nimbrel.test"});
    pumpUntil([] { return false; }, 500);
    EXPECT_TRUE(client.isRunning());
    EXPECT_FALSE(finished);
    // The ready helper took the lookup: no other was started for it.
    EXPECT_EQ(helpers(), std::set<pid_t>{ready});

    client.abandon();
    EXPECT_FALSE(client.isRunning());
    EXPECT_TRUE(pumpUntil([&] { return reaped(ready); }, kPumpTimeoutMs));
    EXPECT_TRUE(pumpUntil([&] { return helpers().size() == 1; }, kPumpTimeoutMs));
    EXPECT_FALSE(helpers().contains(ready));
    EXPECT_FALSE(finished);
}

// Stopped lookups hold nothing, so nothing can refuse the next one.
TEST(SilentNameServer, AfterTwelveStartStopCyclesTheThirteenthLookupStarts)
{
    LookupClient client;
    client.setHelperProgram(kHelper);
    bool finished = false;
    QObject::connect(&client, &LookupClient::finished, [&] { finished = true; });
    std::size_t most = 0;
    for (int i = 0; i < 12; ++i) {
        client.start({i % 2 == 0 ? IpVersion::Ipv4 : IpVersion::Ipv6, "dual.nimbrel.test"});
        pumpUntil([] { return false; }, 20);
        most = std::max(most, helpers().size());
        client.abandon();
    }
    EXPECT_LE(most, 2u);

    // Refused or failed, it would have finished by now; it is still asking.
    client.start({IpVersion::Ipv4, "dual.nimbrel.test"});
    pumpUntil([] { return false; }, 500);
    EXPECT_TRUE(client.isRunning());
    EXPECT_FALSE(finished);
    EXPECT_EQ(helpers().size(), 1u);
}

// A lookup is running in the window's helper, waiting for the silent server.
class SilentNameServerWindow : public HelperWindow
{
protected:
    void SetUp() override
    {
        HelperWindow::SetUp();
        if (HasFatalFailure())
            return;
        QLineEdit* edit = control<QComboBox>(*dialog, IDC_INPUT)->lineEdit();
        QTest::keyClicks(edit, QStringLiteral("dual.nimbrel.test"));
        // The first key started the helper.
        ASSERT_TRUE(pumpUntil([] { return helpers().size() == 1; }, kPumpTimeoutMs));
        QTest::keyClick(edit, Qt::Key_Return);
        pumpUntil([] { return false; }, 300);
        ASSERT_EQ(shownText(*dialog, IDC_IP_TEXT), QStringLiteral("Please Wait"));
        ASSERT_EQ(helpers().size(), 1u);
        helper = *helpers().begin();
    }

    pid_t helper = 0;
};

TEST_F(SilentNameServerWindow, ClosingLeavesNoHelperBehind)
{
    QTest::keyClick(control<QComboBox>(*dialog, IDC_INPUT)->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    dialog.reset();
    EXPECT_TRUE(helpers().empty());
    EXPECT_TRUE(reaped(helper));
}

TEST_F(SilentNameServerWindow, AHelperKilledMidLookupGivesTheFailureText)
{
    ASSERT_EQ(::kill(helper, SIGSEGV), 0);
    ASSERT_TRUE(
        pumpUntil([&] { return control(*dialog, IDC_LOOKUP)->isEnabled(); }, kPumpTimeoutMs));
    EXPECT_EQ(shownText(*dialog, IDC_IP_TEXT), QStringLiteral("The lookup failed"));
    EXPECT_EQ(shownText(*dialog, IDC_HOST_TEXT), QStringLiteral("The lookup failed"));
    EXPECT_EQ(shownText(*dialog, IDC_RECORD_COUNT), QStringLiteral("Nu. of Records: 0"));
    EXPECT_FALSE(control(*dialog, IDC_STOP)->isEnabled());
    EXPECT_TRUE(pumpUntil([&] { return reaped(helper); }, kPumpTimeoutMs));
}

// Every PTR answer is held back: the reverse lookups of one lookup are all
// waiting for their answers at once, not one after another.
TEST(DelayedNameServer, ReverseLookupsOverlap)
{
    LookupClient client;
    client.setHelperProgram(kHelper);
    std::vector<LookupResult> results;
    QObject::connect(&client, &LookupClient::finished,
                     [&](const LookupResult& result) { results.push_back(result); });
    client.start({IpVersion::Ipv4, "many.nimbrel.test"});
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }, kPumpTimeoutMs));
    expectRecordsMatchGetent(results[0].records, QStringLiteral("many.nimbrel.test"),
                             IpVersion::Ipv4);

    QFile stats(qEnvironmentVariable("NIMBREL_PROXY_STATS"));
    ASSERT_TRUE(stats.open(QIODevice::ReadOnly));
    const QList<QByteArray> words = stats.readAll().simplified().split(' ');
    ASSERT_EQ(words.value(2), "most");
    EXPECT_EQ(words.value(3).toInt(), 15);
}

} // namespace
