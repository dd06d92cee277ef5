/*
 * Holds one fixed set of plain parameter values, in decibels, hertz, milliseconds and ratio, that
 * the benchmarks build into a bare chain or write into the processor. allStagesOn keeps the
 * defaults. allStagesOff changes only the four switches, so both settings carry the same
 * frequencies and gains and differ just in which stages run.
 */
#pragma once

#include "processor/MorvaneAudioProcessor.h"
#include "processor/ParameterIds.h"

// One setting of the processing chain, applied either to the plug-in's parameters or to a bare
// DSP chain, so that both sides of a comparison do the same work.
struct ChainSettings
{
    // Trims are in decibels: with these, input scales by about 0.794 and output by about 0.891.
    float inputTrimDb = -2.0f;
    float outputTrimDb = -1.0f;

    bool highPassEnabled = true;
    float highPassFrequency = 80.0f;
    bool lowPassEnabled = true;
    float lowPassFrequency = 16000.0f;

    bool equalizerEnabled = true;
    float lowShelfFrequency = 120.0f;
    float lowShelfGainDb = 3.0f;
    float midFrequency = 1000.0f;
    float midGainDb = -4.0f;
    float midQ = 1.5f;
    float highShelfFrequency = 8000.0f;
    float highShelfGainDb = 2.5f;

    bool compressorEnabled = true;
    float compressorThresholdDb = -24.0f;
    float compressorRatio = 4.0f;
    float compressorAttackMs = 10.0f;
    float compressorReleaseMs = 100.0f;
    float compressorMakeupDb = 4.0f;

    static ChainSettings allStagesOn() { return {}; }

    static ChainSettings allStagesOff()
    {
        ChainSettings settings;
        settings.highPassEnabled = false;
        settings.lowPassEnabled = false;
        settings.equalizerEnabled = false;
        settings.compressorEnabled = false;
        return settings;
    }

    static ChainSettings forStages (bool on) { return on ? allStagesOn() : allStagesOff(); }

    // Sets the processor's parameters the way a host would; bypass and polarity stay off.
    void applyTo (MorvaneAudioProcessor& processor) const
    {
        namespace id = ParameterIds;
        auto& state = processor.getValueTreeState();

        // Converts the plain value to the parameter's normalised 0 to 1 position through that
        // parameter's own range before setting it, so every field is given in the units the range
        // uses.
        const auto set = [&state] (const char* parameterId, float value)
        {
            auto* parameter = state.getParameter (parameterId);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        };

        // Switches are written as plain 1 or 0 and go through the same range conversion as every
        // other value.
        const auto onOff = [] (bool on) { return on ? 1.0f : 0.0f; };

        // Written explicitly, so both stay off whatever the processor held before.
        set (id::bypass, 0.0f);
        set (id::polarityInvert, 0.0f);
        set (id::inputTrimDb, inputTrimDb);
        set (id::outputTrimDb, outputTrimDb);
        set (id::highPassEnabled, onOff (highPassEnabled));
        set (id::highPassFrequency, highPassFrequency);
        set (id::lowPassEnabled, onOff (lowPassEnabled));
        set (id::lowPassFrequency, lowPassFrequency);
        set (id::equalizerEnabled, onOff (equalizerEnabled));
        set (id::lowShelfFrequency, lowShelfFrequency);
        set (id::lowShelfGainDb, lowShelfGainDb);
        set (id::midFrequency, midFrequency);
        set (id::midGainDb, midGainDb);
        set (id::midQ, midQ);
        set (id::highShelfFrequency, highShelfFrequency);
        set (id::highShelfGainDb, highShelfGainDb);
        set (id::compressorEnabled, onOff (compressorEnabled));
        set (id::compressorThresholdDb, compressorThresholdDb);
        set (id::compressorRatio, compressorRatio);
        set (id::compressorAttackMs, compressorAttackMs);
        set (id::compressorReleaseMs, compressorReleaseMs);
        set (id::compressorMakeupDb, compressorMakeupDb);
    }
};
