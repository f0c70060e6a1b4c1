// SPDX-License-Identifier: MIT
#pragma once

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

// Names each row of a TEST_P table by its "name" field.
struct CaseName
{
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& row) const
    {
        return row.param.name;
    }
};
