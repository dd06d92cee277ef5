#pragma once

#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "processor/ParameterIds.h"

// Drives a processor the way a host does: parameters are changed through their normalised
// value, audio goes through processBlock in blocks, and everything is judged from the audio
// that comes out and the public level values.
namespace ProcessorHarness
{
// Sets a parameter to a value in its own unit and returns the raw value it now holds (the
// range snaps it to its grid).
inline float setParameter (MorvaneAudioProcessor& processor, const juce::String& parameterId, float value)
{
    auto& state = processor.getValueTreeState();
    auto* parameter = state.getParameter (parameterId);

    if (parameter == nullptr)
    {
        ADD_FAILURE() << "no parameter " << parameterId;
        return 0.0f;
    }

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return state.getRawParameterValue (parameterId)->load();
}

inline void setSwitch (MorvaneAudioProcessor& processor, const juce::String& parameterId, bool on)
{
    setParameter (processor, parameterId, on ? 1.0f : 0.0f);
}

// Every stage on with settings that audibly change a signal; used where a test needs the
// whole chain busy.
inline void switchEveryStageOn (MorvaneAudioProcessor& processor)
{
    setSwitch (processor, ParameterIds::highPassEnabled, true);
    setParameter (processor, ParameterIds::highPassFrequency, 200.0f);
    setSwitch (processor, ParameterIds::lowPassEnabled, true);
    setParameter (processor, ParameterIds::lowPassFrequency, 6000.0f);
    setSwitch (processor, ParameterIds::equalizerEnabled, true);
    setParameter (processor, ParameterIds::lowShelfGainDb, 9.0f);
    setParameter (processor, ParameterIds::midGainDb, -12.0f);
    setParameter (processor, ParameterIds::highShelfGainDb, 6.0f);
    setSwitch (processor, ParameterIds::compressorEnabled, true);
    setParameter (processor, ParameterIds::compressorThresholdDb, -30.0f);
    setParameter (processor, ParameterIds::compressorRatio, 8.0f);
    setParameter (processor, ParameterIds::compressorMakeupDb, 6.0f);
}

// Switches the processor to mono in and mono out, as a host would before preparing it.
inline bool useMonoLayout (MorvaneAudioProcessor& processor)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    return processor.setBusesLayout (mono);
}

inline void processBlock (MorvaneAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// Runs the whole buffer through the processor in place, in consecutive blocks of blockSize
// samples (the last one may be shorter).
inline void processInBlocks (MorvaneAudioProcessor& processor, juce::AudioBuffer<float>& signal, int blockSize)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, signal.getNumSamples() - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
        processBlock (processor, block);
    }
}

inline juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);

    return buffer;
}

inline juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequency,
                                          double sampleRate, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i,
                              amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate)));

    return buffer;
}

// A square wave of ±amplitude that changes sign every halfPeriod samples.
inline juce::AudioBuffer<float> makeSquare (int numChannels, int numSamples, int halfPeriod, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, (i / halfPeriod) % 2 == 0 ? amplitude : -amplitude);

    return buffer;
}

// A broadband test signal that differs per channel, so that a channel mix-up shows.
inline juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, int seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

// The magnitude of the signal's spectrum at one frequency, under a Hann window so that the
// mirror image at the negative frequency and the window's edges do not leak in. The ratio of
// two such values (output over input) is a filter's gain at that frequency.
inline double windowedMagnitudeAt (const float* samples, int numSamples, double frequency, double sampleRate)
{
    std::complex<double> sum;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * n / numSamples);
        // Reduced to one turn first so that the phase stays exact for long signals.
        const auto turns = std::fmod (frequency * n / sampleRate, 1.0);
        sum += window * static_cast<double> (samples[n]) * std::polar (1.0, -juce::MathConstants<double>::twoPi * turns);
    }

    return std::abs (sum);
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

// True when both buffers hold the same number of samples and channel `channel` of each is
// bit-for-bit the same.
inline bool channelsIdentical (const juce::AudioBuffer<float>& a, int channelOfA,
                               const juce::AudioBuffer<float>& b, int channelOfB)
{
    if (a.getNumSamples() != b.getNumSamples())
        return false;

    for (int i = 0; i < a.getNumSamples(); ++i)
        if (a.getSample (channelOfA, i) != b.getSample (channelOfB, i))
            return false;

    return true;
}

inline float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    auto largest = 0.0f;

    for (int channel = 0; channel < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++channel)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return largest;
}
} // namespace ProcessorHarness
