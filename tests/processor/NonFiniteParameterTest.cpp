#include <limits>

#include <gtest/gtest.h>

#include "support/ExpectedJuceAssertions.h"
#include "support/ProcessorHarness.h"

// A value that is not a number may reach a parameter from a host (VST3's setParamNormalized or a
// parameter change inside process, both of which JUCE passes on through setValueNotifyingHost),
// from a host's text entry, or from automation. It leaves the parameter where it was.

namespace
{
using namespace ProcessorHarness;
using namespace ParameterIds;

struct HeldValue
{
    const char* parameterId;
    float value;
    bool readsNumbersAsText;
};

// A frequency, a gain, the Q, a switch and a compressor setting, each away from its default.
// A switch reads text without a number as off, as JUCE's switches do, so "nan" is no NaN there.
const HeldValue heldValues[] = {
    { highPassFrequency, 250.0f, true },
    { inputTrimDb, -7.5f, true },
    { midQ, 4.0f, true },
    { compressorEnabled, 1.0f, false },
    { compressorRatio, 8.0f, true },
};

constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

juce::RangedAudioParameter& parameterOf (MorvaneAudioProcessor& processor, const juce::String& id)
{
    return *processor.getValueTreeState().getParameter (id);
}

float rawValueOf (MorvaneAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

TEST (NonFiniteParameter, NotANumberLeavesEveryKindOfParameterWhereItWas)
{
    // JUCE's range conversion asserts on NaN before the parameter's own range sees it.
    ExpectedJuceAssertions expected ("juce_NormalisableRange.h");

    const std::function<void (juce::RangedAudioParameter&)> paths[] = {
        [] (auto& parameter) { parameter.setValueNotifyingHost (notANumber); },
        [] (auto& parameter) { static_cast<juce::AudioProcessorParameter&> (parameter).setValue (notANumber); },
        [] (auto& parameter) { parameter.setValueNotifyingHost (parameter.getValueForText ("nan")); },
        [] (auto& parameter) { parameter.setValueNotifyingHost (parameter.getValueForText ("-nan")); },
    };

    for (const auto& held : heldValues)
    {
        for (size_t path = 0; path < (held.readsNumbersAsText ? std::size (paths) : 2); ++path)
        {
            SCOPED_TRACE (testing::Message() << held.parameterId << ", path " << path);
            MorvaneAudioProcessor processor;
            auto& parameter = parameterOf (processor, held.parameterId);
            setParameter (processor, held.parameterId, held.value);
            const auto normalised = parameter.getValue();

            paths[path] (parameter);

            EXPECT_EQ (rawValueOf (processor, held.parameterId), held.value);
            EXPECT_EQ (parameter.getValue(), normalised);

            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            MorvaneAudioProcessor restored;
            restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
            EXPECT_EQ (rawValueOf (restored, held.parameterId), held.value) << "a save holds the value";
        }
    }
}

// Every parameter at NaN at once, with every stage on: the audio stays finite and the chain
// keeps the settings it had.
TEST (NonFiniteParameter, AudioStaysFiniteWhenEveryParameterIsSentNotANumber)
{
    ExpectedJuceAssertions expected ("juce_NormalisableRange.h");

    MorvaneAudioProcessor processor;
    switchEveryStageOn (processor);
    processor.prepareToPlay (48000.0, 256);

    auto reference = makeNoise (2, 256 * 4, 0.5f);
    auto expectedOutput = reference;
    {
        MorvaneAudioProcessor same;
        switchEveryStageOn (same);
        same.prepareToPlay (48000.0, 256);
        processInBlocks (same, expectedOutput, 256);
    }

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (notANumber);

    auto output = reference;
    processInBlocks (processor, output, 256);

    EXPECT_TRUE (allFinite (output));
    EXPECT_EQ (maxAbsDifference (output, expectedOutput), 0.0f);
}

// Infinity is a number beyond the range's end: it goes to that end, as any value beyond it does.
TEST (NonFiniteParameter, InfinityTypedGoesToTheEndOfTheRange)
{
    MorvaneAudioProcessor processor;

    for (const auto& [text, expected] : { std::pair { "inf", 500.0f }, std::pair { "-inf", 20.0f } })
    {
        SCOPED_TRACE (text);
        auto& parameter = parameterOf (processor, highPassFrequency);
        parameter.setValueNotifyingHost (parameter.getValueForText (text));
        EXPECT_EQ (rawValueOf (processor, highPassFrequency), expected);
    }
}
} // namespace
