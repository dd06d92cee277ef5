/*
 * Builds the chain once from a copy of the settings. The constructor fills each filter's
 * coefficients, prepares the filters and compressor for the given spec, and pins the three gain
 * smoothers at their targets. Each process call then runs the buffer in place through input gain,
 * the enabled filters and equalizer bands, the compressor with make-up, and output gain. It reads
 * the enabled switches from its stored settings every block. Buffers should not exceed the channel
 * count and block size given to the constructor.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include "ChainSettings.h"

// The plug-in's chain (input trim, high-pass, low-pass, three EQ bands, compressor with make-up,
// output trim) from JUCE's DSP objects alone: coefficients and compressor settings are set once,
// and each block does nothing but process. The lower bound of what the plug-in's block can cost.
class BareChain
{
public:
    BareChain (const ChainSettings& chainSettings, double sampleRate, int numChannels, int maximumBlockSize)
        : settings (chainSettings)
    {
        // Ramp length for the smoothers, 960 samples at 48 kHz, though with current equal to
        // target no ramp ever moves.
        constexpr double gainRampSeconds = 0.02;
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        const auto gain = [] (float decibels) { return juce::Decibels::decibelsToGain (decibels); };

        const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumBlockSize),
                                            static_cast<juce::uint32> (numChannels) };

        *highPass.state = *Coefficients::makeHighPass (sampleRate, settings.highPassFrequency);
        *lowPass.state = *Coefficients::makeLowPass (sampleRate, settings.lowPassFrequency);
        *lowShelf.state = *Coefficients::makeLowShelf (sampleRate, settings.lowShelfFrequency, 0.707f,
                                                       gain (settings.lowShelfGainDb));
        *midPeak.state = *Coefficients::makePeakFilter (sampleRate, settings.midFrequency, settings.midQ,
                                                        gain (settings.midGainDb));
        *highShelf.state = *Coefficients::makeHighShelf (sampleRate, settings.highShelfFrequency, 0.707f,
                                                         gain (settings.highShelfGainDb));

        // Preparing after the coefficients are written resets each filter's per-channel state. All
        // of the duplicator's channels share the one coefficients object written above.
        for (auto* stage : { &highPass, &lowPass, &lowShelf, &midPeak, &highShelf })
            stage->prepare (spec);

        compressor.prepare (spec);
        compressor.setThreshold (settings.compressorThresholdDb);
        compressor.setRatio (settings.compressorRatio);
        compressor.setAttack (settings.compressorAttackMs);
        compressor.setRelease (settings.compressorReleaseMs);

        for (auto* smoother : { &inputGain, &outputGain, &makeupGain })
            smoother->reset (sampleRate, gainRampSeconds);

        // Current and target are equal, so each smoother holds a single gain: the -2 dB input trim
        // gives about 0.794 on every sample.
        inputGain.setCurrentAndTargetValue (gain (settings.inputTrimDb));
        outputGain.setCurrentAndTargetValue (gain (settings.outputTrimDb));
        makeupGain.setCurrentAndTargetValue (gain (settings.compressorMakeupDb));
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        // Flushes denormals for the block, so the decaying tails of the filters and compressor
        // near zero stay at full speed.
        juce::ScopedNoDenormals noDenormals;

        applyGainRamp (buffer, inputGain);

        juce::dsp::AudioBlock<float> block (buffer);
        const juce::dsp::ProcessContextReplacing<float> context (block);

        if (settings.highPassEnabled)
            highPass.process (context);

        if (settings.lowPassEnabled)
            lowPass.process (context);

        if (settings.equalizerEnabled)
        {
            lowShelf.process (context);
            midPeak.process (context);
            highShelf.process (context);
        }

        if (settings.compressorEnabled)
        {
            compressor.process (context);
            applyGainRamp (buffer, makeupGain);
        }
        else
        {
            // Advances the unused make-up smoother by the block length, keeping it in step with
            // the other two smoothers.
            makeupGain.skip (buffer.getNumSamples());
        }

        applyGainRamp (buffer, outputGain);
    }

private:
    using FilterStage = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                       juce::dsp::IIR::Coefficients<float>>;
    using GainSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static void applyGainRamp (juce::AudioBuffer<float>& buffer, GainSmoother& gain)
    {
        const auto numSamples = buffer.getNumSamples();
        // Read before skip, which advances the smoother by the whole block and returns its value
        // at the block's end. Each channel's ramp then runs linearly from start to end.
        const auto start = gain.getCurrentValue();
        const auto end = gain.skip (numSamples);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.applyGainRamp (channel, 0, numSamples, start, end);
    }

    ChainSettings settings;
    FilterStage highPass, lowPass, lowShelf, midPeak, highShelf;
    juce::dsp::Compressor<float> compressor;
    GainSmoother inputGain, outputGain, makeupGain;
};
