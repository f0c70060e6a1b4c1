// SPDX-License-Identifier: MIT
#include "app/TerminationRequests.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

class TerminationRequest : public ::testing::TestWithParam<int>
{
};

// The system asking the program to end closes the window as Esc does, so the
// program ends the normal way and its queued saves still land. Without the
// handler the signal would end this test's process.
TEST_P(TerminationRequest, ClosesTheWindowAsEscDoes)
{
    QDialog window;
    closeOnTerminationRequest(window);
    window.show();
    QTimer::singleShot(0, &window, [signal = GetParam()] { std::raise(signal); });
    EXPECT_EQ(window.exec(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationRequest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return row.param == SIGTERM  ? std::string("Term")
                                    : row.param == SIGHUP ? std::string("Hangup")
                                                          : std::string("Interrupt");
                         });

} // namespace
