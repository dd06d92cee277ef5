#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

// The compressor's level detector follows the rectified signal (peak ballistics), so a square
// wave, whose rectified level is constant, gives it a steady state that is exactly the static
// curve: unity below the threshold, out = T + (in - T) / ratio above it.

namespace
{
using namespace ProcessorHarness;
using namespace ParameterIds;

constexpr double sampleRate = 48000.0;
constexpr int settleLength = 48000;   // 100 attack time constants at the default 10 ms
constexpr int halfPeriod = 50;        // a 480 Hz square wave

float gainDb (float in, float out)
{
    return juce::Decibels::gainToDecibels (std::abs (out) / std::abs (in), -200.0f);
}

struct CurveCase
{
    float thresholdDb;
    float ratio;
    float makeupDb;
    float inputDb;
};

TEST (Compressor, SteadyStateGainFollowsTheStaticCurve)
{
    const CurveCase cases[] = {
        { -18.0f, 4.0f, 0.0f, -30.0f },   // below the threshold
        { -18.0f, 4.0f, 0.0f, -19.0f },
        { -18.0f, 4.0f, 0.0f, -12.0f },   // above it
        { -18.0f, 4.0f, 0.0f, 0.0f },
        { -18.0f, 4.0f, 6.0f, -30.0f },   // make-up alone below the threshold
        { -18.0f, 4.0f, 6.0f, -6.0f },
        { -40.0f, 2.0f, 0.0f, -10.0f },
        { -10.0f, 20.0f, 12.0f, -1.0f },
        { 0.0f, 8.0f, 0.0f, 6.0f },       // above full scale
        { -30.0f, 1.0f, 3.0f, -3.0f },    // ratio 1 never compresses
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "threshold " << c.thresholdDb << " ratio " << c.ratio
                                         << " make-up " << c.makeupDb << " input " << c.inputDb);

        MorvaneAudioProcessor processor;
        setSwitch (processor, compressorEnabled, true);
        const auto threshold = setParameter (processor, compressorThresholdDb, c.thresholdDb);
        const auto ratio = setParameter (processor, compressorRatio, c.ratio);
        const auto makeup = setParameter (processor, compressorMakeupDb, c.makeupDb);
        processor.prepareToPlay (sampleRate, 512);

        const auto amplitude = juce::Decibels::decibelsToGain (c.inputDb);
        auto signal = makeSquare (2, settleLength + 512, halfPeriod, amplitude);
        processInBlocks (processor, signal, 512);

        const auto curveDb = c.inputDb > threshold ? (threshold - c.inputDb) * (1.0f - 1.0f / ratio) : 0.0f;

        for (int i = settleLength; i < signal.getNumSamples(); i += 37)
            for (int channel = 0; channel < 2; ++channel)
                EXPECT_NEAR (gainDb (amplitude, signal.getSample (channel, i)), curveDb + makeup, 0.01f)
                    << "sample " << i << " channel " << channel;

        // The gain is a factor: the wave keeps its sign.
        EXPECT_GT (signal.getSample (0, settleLength), 0.0f);
        EXPECT_LT (signal.getSample (0, settleLength + halfPeriod), 0.0f);
    }
}

TEST (Compressor, MakeUpAppliesOnlyWhileTheCompressorIsOn)
{
    MorvaneAudioProcessor processor;
    setParameter (processor, compressorThresholdDb, 0.0f);   // 0.25 stays below: no compression
    const auto makeup = setParameter (processor, compressorMakeupDb, 12.0f);
    processor.prepareToPlay (sampleRate, 960);

    const auto input = makeConstant (2, 960, 0.25f);

    auto off = input;
    processBlock (processor, off);
    EXPECT_EQ (maxAbsDifference (off, input), 0.0f) << "compressor off: no make-up";

    setSwitch (processor, compressorEnabled, true);
    auto on = input;
    processBlock (processor, on);

    const auto expected = 0.25f * juce::Decibels::decibelsToGain (makeup);

    for (int i = 0; i < on.getNumSamples(); ++i)
        ASSERT_FLOAT_EQ (on.getSample (0, i), expected) << "sample " << i;

    setSwitch (processor, compressorEnabled, false);
    auto offAgain = input;
    processBlock (processor, offAgain);
    EXPECT_EQ (maxAbsDifference (offAgain, input), 0.0f) << "removed at once";
}

// The make-up smoother runs on while the compressor is off, so a change made then has
// settled by the time the compressor comes on, and the full make-up applies from the first
// sample of that block.
TEST (Compressor, MakeUpChangedWhileOffIsSettledWhenSwitchedOn)
{
    MorvaneAudioProcessor processor;
    setParameter (processor, compressorThresholdDb, 0.0f);
    processor.prepareToPlay (sampleRate, 480);

    const auto makeup = setParameter (processor, compressorMakeupDb, 12.0f);
    const auto input = makeConstant (2, 480, 0.25f);

    for (int block = 0; block < 2; ++block)   // 960 samples: the whole 20 ms ramp
    {
        auto off = input;
        processBlock (processor, off);
        EXPECT_EQ (maxAbsDifference (off, input), 0.0f);
    }

    setSwitch (processor, compressorEnabled, true);
    auto on = input;
    processBlock (processor, on);

    const auto expected = 0.25f * juce::Decibels::decibelsToGain (makeup);
    EXPECT_FLOAT_EQ (on.getSample (0, 0), expected);
    EXPECT_FLOAT_EQ (on.getSample (1, 0), expected);
    EXPECT_FLOAT_EQ (on.getSample (0, 479), expected);
}
} // namespace
