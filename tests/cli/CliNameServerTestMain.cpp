#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

// These tests run nimbrel-lookup against the name server that
// nameserver-fixture.sh runs in a namespace of its own; anywhere else they
// would query the machine's own name servers. The fixture runs this program
// once per variant and names it in NIMBREL_NAMESERVER ("answering",
// "silent", ...); each run takes the tests named for it
// (AnsweringNameServer..., SilentNameServer...), possibly none.
int main(int argc, char** argv)
{
    std::string variant = qgetenv("NIMBREL_NAMESERVER").toStdString();
    if (variant.empty()) {
        std::fprintf(stderr, "cli_nameserver_test: NIMBREL_NAMESERVER is not set: run it through "
                             "tests/lookup/nameserver-fixture.sh (ctest -L nameserver).\n");
        return 1;
    }
    variant[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(variant[0])));
    ::testing::GTEST_FLAG(filter) = "*" + variant + "NameServer*";
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
