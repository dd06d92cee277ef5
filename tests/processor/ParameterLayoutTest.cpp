/*
 * Checks the processor's parameters against a hand-written table: count, order, identifiers,
 * names, labels, types, ranges, skews and defaults. It also checks that the tree has no groups,
 * that each processor owns its parameter objects and that lookups with wrong identifiers find
 * nothing. A last test covers how ParameterRules reads raw values as switch states and linear
 * gains. Each test builds its own processor and looks parameters up by identifier through its
 * value-tree state, reading raw values through readRaw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "processor/MorvaneAudioProcessor.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterRules.h"

namespace
{
// One row of the expected layout. The default is checked for every row; minimum, maximum and skew
// are checked only for non-switches.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    // Chooses the check: AudioParameterBool when true, AudioParameterFloat otherwise.
    bool isSwitch;
    float minimum;
    float maximum;
    // JUCE NormalisableRange skew: 1.0 is linear, while 0.35 gives the low end of the range more
    // of the 0-to-1 travel.
    float skew;
    float defaultValue;
    // Compared with getLabel; empty for switches and for unitless knobs such as Mid Q and
    // Compressor Ratio.
    const char* label;
};

// Written out on its own rather than taken from the layout code: this is the order, naming and
// ranges that hosts, saved states and the editor depend on.
const ExpectedParameter expectedParameters[] = {
    { "inputTrimDb",           "Input Trim",           false, -24.0f,    24.0f,    1.0f,  0.0f,     "dB" },
    { "outputTrimDb",          "Output Trim",          false, -24.0f,    24.0f,    1.0f,  0.0f,     "dB" },
    { "polarityInvert",        "Polarity Invert",      true,  0.0f,      1.0f,     1.0f,  0.0f,     "" },
    { "bypass",                "Bypass",               true,  0.0f,      1.0f,     1.0f,  0.0f,     "" },
    { "highPassEnabled",       "High-Pass Enabled",    true,  0.0f,      1.0f,     1.0f,  0.0f,     "" },
    { "highPassFrequency",     "High-Pass Frequency",  false, 20.0f,     500.0f,   0.35f, 80.0f,    "Hz" },
    { "lowPassEnabled",        "Low-Pass Enabled",     true,  0.0f,      1.0f,     1.0f,  0.0f,     "" },
    { "lowPassFrequency",      "Low-Pass Frequency",   false, 1000.0f,   20000.0f, 0.35f, 18000.0f, "Hz" },
    { "equalizerEnabled",      "Equalizer Enabled",    true,  0.0f,      1.0f,     1.0f,  0.0f,     "" },
    { "lowShelfFrequency",     "Low Shelf Frequency",  false, 40.0f,     400.0f,   0.35f, 120.0f,   "Hz" },
    { "lowShelfGainDb",        "Low Shelf Gain",       false, -18.0f,    18.0f,    1.0f,  0.0f,     "dB" },
    { "midFrequency",          "Mid Frequency",        false, 150.0f,    7000.0f,  0.35f, 1000.0f,  "Hz" },
    { "midGainDb",             "Mid Gain",             false, -18.0f,    18.0f,    1.0f,  0.0f,     "dB" },
    { "midQ",                  "Mid Q",                false, 0.2f,      10.0f,    0.35f, 1.0f,     "" },
    { "highShelfFrequency",    "High Shelf Frequency", false, 1500.0f,   16000.0f, 0.35f, 8000.0f,  "Hz" },
    { "highShelfGainDb",       "High Shelf Gain",      false, -18.0f,    18.0f,    1.0f,  0.0f,     "dB" },
    { "compressorEnabled",     "Compressor Enabled",   true,  0.0f,      1.0f,     1.0f,  0.0f,     "" },
    { "compressorThresholdDb", "Compressor Threshold", false, -60.0f,    0.0f,     1.0f,  -18.0f,   "dB" },
    { "compressorRatio",       "Compressor Ratio",     false, 1.0f,      20.0f,    0.35f, 4.0f,     "" },
    { "compressorAttackMs",    "Compressor Attack",    false, 0.1f,      100.0f,   0.35f, 10.0f,    "ms" },
    { "compressorReleaseMs",   "Compressor Release",   false, 5.0f,      500.0f,   0.35f, 100.0f,   "ms" },
    { "compressorMakeupDb",    "Compressor Makeup",    false, 0.0f,      24.0f,    1.0f,  0.0f,     "dB" },
};

// Gives NaN for an unknown identifier, so a missing parameter fails the float comparisons instead
// of dereferencing a null pointer.
float readRaw (MorvaneAudioProcessor& processor, const juce::String& id)
{
    auto* value = processor.getValueTreeState().getRawParameterValue (id);
    return value != nullptr ? value->load() : std::numeric_limits<float>::quiet_NaN();
}
} // namespace

TEST (ParameterLayout, PresentsTheParametersInTableOrder)
{
    MorvaneAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    // ASSERT stops the test on a count mismatch, so the loop never indexes past the table's 22
    // rows.
    ASSERT_EQ (parameters.size(), (int) std::size (expectedParameters));

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& expected = expectedParameters[index];
        SCOPED_TRACE (juce::String (index) + " " + expected.id);

        // Stops the test for any parameter not derived from RangedAudioParameter.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);

        // Index, identifier and table position must agree for each parameter.
        EXPECT_EQ (parameter->getParameterIndex(), index);
        EXPECT_EQ (parameter->getParameterID(), juce::String (expected.id));
        // A 100-character limit returns the full name without truncation.
        EXPECT_EQ (parameter->getName (100), juce::String (expected.name));
        EXPECT_EQ (parameter->getLabel(), juce::String (expected.label));
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());

        // The value-tree state finds the same object under the identifier. Its raw value starts
        // from the default taken through the skewed 0-to-1 range, so it may be off by rounding.
        EXPECT_EQ (processor.getValueTreeState().getParameter (expected.id), parameter);
        // EXPECT_FLOAT_EQ allows four ulps, enough for a default such as 18000 Hz read back
        // through a 0.35-skewed range.
        EXPECT_FLOAT_EQ (readRaw (processor, expected.id), expected.defaultValue);

        // Switches need only their type, a 0 default and an off state; the range checks below are
        // for float parameters.
        if (expected.isSwitch)
        {
            auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter);
            ASSERT_NE (toggle, nullptr) << "expected a switch";
            EXPECT_EQ (parameter->getDefaultValue(), 0.0f);
            EXPECT_FALSE (toggle->get());
            continue;
        }

        auto* knob = dynamic_cast<juce::AudioParameterFloat*> (parameter);
        ASSERT_NE (knob, nullptr) << "expected a float parameter";

        const auto& range = knob->range;
        EXPECT_EQ (range.start, expected.minimum);
        EXPECT_EQ (range.end, expected.maximum);
        // Every float parameter moves in steps of 0.01.
        EXPECT_EQ (range.interval, 0.01f);
        EXPECT_EQ (range.skew, expected.skew);
        // The skew runs from the start of the range and is not mirrored about its middle.
        EXPECT_FALSE (range.symmetricSkew);

        // The default is stored normalised; taken back through the skewed range it must give the
        // table's value within float rounding.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        // get() must equal the table's default exactly.
        EXPECT_EQ (knob->get(), expected.defaultValue);
    }
}

TEST (ParameterLayout, IsOneFlatListWithoutGroups)
{
    MorvaneAudioProcessor processor;
    const auto& tree = processor.getParameterTree();

    // Recursive search, so there is no group at any depth.
    EXPECT_TRUE (tree.getSubgroups (true).isEmpty());
    // The non-recursive count equals the table's 22 rows, so every parameter sits directly at the
    // top level.
    EXPECT_EQ (tree.getParameters (false).size(), 22);
}

TEST (ParameterLayout, EveryProcessorGetsItsOwnParameterObjects)
{
    MorvaneAudioProcessor first;
    MorvaneAudioProcessor second;

    // Compares pointers by index; a shared object would make a change on one processor show on the
    // other.
    for (int index = 0; index < first.getParameters().size(); ++index)
        EXPECT_NE (first.getParameters()[index], second.getParameters()[index]) << "index " << index;
}

TEST (ParameterLayout, UnmatchedIdentifiersFindNoValue)
{
    MorvaneAudioProcessor processor;
    auto& state = processor.getValueTreeState();

    // Letter case counts, names are not identifiers, and the host's bypass is not ours.
    for (auto* id : { "Bypass", "Mid Q", "", "byps", "inputTrimDb " })
    {
        // Quoting makes the empty string and the trailing space in the last identifier visible in
        // the trace.
        SCOPED_TRACE (juce::String ("\"") + id + "\"");
        // Both lookups must give null for each of these strings, the empty one included.
        EXPECT_EQ (state.getRawParameterValue (id), nullptr);
        EXPECT_EQ (state.getParameter (id), nullptr);
    }
}

TEST (ParameterLayout, NewProcessorReadsTheDefaults)
{
    MorvaneAudioProcessor processor;

    for (auto* id : { ParameterIds::polarityInvert, ParameterIds::bypass, ParameterIds::highPassEnabled,
                      ParameterIds::lowPassEnabled, ParameterIds::equalizerEnabled, ParameterIds::compressorEnabled })
    {
        SCOPED_TRACE (id);
        // Each switch's raw default reads as off.
        EXPECT_FALSE (ParameterRules::isSwitchOn (readRaw (processor, id)));
    }

    for (auto* id : { ParameterIds::inputTrimDb, ParameterIds::outputTrimDb, ParameterIds::lowShelfGainDb,
                      ParameterIds::midGainDb, ParameterIds::highShelfGainDb, ParameterIds::compressorMakeupDb })
    {
        SCOPED_TRACE (id);
        // 0 dB is exact both as the raw value and as unity gain.
        EXPECT_EQ (readRaw (processor, id), 0.0f);
        EXPECT_EQ (ParameterRules::decibelsToGain (readRaw (processor, id)), 1.0f);
    }

    struct RawDefault
    {
        const char* id;
        float value;
    };

    // Non-switch, non-gain parameters with their raw defaults, the same values as the table's
    // defaultValue column.
    const RawDefault rawDefaults[] = {
        { ParameterIds::highPassFrequency, 80.0f },
        { ParameterIds::lowPassFrequency, 18000.0f },
        { ParameterIds::lowShelfFrequency, 120.0f },
        { ParameterIds::midFrequency, 1000.0f },
        { ParameterIds::midQ, 1.0f },
        { ParameterIds::highShelfFrequency, 8000.0f },
        { ParameterIds::compressorThresholdDb, -18.0f },
        { ParameterIds::compressorRatio, 4.0f },
        { ParameterIds::compressorAttackMs, 10.0f },
        { ParameterIds::compressorReleaseMs, 100.0f },
    };

    // Skewed ranges can leave the raw default a rounding step away from the written value.
    for (const auto& row : rawDefaults)
    {
        SCOPED_TRACE (row.id);
        EXPECT_FLOAT_EQ (readRaw (processor, row.id), row.value);
    }
}

TEST (ParameterLayout, SwitchAndDecibelRulesInterpretRawValues)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    struct Case
    {
        // A raw value as the value-tree state could hold it, including values outside every range
        // and non-finite ones.
        float raw;
        bool switchOn;
        float gain; // 10^(raw / 20), or 0 at and below the -100 dB floor
    };

    // The switch turns on between 0.5 (off) and 0.50001 (on). -100 dB and anything below it,
    // -infinity and NaN all give a gain of 0, while -99.99 dB still gives about 1.0e-5.
    const Case cases[] = {
        { 0.0f, false, 1.0f },
        { 0.5f, false, 1.05925373f },
        { 0.50001f, true, 1.05925494f },
        { 1.0f, true, 1.12201845f },
        { 24.0f, true, 15.8489319f },
        { -24.0f, false, 0.0630957344f },
        { -18.0f, false, 0.125892541f },
        { -99.99f, false, 1.00115196e-5f },
        { -100.0f, false, 0.0f },
        { -100.01f, false, 0.0f },
        { -1000.0f, false, 0.0f },
        { -infinity, false, 0.0f },
        { nan, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "raw value " << c.raw);
        // Negative values, -infinity and NaN all read as off.
        EXPECT_EQ (ParameterRules::isSwitchOn (c.raw), c.switchOn);

        const auto gain = ParameterRules::decibelsToGain (c.raw);

        // A relative tolerance: for 24 dB, 15.849 times 1e-5 allows about 1.6e-4.
        if (c.gain == 0.0f || c.gain == 1.0f)
            EXPECT_EQ (gain, c.gain); // the floor and unity are exact
        else
            EXPECT_NEAR (gain, c.gain, c.gain * 1.0e-5f);
    }
}
