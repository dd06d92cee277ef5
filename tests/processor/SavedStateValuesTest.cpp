#include <gtest/gtest.h>

#include <cmath>

#include "processor/MorvaneAudioProcessor.h"
#include "support/StateBlocks.h"

using namespace StateBlocks;

namespace
{
struct StoredValueCase
{
    const char* id;
    float current;                  // the parameter's value before the restore
    std::optional<const char*> stored; // the child's "value" text; none: the child has no "value"
    float expected;
};

// Expected values are worked out by hand: rounded to the nearest 0.01 step from the minimum and
// limited to the range for float parameters, on above one half for switches; defaults are
// 80 Hz, 0 dB, off and Q 1. A value that is not a number leaves the current value.
const StoredValueCase storedValueCases[] {
    { "highPassFrequency", 200.0f, "1000", 500.0f },
    { "highPassFrequency", 200.0f, "5", 20.0f },
    { "inputTrimDb", 6.0f, "-30", -24.0f },
    { "inputTrimDb", 6.0f, "1.234", 1.23f },
    { "inputTrimDb", 6.0f, "1.236", 1.24f },
    { "inputTrimDb", 6.0f, "1.235", 1.24f },
    { "inputTrimDb", 6.0f, "  -3.5", -3.5f },
    { "inputTrimDb", 6.0f, "2.5dB", 2.5f },
    { "inputTrimDb", 6.0f, "1e1", 10.0f },
    { "bypass", 0.0f, "0.5", 1.0f },
    { "bypass", 0.0f, "7", 1.0f },
    { "bypass", 1.0f, "0.49", 0.0f },
    { "bypass", 1.0f, "-1", 0.0f },
    { "highPassFrequency", 200.0f, std::nullopt, 80.0f },
    { "inputTrimDb", 6.0f, std::nullopt, 0.0f },
    { "polarityInvert", 1.0f, std::nullopt, 0.0f },
    { "midQ", 5.0f, std::nullopt, 1.0f },
    { "highPassFrequency", 200.0f, "abc", 20.0f },
    { "inputTrimDb", 6.0f, "abc", 0.0f },
    { "inputTrimDb", 6.0f, "", 0.0f },
    { "highPassFrequency", 200.0f, "nan", 200.0f },
    { "inputTrimDb", 6.0f, "NaN", 6.0f },
    { "inputTrimDb", -6.0f, "-nan", -6.0f },
    { "bypass", 1.0f, "nan", 1.0f },
    { "highPassFrequency", 200.0f, "inf", 500.0f },
    { "inputTrimDb", 6.0f, "-inf", -24.0f },
    { "inputTrimDb", 6.0f, "+INF", 24.0f },
    { "midQ", 5.0f, "1e300", 10.0f },
    { "midQ", 5.0f, "-1e300", 0.2f },
    { "bypass", 0.0f, "inf", 1.0f },
    // Exponents beyond the range of a 32-bit int, which must not wrap around.
    { "midQ", 5.0f, "1e2147483648", 10.0f },
    { "midQ", 5.0f, "1e-4294967296", 0.2f },
    { "inputTrimDb", 6.0f, "-7e+0004294967306", -24.0f },
};
} // namespace

TEST (SavedStateValues, StoredValuesAreReadRoundedAndLimited)
{
    for (const auto& row : storedValueCases)
    {
        SCOPED_TRACE (juce::String (row.id) + " stored as " + (row.stored ? "\"" + juce::String (*row.stored) + "\"" : "no value"));

        MorvaneAudioProcessor processor;
        setRawValue (processor, row.id, row.current);
        ASSERT_NEAR (rawValue (processor, row.id), row.current, 1.0e-4f);

        const auto child = row.stored ? param (row.id, *row.stored) : "<PARAM id=\"" + juce::String (row.id) + "\"/>";
        restore (processor, makeBlock (document (child)));

        const auto restored = rawValue (processor, row.id);
        EXPECT_TRUE (std::isfinite (restored));
        EXPECT_NEAR (restored, row.expected, 1.0e-4f);

        // The tree behind the next save agrees with the parameter.
        const auto block = save (processor);
        ASSERT_TRUE (storedValue (block, row.id).has_value());
        EXPECT_EQ (*storedValue (block, row.id), restored);

        MorvaneAudioProcessor copy;
        restore (copy, block);
        EXPECT_EQ (rawValue (copy, row.id), restored);
    }
}
