#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "ExpectedParameters.h"

// Checks the 22 values read from a saved state: all defaults, or all the changed values.
inline void expectStoredParameterValues (const std::map<std::string, double>& actual, bool changed)
{
    ASSERT_EQ (actual.size(), std::size (expectedParameters));

    for (const auto& parameter : expectedParameters)
    {
        SCOPED_TRACE (parameter.id);
        ASSERT_EQ (actual.count (parameter.id), 1u);

        const auto expected = changed ? changedValueOf (parameter) : parameter.defaultValue;
        EXPECT_NEAR (actual.at (parameter.id), expected, storedValueTolerance (expected));
    }
}
