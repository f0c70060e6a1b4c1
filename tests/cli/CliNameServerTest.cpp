// SPDX-License-Identifier: MIT
// The real nimbrel-lookup command against the fixture's name server,
// compared with what getent finds there. dnsmasq rotates the order of its
// answers, so records are compared as sets.

#include "ProcessProbe.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The exit code stays -1 for a process that crashed, a value no test here expects, so a crash
// cannot pass for a failed lookup (1) or a name without an answer (2).
struct CommandRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

// Runs nimbrel-lookup with arguments and input on its standard input, in a
// home of its own (home, if given).
CommandRun runCommand(const QStringList& arguments, const QByteArray& input = {},
                      const QString& home = {})
{
    // This folder is deleted when runCommand returns. A test that wants to look at the files left
    // behind has to pass a home of its own.
    QTemporaryDir ownHome;
    const QString dir = home.isEmpty() ? ownHome.path() : home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Setting HOME alone would not be enough: XDG variables inherited from the environment take
    // precedence over the folders derived from it.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name), dir);
    environment.remove(QStringLiteral("APPDATA"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(NIMBREL_LOOKUP_PROGRAM), arguments);
    process.write(input);
    // Closing the channel gives the command its end of file. With "-" as a query it would
    // otherwise keep waiting for more lines.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    CommandRun run;
    run.elapsedMs = timer.elapsed();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Empty parts are skipped so that the final newline adds no line: "a\nb\n" gives two. Blank lines
// in the output therefore go unnoticed here.
QStringList lines(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}

using Records = std::vector<std::pair<QString, QString>>; // address, host

// Fits the output of a single query only. With several queries each block begins with a line
// holding just the query, which has no tab and would be reported here.
Records recordsFromText(const QByteArray& out)
{
    Records records;
    for (const QString& line : lines(out)) {
        const qsizetype tab = line.indexOf(u'\t');
        EXPECT_GE(tab, 0) << "not a record: " << line.toStdString();
        records.emplace_back(line.left(tab), line.mid(tab + 1));
    }
    return records;
}

// Keeps the order of the array. A missing "records" field reads as an empty list, and a missing
// host as an empty string, so neither is reported here.
Records recordsFromJson(const QJsonObject& object)
{
    Records records;
    for (const QJsonValue& value : object.value(QStringLiteral("records")).toArray())
        records.emplace_back(value[QStringLiteral("address")].toString(),
                             value[QStringLiteral("host")].toString());
    return records;
}

// A parse error is reported but does not stop the test; the caller goes on with an empty object,
// whose fields read as empty.
QJsonObject jsonObject(const QString& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return document.object();
}

// What getent finds for name: its exit code for ahostsv4 / ahostsv6, the
// addresses (without IPv4-mapped ones, which the program never asks for)
// and the name of each address (empty when it has none).
struct Expected
{
    int exitCode = -1;
    std::map<QString, QString> hostOf;
};

// One forward lookup gives the addresses, then each distinct address gets a reverse lookup of its
// own. The exit code is that of the forward lookup; a failed reverse lookup only leaves the name
// empty.
Expected expectedFromGetent(const QString& name, int ipv)
{
    const GetentOutput forward =
        runGetent({ipv == 0 ? QStringLiteral("ahostsv4") : QStringLiteral("ahostsv6"), name});
    Expected expected{forward.exitCode, {}};
    for (const QString& line : forward.lines) {
        const QString address = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
        // getent prints an address once for each socket type, so the same one comes up several
        // times. Skipping the known ones also saves repeated reverse lookups.
        if (address.startsWith(QStringLiteral("::ffff:")) || expected.hostOf.contains(address))
            continue;
        const GetentOutput reverse = runGetent({QStringLiteral("hosts"), address});
        // A line of "getent hosts" is the address, a run of spaces, then the name. Skipping empty
        // fields makes the name field 1 however wide the padding is.
        expected.hostOf[address] =
            reverse.exitCode == 0 && !reverse.lines.isEmpty()
                ? reverse.lines.front().section(u' ', 1, 1, QString::SectionSkipEmpty)
                : QString();
    }
    return expected;
}

// The three checks work together: the right count, no address twice, and each address known to
// getent with the same name. Below the limit that makes the sets equal; with 20 expected and most
// 15 it accepts any 15 different ones of the 20. Here most is a plain limit, so 0 would mean no
// records, unlike the command's --max 0.
void expectRecordsMatchAll(const Records& records, const Expected& expected, std::size_t most)
{
    EXPECT_EQ(records.size(), std::min<std::size_t>(expected.hostOf.size(), most));
    std::set<QString> seen;
    for (const auto& [address, host] : records) {
        EXPECT_TRUE(seen.insert(address).second) << "twice: " << address.toStdString();
        const auto it = expected.hostOf.find(address);
        // Has to be an ASSERT, as the next line dereferences the iterator. It leaves only this
        // function; the calling test goes on.
        ASSERT_NE(it, expected.hostOf.end()) << "not getent's: " << address.toStdString();
        EXPECT_EQ(host, it->second) << address.toStdString();
    }
}

void expectRecordsMatch(const Records& records, const Expected& expected)
{
    // 15 is the command's limit when --max is not given.
    expectRecordsMatchAll(records, expected, 15);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// An ipv of 0 runs the command with -4, and 1 with -6.
struct QueryCase
{
    const char* name;
    int ipv;
    QString query;
    QString asciiQuery; // what getent is asked
    int exitCode;
    QString error; // the failure text, when there is one
};

// Only the TEST_P below uses this class. The plain TESTs that carry the same name take no
// parameters and form a suite without the "Queries/" prefix, so a test filter has to allow for
// both.
class AnsweringNameServerCommand : public ::testing::TestWithParam<QueryCase>
{
};

// Asks getent once, then runs the same query twice, as text and as JSON, and holds both to that
// one expectation.
TEST_P(AnsweringNameServerCommand, FindsWhatGetentFinds)
{
    const QueryCase& c = GetParam();
    const Expected expected = expectedFromGetent(c.asciiQuery, c.ipv);
    const QString family = c.ipv == 0 ? QStringLiteral("-4") : QStringLiteral("-6");

    const CommandRun text = runCommand({family, c.query});
    EXPECT_EQ(text.exitCode, c.exitCode) << text.err.toStdString();
    // getent exits with 2 when it does not find the name, and the command has to use the same
    // code.
    EXPECT_EQ(text.exitCode, expected.exitCode);
    expectRecordsMatch(recordsFromText(text.out), expected);
    const auto found = static_cast<qsizetype>(expected.hostOf.size());
    // An error takes precedence over the note about left-out addresses, and a complete answer says
    // nothing. With 20 addresses found the note reads "15 of 20 addresses shown"; with exactly 15
    // there is none.
    const QString told = !c.error.isEmpty() ? c.error
                         : found > 15       ? QStringLiteral("15 of %1 addresses shown").arg(found)
                                            : QString();
    EXPECT_EQ(QString::fromUtf8(text.err),
              told.isEmpty() ? QString()
                             : QStringLiteral("nimbrel-lookup: %1: %2\n").arg(c.query, told));

    const CommandRun json = runCommand({family, QStringLiteral("--json"), c.query});
    EXPECT_EQ(json.exitCode, c.exitCode) << json.err.toStdString();
    // With --json a failure is told inside the object, so standard error stays empty even for the
    // cases that exit with 2.
    EXPECT_TRUE(json.err.isEmpty()) << json.err.toStdString();
    const QStringList jsonLines = lines(json.out);
    // Guards the front() below, which must not be called on an empty list.
    ASSERT_EQ(jsonLines.size(), 1) << json.out.toStdString();
    const QJsonObject object = jsonObject(jsonLines.front());
    EXPECT_EQ(object.value(QStringLiteral("query")).toString(), c.query);
    EXPECT_EQ(object.value(QStringLiteral("mode")).toString(),
              c.ipv == 0 ? QStringLiteral("IPv4") : QStringLiteral("IPv6"));
    // An absent "error" reads as an empty string, so this one line covers both successes and
    // failures.
    EXPECT_EQ(object.value(QStringLiteral("error")).toString(), c.error);
    // The duration differs from run to run, so only its type is checked.
    EXPECT_TRUE(object.value(QStringLiteral("ms")).isDouble());
    const Records records = recordsFromJson(object);
    expectRecordsMatch(records, expected);
    // "found" only where addresses were left out, and then all of them.
    EXPECT_EQ(object.value(QStringLiteral("found")).toInt(static_cast<int>(records.size())),
              static_cast<int>(expected.hostOf.size()));
}

// The cases that exit with 2 come in two kinds: a name that exists without an address of the
// wanted family gives "No data record", an unknown name "Host not found".
INSTANTIATE_TEST_SUITE_P(
    Queries, AnsweringNameServerCommand,
    ::testing::Values(
        QueryCase{"TwentyAddressesCappedAt15", 0, "many.nimbrel.test", "many.nimbrel.test", 0, {}},
        QueryCase{"Ipv6CappedAt15", 1, "many6.nimbrel.test", "many6.nimbrel.test", 0, {}},
        QueryCase{"Ipv6Only", 1, "v6only.nimbrel.test", "v6only.nimbrel.test", 0, {}},
        QueryCase{"Ipv6OnlyAskedForIpv4", 0, "v6only.nimbrel.test", "v6only.nimbrel.test", 2,
                  "No data record"},
        QueryCase{"NoReverseName", 0, "norev.nimbrel.test", "norev.nimbrel.test", 0, {}},
        QueryCase{"NoReverseNameIpv6", 1, "norev.nimbrel.test", "norev.nimbrel.test", 0, {}},
        QueryCase{"LongReverseNameIpv6", 1, "long6.nimbrel.test", "long6.nimbrel.test", 0, {}},
        QueryCase{"AliasToANameWithoutAddress", 0, "alias0.nimbrel.test", "alias0.nimbrel.test", 2,
                  "No data record"},
        QueryCase{"HexNumber", 0, "0x7f000001", "0x7f000001", 0, {}},
        QueryCase{"MappedIpv6Literal", 0, "::ffff:192.0.2.10", "::ffff:192.0.2.10", 0, {}},
        QueryCase{"NotFound", 0, "missing.nimbrel.test", "missing.nimbrel.test", 2,
                  "Host not found"},
        QueryCase{
            "InternationalizedName", 0, "bücher.nimbrel.test", "xn--bcher-kva.nimbrel.test", 0, {}},
        QueryCase{"Ipv4Literal", 0, "192.0.2.12", "192.0.2.12", 0, {}},
        QueryCase{"Ipv6Literal", 1, "2001:db8::40", "2001:db8::40", 0, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// Keeps the order of the output, which the set comparison in expectRecordsMatchAll ignores.
QStringList addressesOf(const QByteArray& out)
{
    QStringList addresses;
    for (const auto& [address, host] : recordsFromText(out))
        addresses << address;
    return addresses;
}

// getent ahostsv4's addresses for name, in its order.
QStringList getentOrder(const QString& name)
{
    QStringList addresses;
    // Of the lines getent prints for an address only the STREAM one is kept, so each address is
    // listed once and the order survives.
    for (const QString& line : runGetent({QStringLiteral("ahostsv4"), name}).lines)
        if (line.contains(QStringLiteral(" STREAM")))
            addresses << line.section(u' ', 0, 0, QString::SectionSkipEmpty);
    return addresses;
}

// The machine's own order for a name with 20 addresses: the loopback one and
// the one on the namespace's link first (RFC 6724), then the 18 others,
// which sort alike and so keep dnsmasq's order, which it rotates by one
// place per answer. So the two lists share their first two addresses and
// the rest of ours is a run of getent's 18 in the same cyclic order.
TEST(AnsweringNameServerCommand, TakesTheMachinesOrder)
{
    // The first run meets the default limit and shows 15 addresses, the second lifts it and shows
    // all 20. Further down, arguments.size() == 1 tells which run it is.
    for (const QStringList& arguments : {QStringList{QStringLiteral("sorted.nimbrel.test")},
                                         QStringList{QStringLiteral("--max"), QStringLiteral("0"),
                                                     QStringLiteral("sorted.nimbrel.test")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CommandRun run = runCommand(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList ours = addressesOf(run.out);
        const QStringList theirs = getentOrder(QStringLiteral("sorted.nimbrel.test"));
        ASSERT_EQ(theirs.size(), 20);
        ASSERT_EQ(ours.size(), arguments.size() == 1 ? 15 : 20);
        EXPECT_EQ(ours.mid(0, 2),
                  (QStringList{QStringLiteral("127.0.0.5"), QStringLiteral("192.0.2.77")}));
        EXPECT_EQ(theirs.mid(0, 2), ours.mid(0, 2));
        const QStringList rest = theirs.mid(2);
        // The answers rotate between our lookup and getent's, so our third address may sit
        // anywhere among getent's 18; its place there is the offset for the comparison.
        const qsizetype start = rest.indexOf(ours.value(2));
        ASSERT_GE(start, 0) << ours.join(u' ').toStdString();
        // The index wraps around: with start 17, i = 2 compares with rest[17] and i = 3 with
        // rest[(17 + 3 - 2) % 18], which is rest[0].
        for (qsizetype i = 2; i < ours.size(); ++i)
            EXPECT_EQ(ours[i], rest[(start + i - 2) % rest.size()]) << i;
        EXPECT_EQ(QString::fromUtf8(run.err),
                  arguments.size() == 1
                      ? QStringLiteral("nimbrel-lookup: sorted.nimbrel.test: 15 of "
                                       "20 addresses shown\n")
                      : QString());
    }
}

// --max keeps that many addresses (0: all); JSON tells of the rest.
TEST(AnsweringNameServerCommand, MaxKeepsThatManyAddresses)
{
    // 18 lies between the default of 15 and the 20 addresses there are, so neither ignoring --max
    // nor dropping the limit would pass.
    const CommandRun run = runCommand({QStringLiteral("--json"), QStringLiteral("--max"),
                                       QStringLiteral("18"), QStringLiteral("many.nimbrel.test")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject object = jsonObject(QString::fromUtf8(run.out));
    expectRecordsMatchAll(recordsFromJson(object),
                          expectedFromGetent(QStringLiteral("many.nimbrel.test"), 0), 18);
    // Counts what the lookup found, not the 18 records printed.
    EXPECT_EQ(object.value(QStringLiteral("found")).toInt(), 20);
}

// Several queries: each block starts with its query, in the order given,
// failures on standard error; nothing is written under the user's home (the
// history belongs to the window).
TEST(AnsweringNameServerCommand, SeveralQueriesInOrderAndNoFilesWritten)
{
    // Created here so that it outlives the run and can be searched afterwards.
    QTemporaryDir home;
    const CommandRun run =
        runCommand({QStringLiteral("dual.nimbrel.test"), QStringLiteral("missing.nimbrel.test"),
                    QStringLiteral("192.0.2.12")},
                   {}, home.path());
    // One failed query sets the exit code of the whole run, even though the query after it
    // succeeds.
    EXPECT_EQ(run.exitCode, 2);
    // The failed query still gets its heading, with no records below it. Exact bytes can be
    // compared because each name here has a single address, so rotation changes nothing.
    EXPECT_EQ(run.out, QByteArray("dual.nimbrel.test\n"
                                  "192.0.2.40\tdual.nimbrel.test\n"
                                  "missing.nimbrel.test\n"
                                  "192.0.2.12\n"
                                  "192.0.2.12\thost12.nimbrel.test\n"));
    EXPECT_EQ(run.err, QByteArray("nimbrel-lookup: missing.nimbrel.test: Host not found\n"));
    // Hidden entries and folders count too: even an empty folder created under the home fails the
    // test.
    QDirIterator files(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

// A few hundred queries from standard input, with comments, blank lines and
// names that fail quickly mixed in: every query answered once, in input
// order, though eight run at once.
TEST(AnsweringNameServerCommand, StandardInputInInputOrder)
{
    QByteArray input = "# generated names\n\n";
    QStringList queries;
    // Each 25th name is a missing one, which makes 12 failures among the 300 queries.
    for (int i = 1; i <= 300; ++i) {
        const QString query = i % 25 == 0 ? QStringLiteral("missing%1.nimbrel.test").arg(i)
                                          : QStringLiteral("bulk%1.nimbrel.test").arg(i);
        queries << query;
        // Each seventh line is indented and ends in a space and "\r\n", while queries holds the
        // bare name. The command has to trim the line for the two to agree; at 175 this meets a
        // missing name.
        input += (i % 7 == 0 ? "  " + query.toUtf8() + " \r\n" : query.toUtf8() + "\n");
        // None of these lines enters queries, so answering a blank line, a line of spaces or a
        // comment would make the count below wrong.
        if (i % 50 == 0)
            input += "\n   \n# a comment\n";
    }
    const CommandRun run = runCommand({QStringLiteral("--jobs"), QStringLiteral("8"),
                                       QStringLiteral("--json"), QStringLiteral("-")},
                                      input);
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    const QStringList out = lines(run.out);
    // The loop uses one index for both lists, so their sizes must agree before it starts.
    ASSERT_EQ(out.size(), queries.size());
    for (int i = 0; i < out.size(); ++i) {
        const QJsonObject object = jsonObject(out[i]);
        const QString& query = queries[i];
        // Stops at the first query out of place, since all later ones would then be compared with
        // the wrong name.
        ASSERT_EQ(object.value(QStringLiteral("query")).toString(), query) << "line " << i;
        const Records records = recordsFromJson(object);
        if (query.startsWith(QStringLiteral("missing"))) {
            EXPECT_TRUE(records.empty()) << query.toStdString();
            EXPECT_EQ(object.value(QStringLiteral("error")).toString(),
                      QStringLiteral("Host not found"));
            continue;
        }
        // The names count from 1, the lines from 0. For bulk299, n / 256 is 1 and n % 256 is 43,
        // so the address is 198.18.1.43.
        const int n = i + 1;
        ASSERT_EQ(records.size(), 1u) << query.toStdString();
        EXPECT_EQ(records[0].first, QStringLiteral("198.18.%1.%2").arg(n / 256).arg(n % 256));
        EXPECT_EQ(records[0].second, query);
    }
}

// Processes in this network namespace (the fixture's own) whose command
// name is the lookup helper's, zombies included.
QStringList helpersInThisNamespace()
{
    const QString ownNamespace = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/net"));
    QStringList helpers;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString dir = processes.next();
        QFile comm(dir + QStringLiteral("/comm"));
        // Entries of /proc that are not processes have no comm file, and a process may end between
        // being listed and being opened; both are passed over.
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        // Linux cuts a command name to 15 characters, exactly the length of "nimbrel-resolve". A
        // longer program name therefore shows up as this, and startsWith also allows for the
        // newline at the end.
        if (comm.readAll().startsWith("nimbrel-resolve") &&
            QFile::symLinkTarget(dir + QStringLiteral("/ns/net")) == ownNamespace)
            helpers << dir;
    }
    return helpers;
}

// Two lanes, three queries, nobody answers: the first two give up after the
// timeout, the third then runs on a lane whose helper was replaced and gives
// up a timeout later. Nothing of ours is left running afterwards.
TEST(SilentNameServerCommand, TimeoutFailsTheQueryAndLeavesNoHelper)
{
    const CommandRun run = runCommand(
        {QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("--jobs"),
         QStringLiteral("2"), QStringLiteral("--json"), QStringLiteral("dual.nimbrel.test"),
         QStringLiteral("192.0.2.12"), QStringLiteral("many.nimbrel.test")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // The first two queries share one second and the third needs another, hence at least 2000 ms;
    // three lookups at once would end after about 1000. The upper bound leaves 1500 ms for
    // starting the processes and replacing a helper.
    EXPECT_GE(run.elapsedMs, 2000);
    EXPECT_LE(run.elapsedMs, 2000 + 1500);
    const QStringList out = lines(run.out);
    ASSERT_EQ(out.size(), 3) << run.out.toStdString();
    const QStringList queries{QStringLiteral("dual.nimbrel.test"), QStringLiteral("192.0.2.12"),
                              QStringLiteral("many.nimbrel.test")};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject object = jsonObject(out[i]);
        EXPECT_EQ(object.value(QStringLiteral("query")).toString(), queries[i]);
        EXPECT_EQ(object.value(QStringLiteral("error")).toString(),
                  QStringLiteral("The lookup did not finish within 1 s"));
        EXPECT_TRUE(object.value(QStringLiteral("records")).toArray().isEmpty());
    }

    QStringList helpers = helpersInThisNamespace();
    // A helper that is just ending may still be listed, so the list is read again up to ten times,
    // 100 ms apart, before any entry counts as left behind.
    for (int i = 0; i < 10 && !helpers.isEmpty(); ++i) {
        QThread::msleep(100);
        helpers = helpersInThisNamespace();
    }
    EXPECT_TRUE(helpers.isEmpty()) << helpers.join(u' ').toStdString();
}

// Unlike QueryCase, family holds the option itself, "-4" or "-6", and is passed on unchanged.
struct FailingCase
{
    const char* name;
    QString family;
    QString query;
    QString detail;
};

class FailingNameServerCommand : public ::testing::TestWithParam<FailingCase>
{
};

// The resolver reports each of these as the same temporary failure; the
// command tells which it was.
TEST_P(FailingNameServerCommand, TellsWhichFailureItWas)
{
    const FailingCase& c = GetParam();
    const QString text = QStringLiteral("A temporary failure in name resolution occurred.");
    const CommandRun run = runCommand({c.family, c.query});
    // A temporary failure exits with 1, apart from the 2 for a name the server says has no answer,
    // so a script can tell when trying again makes sense.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.err),
              QStringLiteral("nimbrel-lookup: %1: %2 (%3)\n").arg(c.query, text, c.detail));

    // The text output puts the detail in brackets after the message; JSON keeps the two in
    // separate fields, so "error" is the same for all of these cases.
    const CommandRun json = runCommand({c.family, QStringLiteral("--json"), c.query});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonObject object = jsonObject(QString::fromUtf8(json.out));
    EXPECT_EQ(object.value(QStringLiteral("error")).toString(), text);
    EXPECT_EQ(object.value(QStringLiteral("detail")).toString(), c.detail);
}

// The texts must match the command's output to the letter. The "1 s" of the last case does not
// come from --timeout, which this test never passes.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailingNameServerCommand,
    ::testing::Values(FailingCase{"ServerFailed", "-4", "servfail.nimbrel.test",
                                  "SERVFAIL: the name server failed"},
                      FailingCase{"ServerFailedIpv6", "-6", "servfail.nimbrel.test",
                                  "SERVFAIL: the name server failed"},
                      FailingCase{"Refused", "-4", "refused.nimbrel.test",
                                  "REFUSED: the name server refused the query"},
                      FailingCase{"NoAnswer", "-4", "silent.nimbrel.test",
                                  "no name server answered within 1 s"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
