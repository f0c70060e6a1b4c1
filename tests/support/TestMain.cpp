// SPDX-License-Identifier: MIT
#include <QApplication>

#include <gtest/gtest.h>

// One QApplication for the whole test program: widgets need it, and tests
// that drive dialogs run their event loops on it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nimbrel"));
    return RUN_ALL_TESTS();
}
