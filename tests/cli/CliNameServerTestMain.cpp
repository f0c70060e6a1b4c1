// SPDX-License-Identifier: MIT
#include "NameServerVariant.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The real nimbrel-lookup runs in a process of its own; this program needs
// no window.
int main(int argc, char** argv)
{
    if (!selectNameServerTests("cli_nameserver_test"))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
