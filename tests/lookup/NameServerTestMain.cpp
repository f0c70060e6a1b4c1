// SPDX-License-Identifier: MIT
#include "NameServerVariant.h"

#include <QApplication>

#include <gtest/gtest.h>

// Some of these tests drive the real window, so the program has a
// QApplication, offscreen unless told otherwise.
int main(int argc, char** argv)
{
    if (!selectNameServerTests("lookup_nameserver_test"))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nimbrel"));
    return RUN_ALL_TESTS();
}
