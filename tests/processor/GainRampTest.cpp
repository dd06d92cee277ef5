/*
 * Checks the smoothed input trim, output trim and make-up gains on constant and noise buffers. A
 * change made after prepareToPlay ramps linearly over the stated sample count, and a polarity flip
 * fades through zero. Settings made before any preparation, or after releaseResources, act at
 * once. Each test builds a fresh processor, sets switches and parameters through the harness,
 * prepares it where needed and compares output samples one by one, mostly for exact equality.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

// The three smoothed gains (input trim with polarity, output trim, compressor make-up) ramp
// linearly over 20 ms of samples, rounded down, and are applied block by block.

namespace
{
using namespace ProcessorHarness;
using namespace ParameterIds;

// One sample rate and the ramp length it gives, 20 ms rounded down: 11025 Hz times 0.02 is 220.5,
// so 220 samples.
struct RampCase
{
    double sampleRate;
    int rampLength;
};

// A smoothed gain parameter and the decibel value it is moved to after preparation.
struct GainCase
{
    const char* parameterId;
    float newValueDb;
};

// One-sample blocks: each block's single sample is scaled by the smoother's value at the
// start of that block, so output sample k shows the gain after k steps.
TEST (GainRamp, ReachesItsTargetAfterTwentyMillisecondsRoundedDown)
{
    const RampCase rates[] = {
        { 11025.0, 220 }, { 22050.0, 441 }, { 44100.0, 882 }, { 48000.0, 960 }, { 88200.0, 1764 }, { 96000.0, 1920 },
    };

    const GainCase gains[] = {
        { inputTrimDb, -6.0f },
        { outputTrimDb, 9.0f },
        { compressorMakeupDb, 6.0f },
    };

    // 0.5 is about -6 dB, under the 0 dB threshold set below, so the compressor adds only its
    // make-up gain.
    constexpr float level = 0.5f;

    for (const auto& rate : rates)
    {
        for (const auto& gain : gains)
        {
            SCOPED_TRACE (testing::Message() << rate.sampleRate << " Hz, " << gain.parameterId);

            MorvaneAudioProcessor processor;
            setSwitch (processor, compressorEnabled, true);   // passes 0.5 unchanged below 0 dB
            setParameter (processor, compressorThresholdDb, 0.0f);
            // The settings above are in place before preparation and need no ramp; the gain change
            // below comes after it and ramps. One-sample blocks give one smoother step per sample.
            processor.prepareToPlay (rate.sampleRate, 1);

            // The value setParameter returns, turned into linear gain, is the ramp's end; its
            // start is unity, the 0 dB default.
            const auto target = juce::Decibels::decibelsToGain (setParameter (processor, gain.parameterId, gain.newValueDb));

            // Two samples past the ramp, so the last checks can see the settled gain.
            auto signal = makeConstant (2, rate.rampLength + 2, level);
            processInBlocks (processor, signal, 1);

            const auto n = rate.rampLength;
            // Per-sample increment: at 48 kHz with +9 dB output trim, (2.818 - 1) / 960, about
            // 0.0019.
            const auto step = (target - 1.0f) / static_cast<float> (n);

            // The smoother adds its step n times; allow half an ulp of 1.0 per addition.
            const auto rounding = level * static_cast<float> (n) * 6.0e-8f;

            // The first block is scaled by the old unity gain, so its sample equals the level
            // exactly.
            EXPECT_EQ (signal.getSample (0, 0), level) << "the first sample is still at the old gain";

            // Every seventh sample is checked against the straight line; at 48 kHz the tolerance
            // is 0.5 * 960 * 6e-8, about 2.9e-5.
            for (int k = 0; k < n; k += 7)
                ASSERT_NEAR (signal.getSample (0, k), level * (1.0f + static_cast<float> (k) * step), rounding) << "sample " << k;

            EXPECT_NEAR (signal.getSample (0, n - 1), level * (target - step), rounding);
            EXPECT_NE (signal.getSample (0, n - 1), level * target) << "not there one sample early";
            // Exact equality: after the last step the output must be the target itself, not a sum
            // of n rounded increments.
            EXPECT_EQ (signal.getSample (0, n), level * target) << "there after exactly " << n << " samples";
            EXPECT_EQ (signal.getSample (0, n + 1), level * target);
            // Both channels share the gain at every sample.
            EXPECT_TRUE (channelsIdentical (signal, 0, signal, 1));
        }
    }
}

// At 48 kHz and 0 dB trim the flip ramps the input gain from +1 through 0 to -1 over 960
// samples; with 480-sample blocks each block is one straight half of that line.
TEST (GainRamp, PolarityFlipFadesThroughZero)
{
    MorvaneAudioProcessor processor;
    // 480-sample blocks are half the 960-sample ramp, so the flip spans exactly two blocks.
    processor.prepareToPlay (48000.0, 480);
    // Switched on after preparation, so the flip ramps; in the next test it is on before
    // preparation and does not.
    setSwitch (processor, polarityInvert, true);

    auto signal = makeConstant (2, 3 * 480, 1.0f);
    processInBlocks (processor, signal, 480);

    EXPECT_EQ (signal.getSample (0, 0), 1.0f);

    // Gain at sample k is 1 - 2k/960 = 1 - k/480; for k = 240 that is 0.5.
    for (int k = 0; k < 960; ++k)
        ASSERT_NEAR (signal.getSample (0, k), 1.0f - static_cast<float> (k) / 480.0f, 1.0e-5f) << "sample " << k;

    EXPECT_NEAR (signal.getSample (0, 479), 1.0f / 480.0f, 1.0e-5f) << "first block ends just above 0";
    EXPECT_NEAR (signal.getSample (0, 480), 0.0f, 1.0e-6f) << "0 at the block boundary";
    EXPECT_NEAR (signal.getSample (1, 480), 0.0f, 1.0e-6f);

    // From sample 960 on, the third block, each sample is exactly -1.
    for (int k = 960; k < signal.getNumSamples(); ++k)
        ASSERT_EQ (signal.getSample (0, k), -1.0f) << "sample " << k;

    EXPECT_TRUE (channelsIdentical (signal, 0, signal, 1));
}

TEST (GainRamp, PolarityOnAtPreparationStartsInvertedWithoutARamp)
{
    // Unity and a -6 dB trim, so the inverted gain is also tested away from 1.
    for (const auto trimDb : { 0.0f, -6.0f })
    {
        SCOPED_TRACE (trimDb);
        MorvaneAudioProcessor processor;
        setSwitch (processor, polarityInvert, true);
        const auto gain = juce::Decibels::decibelsToGain (setParameter (processor, inputTrimDb, trimDb));
        // Switch and trim are set before this call, so the very first block already carries the
        // full inverted gain.
        processor.prepareToPlay (48000.0, 256);

        const auto input = makeSine (2, 256, 1000.0, 48000.0, 0.5f);
        auto output = input;
        processBlock (processor, output);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i) * -gain) << "sample " << i;
    }
}

// Sets every stage on, polarity and both trims, and passes back the signed linear gains the output
// should show: about -0.501 for -6 dB inverted and about 1.413 for +3 dB.
void setTrimsAndEveryStage (MorvaneAudioProcessor& processor, float& inputGain, float& outputGain)
{
    switchEveryStageOn (processor);
    setSwitch (processor, polarityInvert, true);
    inputGain = -juce::Decibels::decibelsToGain (setParameter (processor, inputTrimDb, -6.0f));
    outputGain = juce::Decibels::decibelsToGain (setParameter (processor, outputTrimDb, 3.0f));
}

// Each output sample must equal input times both gains exactly, so any stage that changes the
// audio, or a ramp still running, fails it.
void expectOnlyTrimsAndPolarity (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                                 float inputGain, float outputGain)
{
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i) * inputGain * outputGain)
                << "channel " << channel << " sample " << i;
}

// Before the first preparation the smoothers have no ramp length: the new gains apply at once.
TEST (GainRamp, NeverPreparedOnlyTrimsAndPolarityAct)
{
    MorvaneAudioProcessor processor;
    float inputGain = 0.0f, outputGain = 0.0f;
    setTrimsAndEveryStage (processor, inputGain, outputGain);

    for (int block = 0; block < 3; ++block)
    {
        const auto input = makeNoise (2, 512, 0.5f, block + 1);
        auto output = input;
        processBlock (processor, output);
        expectOnlyTrimsAndPolarity (input, output, inputGain, outputGain);
    }
}

TEST (GainRamp, AfterReleaseResourcesOnlyTrimsAndPolarityAct)
{
    MorvaneAudioProcessor processor;
    float inputGain = 0.0f, outputGain = 0.0f;
    setTrimsAndEveryStage (processor, inputGain, outputGain);
    processor.prepareToPlay (48000.0, 512);

    // The warm-up runs every stage in its prepared state before the release.
    auto warmUp = makeNoise (2, 2048, 0.5f);
    processInBlocks (processor, warmUp, 512);

    processor.releaseResources();

    for (int block = 0; block < 3; ++block)
    {
        const auto input = makeNoise (2, 512, 0.5f, block + 1);
        auto output = input;
        processBlock (processor, output);
        expectOnlyTrimsAndPolarity (input, output, inputGain, outputGain);
    }
}
} // namespace
