#include <vector>

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

// Bypass, switching stages, and preparing again, judged by comparing a processor's output
// with that of a twin that was set up the same way and saw a different history.

namespace
{
using namespace ProcessorHarness;
using namespace ParameterIds;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

TEST (BlockProcessing, BypassLeavesSamplesUntouchedAndBothLevelsEqual)
{
    MorvaneAudioProcessor processor;
    switchEveryStageOn (processor);
    setParameter (processor, inputTrimDb, 12.0f);
    setParameter (processor, outputTrimDb, -9.0f);
    setSwitch (processor, polarityInvert, true);
    processor.prepareToPlay (sampleRate, blockSize);

    auto warmUp = makeNoise (2, 4 * blockSize, 0.5f);
    processInBlocks (processor, warmUp, blockSize);

    setSwitch (processor, bypass, true);

    for (int block = 0; block < 3; ++block)
    {
        const auto input = makeSine (2, blockSize, 440.0 * (block + 1), sampleRate, 0.3f);
        auto output = input;
        processBlock (processor, output);

        EXPECT_TRUE (channelsIdentical (input, 0, output, 0));
        EXPECT_TRUE (channelsIdentical (input, 1, output, 1));
        EXPECT_EQ (processor.getInputLevelDb(), processor.getOutputLevelDb());
        EXPECT_EQ (processor.getInputLevelDb(), MorvaneAudioProcessor::measureRmsLevelDb (input));
    }
}

// Smoothers, filter histories and compressor envelopes all rest while bypassed: after bypass
// goes off again the output is what it would have been had the bypassed blocks never come.
TEST (BlockProcessing, BypassFreezesEveryStateInTheChain)
{
    MorvaneAudioProcessor bypassed, twin;

    for (auto* processor : { &bypassed, &twin })
    {
        switchEveryStageOn (*processor);
        processor->prepareToPlay (sampleRate, blockSize);
        setParameter (*processor, inputTrimDb, -12.0f);   // ramping when bypass comes
        setParameter (*processor, compressorMakeupDb, 12.0f);
    }

    const auto before = makeNoise (2, blockSize, 0.8f, 1);
    auto a = before, b = before;
    processBlock (bypassed, a);
    processBlock (twin, b);

    setSwitch (bypassed, bypass, true);
    auto skipped = makeNoise (2, 3 * blockSize, 0.8f, 2);
    processInBlocks (bypassed, skipped, blockSize);
    setSwitch (bypassed, bypass, false);

    auto after = makeNoise (2, 4 * blockSize, 0.8f, 3);
    auto afterBypass = after;
    processInBlocks (bypassed, afterBypass, blockSize);
    processInBlocks (twin, after, blockSize);

    EXPECT_TRUE (channelsIdentical (afterBypass, 0, after, 0));
    EXPECT_TRUE (channelsIdentical (afterBypass, 1, after, 1));
}

// A trim moved during bypass starts its ramp on the first block after bypass, from the gain
// at which bypass froze the smoother.
TEST (BlockProcessing, TrimChangedDuringBypassRampsFromTheFrozenGain)
{
    MorvaneAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    const auto firstTarget = juce::Decibels::decibelsToGain (setParameter (processor, inputTrimDb, -12.0f));
    auto halfway = makeConstant (2, blockSize, 1.0f);   // half of the 960-sample ramp
    processBlock (processor, halfway);
    const auto frozen = 0.5f * (1.0f + firstTarget);

    setSwitch (processor, bypass, true);
    const auto secondTarget = juce::Decibels::decibelsToGain (setParameter (processor, inputTrimDb, 6.0f));

    for (int block = 0; block < 3; ++block)
    {
        auto untouched = makeConstant (2, blockSize, 1.0f);
        processBlock (processor, untouched);
        EXPECT_EQ (untouched.getSample (0, blockSize - 1), 1.0f);
    }

    setSwitch (processor, bypass, false);
    auto signal = makeConstant (2, 3 * blockSize, 1.0f);
    processInBlocks (processor, signal, blockSize);

    EXPECT_NEAR (signal.getSample (0, 0), frozen, 1.0e-6f);

    for (int k = 0; k < 960; k += 11)
        ASSERT_NEAR (signal.getSample (0, k), frozen + static_cast<float> (k) * (secondTarget - frozen) / 960.0f, 1.0e-4f)
            << "sample " << k;

    EXPECT_EQ (signal.getSample (0, 960), secondTarget);
    EXPECT_EQ (signal.getSample (1, 3 * blockSize - 1), secondTarget);
}

struct StageCase
{
    const char* name;
    const char* enabledId;
    std::vector<std::pair<const char*, float>> settings;
};

// A stage switched off keeps its filter history or envelope, and carries on from it when it
// is switched on again. A twin that never saw the "off" block must give the same output;
// a fresh stage that starts from rest must not.
TEST (BlockProcessing, StageSwitchedOffAndOnResumesItsState)
{
    const StageCase cases[] = {
        { "high-pass", highPassEnabled, { { highPassFrequency, 500.0f } } },
        { "low-pass", lowPassEnabled, { { lowPassFrequency, 1000.0f } } },
        { "equaliser", equalizerEnabled, { { lowShelfGainDb, 12.0f }, { midQ, 8.0f }, { midGainDb, -12.0f } } },
        { "compressor", compressorEnabled,
          { { compressorThresholdDb, -40.0f }, { compressorRatio, 10.0f }, { compressorReleaseMs, 500.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MorvaneAudioProcessor switched, twin, fresh;

        for (auto* processor : { &switched, &twin, &fresh })
        {
            setSwitch (*processor, c.enabledId, true);

            for (const auto& [id, value] : c.settings)
                setParameter (*processor, id, value);

            processor->prepareToPlay (sampleRate, blockSize);
        }

        const auto first = makeNoise (2, blockSize, 0.9f, 1);
        auto a = first, b = first;
        processBlock (switched, a);
        processBlock (twin, b);

        setSwitch (switched, c.enabledId, false);
        const auto whileOff = makeNoise (2, blockSize, 0.9f, 2);
        auto passed = whileOff;
        processBlock (switched, passed);
        EXPECT_EQ (maxAbsDifference (passed, whileOff), 0.0f) << "a stage that is off is not run";
        setSwitch (switched, c.enabledId, true);

        const auto third = makeNoise (2, blockSize, 0.9f, 3);
        auto resumed = third, continuous = third, fromRest = third;
        processBlock (switched, resumed);
        processBlock (twin, continuous);
        processBlock (fresh, fromRest);

        EXPECT_TRUE (channelsIdentical (resumed, 0, continuous, 0));
        EXPECT_TRUE (channelsIdentical (resumed, 1, continuous, 1));
        EXPECT_GT (maxAbsDifference (resumed, fromRest), 1.0e-3f) << "the state must matter for this signal";
    }
}

// Preparing again, with or without releaseResources first, starts afresh: the output is that
// of a processor prepared for the first time.
TEST (BlockProcessing, PreparingAgainMatchesTheFirstPreparation)
{
    for (const auto releaseFirst : { true, false })
    {
        SCOPED_TRACE (releaseFirst ? "after releaseResources" : "without releaseResources");
        MorvaneAudioProcessor reused, fresh;

        for (auto* processor : { &reused, &fresh })
        {
            switchEveryStageOn (*processor);
            setParameter (*processor, inputTrimDb, 3.0f);
        }

        reused.prepareToPlay (sampleRate, blockSize);
        auto history = makeNoise (2, 4 * blockSize, 0.9f, 7);
        processInBlocks (reused, history, blockSize);
        setParameter (reused, outputTrimDb, -6.0f);   // leaves a ramp in progress
        auto rampStarted = makeNoise (2, blockSize, 0.9f, 9);
        processBlock (reused, rampStarted);

        if (releaseFirst)
            reused.releaseResources();

        setParameter (fresh, outputTrimDb, -6.0f);
        reused.prepareToPlay (sampleRate, blockSize);
        fresh.prepareToPlay (sampleRate, blockSize);

        const auto input = makeNoise (2, 4 * blockSize, 0.9f, 8);
        auto a = input, b = input;
        processInBlocks (reused, a, blockSize);
        processInBlocks (fresh, b, blockSize);

        EXPECT_TRUE (channelsIdentical (a, 0, b, 0));
        EXPECT_TRUE (channelsIdentical (a, 1, b, 1));
    }
}

TEST (BlockProcessing, PreparedForStereoThenMonoProcessesMonoBuffers)
{
    MorvaneAudioProcessor reused, fresh;

    for (auto* processor : { &reused, &fresh })
        switchEveryStageOn (*processor);

    reused.prepareToPlay (sampleRate, blockSize);
    auto stereo = makeNoise (2, 2 * blockSize, 0.9f, 4);
    processInBlocks (reused, stereo, blockSize);
    reused.releaseResources();

    ASSERT_TRUE (useMonoLayout (reused));
    ASSERT_TRUE (useMonoLayout (fresh));
    reused.prepareToPlay (sampleRate, blockSize);
    fresh.prepareToPlay (sampleRate, blockSize);

    const auto input = makeNoise (1, 4 * blockSize, 0.9f, 5);
    auto a = input, b = input;
    processInBlocks (reused, a, blockSize);
    processInBlocks (fresh, b, blockSize);

    EXPECT_TRUE (allFinite (a));
    EXPECT_TRUE (channelsIdentical (a, 0, b, 0));
    EXPECT_GT (maxAbsDifference (a, input), 1.0e-2f) << "the stages run on the mono channel";
}
} // namespace
