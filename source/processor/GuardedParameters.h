#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

// JUCE's float and switch parameters, except that a value which is not a number leaves them
// where they are. A host may send NaN as a normalised value, a user may type "nan" into a
// knob's box, and JUCE passes either on unchecked: a parameter holding it would make the audio
// NaN, and a knob bound to it never settles, because NaN never equals itself.
//
// Everything else is JUCE's own behaviour: for any other value the ranges snap exactly as
// JUCE's NormalisableRange does.

class GuardedFloatParameter final : public juce::AudioParameterFloat
{
public:
    GuardedFloatParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                           juce::NormalisableRange<float> normalisableRange, float defaultValue,
                           const juce::AudioParameterFloatAttributes& attributes);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuardedFloatParameter)
};

class GuardedSwitchParameter final : public juce::AudioParameterBool
{
public:
    GuardedSwitchParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                            bool defaultValue, const juce::AudioParameterBoolAttributes& attributes);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return guardedRange; }

private:
    void valueChanged (bool newValue) override;

    const juce::NormalisableRange<float> guardedRange;
    std::atomic<float> lastValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuardedSwitchParameter)
};
