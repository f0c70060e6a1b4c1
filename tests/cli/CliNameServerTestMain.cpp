#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

// These tests run nimbrel-lookup against the name server that
// nameserver-fixture.sh runs in a namespace of its own; anywhere else they
// would query the machine's own name servers. The fixture runs this program
// once per variant and says which in NIMBREL_NAMESERVER.
int main(int argc, char** argv)
{
    const QByteArray mode = qgetenv("NIMBREL_NAMESERVER");
    if (mode != "answering" && mode != "silent") {
        std::fprintf(stderr, "cli_nameserver_test: NIMBREL_NAMESERVER is not set: run it through "
                             "tests/lookup/nameserver-fixture.sh (ctest -L nameserver).\n");
        return 1;
    }
    ::testing::GTEST_FLAG(filter) =
        mode == "answering" ? "*AnsweringNameServer*" : "*SilentNameServer*";
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
