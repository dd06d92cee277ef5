/*
 * Builds the plug-in's parameter list, in the order hosts show it, from guarded floats and
 * switches, so a NaN sent to any of them leaves its value unchanged. Every parameter shares one
 * version hint; floats step by 0.01 with the given skew, and switches start off. readRawParameter
 * reads a parameter's current value in its own units, which the state restore uses in place of a
 * stored NaN.
 */
#include "processor/GuardedParameters.h"
#include "processor/MorvaneAudioProcessor.h"
#include "processor/ParameterIds.h"

namespace
{
using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

// JUCE hands this to hosts as the version in which each parameter appeared; all parameters here
// carry the same one.
constexpr int versionHint = 1;

// Skew 1 is linear; 0.35 gives more travel to the low end. For high-pass, 20 to 500 Hz, a knob at
// half way reads 20 + 480 × 0.5^(1/0.35) ≈ 20 + 480 × 0.138 ≈ 86.2 Hz, then snapped to 0.01.
void addFloat (Parameters& list, const char* id, const char* name, float minimum, float maximum,
               float skew, float defaultValue, const char* label)
{
    auto attributes = juce::AudioParameterFloatAttributes();

    // An empty label, as Mid Q and Compressor Ratio pass, leaves the default attributes untouched.
    if (*label != 0)
        attributes = attributes.withLabel (label);

    list.push_back (std::make_unique<GuardedFloatParameter> (
        juce::ParameterID { id, versionHint }, name,
        juce::NormalisableRange<float> (minimum, maximum, 0.01f, skew), defaultValue, attributes));
}

// Every switch defaults to off and takes no attributes.
void addSwitch (Parameters& list, const char* id, const char* name)
{
    list.push_back (std::make_unique<GuardedSwitchParameter> (
        juce::ParameterID { id, versionHint }, name, false, juce::AudioParameterBoolAttributes()));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout MorvaneAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;
    Parameters list;

    // The order here is the order in which hosts list the parameters.
    addFloat (list, id::inputTrimDb, "Input Trim", -24.0f, 24.0f, 1.0f, 0.0f, "dB");
    addFloat (list, id::outputTrimDb, "Output Trim", -24.0f, 24.0f, 1.0f, 0.0f, "dB");
    addSwitch (list, id::polarityInvert, "Polarity Invert");
    addSwitch (list, id::bypass, "Bypass");
    addSwitch (list, id::highPassEnabled, "High-Pass Enabled");
    addFloat (list, id::highPassFrequency, "High-Pass Frequency", 20.0f, 500.0f, 0.35f, 80.0f, "Hz");
    addSwitch (list, id::lowPassEnabled, "Low-Pass Enabled");
    addFloat (list, id::lowPassFrequency, "Low-Pass Frequency", 1000.0f, 20000.0f, 0.35f, 18000.0f, "Hz");
    addSwitch (list, id::equalizerEnabled, "Equalizer Enabled");
    addFloat (list, id::lowShelfFrequency, "Low Shelf Frequency", 40.0f, 400.0f, 0.35f, 120.0f, "Hz");
    addFloat (list, id::lowShelfGainDb, "Low Shelf Gain", -18.0f, 18.0f, 1.0f, 0.0f, "dB");
    addFloat (list, id::midFrequency, "Mid Frequency", 150.0f, 7000.0f, 0.35f, 1000.0f, "Hz");
    addFloat (list, id::midGainDb, "Mid Gain", -18.0f, 18.0f, 1.0f, 0.0f, "dB");
    addFloat (list, id::midQ, "Mid Q", 0.2f, 10.0f, 0.35f, 1.0f, "");
    addFloat (list, id::highShelfFrequency, "High Shelf Frequency", 1500.0f, 16000.0f, 0.35f, 8000.0f, "Hz");
    addFloat (list, id::highShelfGainDb, "High Shelf Gain", -18.0f, 18.0f, 1.0f, 0.0f, "dB");
    addSwitch (list, id::compressorEnabled, "Compressor Enabled");
    addFloat (list, id::compressorThresholdDb, "Compressor Threshold", -60.0f, 0.0f, 1.0f, -18.0f, "dB");
    addFloat (list, id::compressorRatio, "Compressor Ratio", 1.0f, 20.0f, 0.35f, 4.0f, "");
    addFloat (list, id::compressorAttackMs, "Compressor Attack", 0.1f, 100.0f, 0.35f, 10.0f, "ms");
    addFloat (list, id::compressorReleaseMs, "Compressor Release", 5.0f, 500.0f, 0.35f, 100.0f, "ms");
    addFloat (list, id::compressorMakeupDb, "Compressor Makeup", 0.0f, 24.0f, 1.0f, 0.0f, "dB");

    // The layout takes ownership of each parameter from the list.
    return { list.begin(), list.end() };
}

// The value is in the parameter's own units, not normalised: Input Trim reads in dB, from -24 to
// 24.
float MorvaneAudioProcessor::readRawParameter (const juce::String& parameterId) const
{
    if (auto* value = parameters.getRawParameterValue (parameterId))
        return value->load();

    // An unknown identifier reads as 0 rather than failing.
    return 0.0f;
}
