// SPDX-License-Identifier: MIT
#include "NameServerVariant.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

// Turns the variant named in the environment into a Google Test filter pattern, which
// RUN_ALL_TESTS later applies to the program's tests.
bool selectNameServerTests(const char* program)
{
    const std::map<QByteArray, const char*> filters = {
        {"answering", "*AnsweringNameServer*"},
        {"silent", "*SilentNameServer*"},
        {"delayed", "*DelayedNameServer*"},
        {"failing", "*FailingNameServer*"},
    };
    // qgetenv gives an empty array for an unset variable, so unset and unknown names alike miss
    // the map and end in the message below.
    const auto filter = filters.find(qgetenv("NIMBREL_NAMESERVER"));
    if (filter == filters.end()) {
        std::fprintf(stderr,
                     "%s: NIMBREL_NAMESERVER is not set: run this program through "
                     "tests/lookup/nameserver-fixture.sh (ctest -L nameserver), which gives it "
                     "a name server of its own.\n",
                     program);
        return false;
    }
    ::testing::GTEST_FLAG(filter) = filter->second;
    return true;
}
