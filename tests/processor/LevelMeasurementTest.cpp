#include <gtest/gtest.h>

#include <limits>

#include "support/ProcessorHarness.h"

// The level is 20 log10 of the RMS over all channels and samples together, with -100 dBFS as
// the floor and as the value of silence, of empty buffers and of buffers holding a NaN.

namespace
{
using namespace ProcessorHarness;

struct LevelCase
{
    const char* name;
    juce::AudioBuffer<float> buffer;
    float expectedDb;
    float tolerance;
};

juce::AudioBuffer<float> squareOnLeftOnly()
{
    auto buffer = makeSquare (2, 1000, 10, 1.0f);
    buffer.clear (1, 0, 1000);
    return buffer;
}

juce::AudioBuffer<float> withNaN (juce::AudioBuffer<float> buffer, int channel, int sample)
{
    buffer.setSample (channel, sample, std::numeric_limits<float>::quiet_NaN());
    return buffer;
}

TEST (LevelMeasurement, LevelsOfKnownBuffers)
{
    const auto minus3 = static_cast<float> (20.0 * std::log10 (std::sqrt (0.5)));   // -3.0103
    const auto plus6 = static_cast<float> (20.0 * std::log10 (2.0));                  // +6.0206

    const LevelCase cases[] = {
        { "full-scale square on both channels", makeSquare (2, 1000, 10, 1.0f), 0.0f, 1.0e-6f },
        { "full-scale square on one of two channels", squareOnLeftOnly(), minus3, 1.0e-4f },
        { "full-scale sine, whole cycles", makeSine (2, 4800, 1000.0, 48000.0), minus3, 1.0e-3f },
        { "constant 0.5", makeConstant (1, 64, 0.5f), static_cast<float> (20.0 * std::log10 (0.5)), 1.0e-4f },
        { "constant 2.0, above full scale", makeConstant (2, 256, 2.0f), plus6, 1.0e-4f },
        { "constant -2.0", makeConstant (2, 256, -2.0f), plus6, 1.0e-4f },
        { "constant 1e-6 (-120 dB) reads the floor", makeConstant (2, 256, 1.0e-6f), -100.0f, 0.0f },
        { "constant 2e-5 (-94 dB) is above the floor", makeConstant (2, 256, 2.0e-5f),
          static_cast<float> (20.0 * std::log10 (2.0e-5)), 1.0e-3f },
        { "silence", makeConstant (2, 512, 0.0f), -100.0f, 0.0f },
        { "NaN in the first sample", withNaN (makeConstant (2, 64, 0.5f), 0, 0), -100.0f, 0.0f },
        { "NaN in the last sample of the last channel", withNaN (makeConstant (2, 64, 0.5f), 1, 63), -100.0f, 0.0f },
        { "no samples", juce::AudioBuffer<float> (2, 0), -100.0f, 0.0f },
        { "no channels", juce::AudioBuffer<float> (0, 64), -100.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto level = MorvaneAudioProcessor::measureRmsLevelDb (c.buffer);

        if (c.tolerance == 0.0f)
            EXPECT_EQ (level, c.expectedDb);
        else
            EXPECT_NEAR (level, c.expectedDb, c.tolerance);
    }
}

// The squares are summed in double precision: after one full-scale sample, four million
// samples of 1e-4 (squares of 1e-8, below half a float ulp of 1.0) still add 0.18 dB.
TEST (LevelMeasurement, SmallSamplesAfterALoudOneStillCount)
{
    constexpr int length = 1 << 22;
    auto buffer = makeConstant (1, length, 1.0e-4f);
    buffer.setSample (0, 0, 1.0f);

    const auto small = static_cast<double> (1.0e-4f);
    const auto expected = 10.0 * std::log10 ((1.0 + (length - 1) * small * small) / length);
    EXPECT_NEAR (MorvaneAudioProcessor::measureRmsLevelDb (buffer), expected, 1.0e-3);
}

// The input level is taken before the input trim, the output level after the output trim.
TEST (LevelMeasurement, ProcessorReportsLevelsBeforeAndAfterTheChain)
{
    MorvaneAudioProcessor processor;
    EXPECT_EQ (processor.getInputLevelDb(), -100.0f);
    EXPECT_EQ (processor.getOutputLevelDb(), -100.0f);

    const auto inputTrim = setParameter (processor, ParameterIds::inputTrimDb, -6.0f);
    const auto outputTrim = setParameter (processor, ParameterIds::outputTrimDb, -12.0f);
    processor.prepareToPlay (48000.0, 512);

    auto signal = makeSquare (2, 512, 16, 0.5f);
    processBlock (processor, signal);

    const auto inputDb = static_cast<float> (20.0 * std::log10 (0.5));
    EXPECT_NEAR (processor.getInputLevelDb(), inputDb, 1.0e-4f);
    EXPECT_NEAR (processor.getOutputLevelDb(), inputDb + inputTrim + outputTrim, 1.0e-3f);

    auto silence = makeConstant (2, 512, 0.0f);
    processBlock (processor, silence);
    EXPECT_EQ (processor.getInputLevelDb(), -100.0f) << "no ballistics: each block replaces the value";
    EXPECT_EQ (processor.getOutputLevelDb(), -100.0f);
}
} // namespace
