#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

// The name-server tests only mean something inside the namespace that
// nameserver-fixture.sh makes; run anywhere else they would query the
// machine's own name servers. The fixture runs this program once per name
// server variant and says which in NIMBREL_NAMESERVER; each run takes the
// tests written for that variant.
int main(int argc, char** argv)
{
    const QByteArray mode = qgetenv("NIMBREL_NAMESERVER");
    const std::map<QByteArray, const char*> filters = {
        {"answering", "*AnsweringNameServer*"},
        {"silent", "*SilentNameServer*"},
        {"delayed", "*DelayedNameServer*"},
    };
    if (!filters.contains(mode)) {
        std::fprintf(stderr,
                     "lookup_nameserver_test: NIMBREL_NAMESERVER is not set: run this program "
                     "through tests/lookup/nameserver-fixture.sh (ctest -L nameserver), which "
                     "gives it a name server of its own.\n");
        return 1;
    }
    ::testing::GTEST_FLAG(filter) = filters.at(mode);
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nimbrel"));
    return RUN_ALL_TESTS();
}
