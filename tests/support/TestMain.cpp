// SPDX-License-Identifier: MIT
// The one main of the test programs. Built with NIMBREL_TEST_WIDGETS for
// those that drive widgets (a QApplication, offscreen unless told
// otherwise), else on a QCoreApplication; with NIMBREL_NAMESERVER_TESTS for
// those that run inside the name-server fixture, which picks their tests.
#ifdef NIMBREL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#ifdef NIMBREL_NAMESERVER_TESTS
#include "NameServerVariant.h"
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifdef NIMBREL_NAMESERVER_TESTS
    if (!selectNameServerTests(argv[0]))
        return 1;
#endif
    ::testing::InitGoogleTest(&argc, argv);
#ifdef NIMBREL_TEST_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("nimbrel"));
    return RUN_ALL_TESTS();
}
