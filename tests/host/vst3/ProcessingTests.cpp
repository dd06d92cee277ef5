#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "ExpectedParameters.h"
#include "vst3/Vst3HostFixture.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double twoPi = 6.283185307179586;

// -6.02 dB lies on the trim's 0.01 dB grid and is very nearly half the amplitude.
constexpr double trimDb = -6.02;
const double trimGain = std::pow (10.0, trimDb / 20.0);

class Vst3ProcessingTest : public Vst3HostTest
{
protected:
    void SetUp() override
    {
        Vst3HostTest::SetUp();

        if (HasFatalFailure())
            return;

        instance = createInstance();
        ASSERT_TRUE (instance->isReady());
        ASSERT_TRUE (instance->startProcessing (sampleRate, blockSize));
    }

    void TearDown() override { instance.reset(); }

    // Runs the next block of two sine waves, with the given changes arriving at its start.
    void processBlock (vst3host::ParameterChanges changes = {})
    {
        for (int i = 0; i < blockSize; ++i, ++samplePosition)
        {
            const auto t = static_cast<double> (samplePosition) / sampleRate;
            input[0][static_cast<size_t> (i)] = static_cast<float> (0.5 * std::sin (twoPi * 997.0 * t));
            input[1][static_cast<size_t> (i)] = static_cast<float> (0.3 * std::sin (twoPi * 211.0 * t + 1.0));
        }

        // Anything the plug-in fails to write stands out.
        for (auto& channel : output)
            std::fill (channel.begin(), channel.end(), 9.0f);

        ASSERT_TRUE (instance->process (changes, input, output));
    }

    // The largest difference between the last block's output and its input scaled by a gain
    // that moves in a straight line across the block, from start to end as JUCE's
    // applyGainRamp draws it.
    double deviationFromRamp (double start, double end) const
    {
        double deviation = 0.0;

        for (size_t channel = 0; channel < 2; ++channel)
        {
            for (size_t i = 0; i < static_cast<size_t> (blockSize); ++i)
            {
                const auto gain = start + static_cast<double> (i) * (end - start) / blockSize;
                deviation = std::max (deviation, std::abs (output[channel][i] - gain * input[channel][i]));
            }
        }

        return deviation;
    }

    double deviationFromGain (double gain) const { return deviationFromRamp (gain, gain); }

    static vst3host::ParameterChanges change (const char* id, double plainValue)
    {
        vst3host::ParameterChanges changes;
        changes.add (vst3ParameterIdFor (id), normalisedValueOf (parameterNamed (id), plainValue));
        return changes;
    }

    static vst3host::ParameterChanges hostBypass (bool on)
    {
        vst3host::ParameterChanges changes;
        changes.add (hostBypassParameterId, on ? 1.0 : 0.0);
        return changes;
    }

    std::unique_ptr<Vst3PluginInstance> instance;
    std::vector<std::vector<float>> input = std::vector<std::vector<float>> (2, std::vector<float> (blockSize));
    std::vector<std::vector<float>> output = std::vector<std::vector<float>> (2, std::vector<float> (blockSize));
    long samplePosition = 0;
};
} // namespace

// The smoother takes 20 ms (960 samples) from the old gain to the new one and is applied block
// by block: each block gets a straight line from the smoother's value at its start to its value
// at its end, so the ramp finishes with the block in which the smoother arrives.
TEST_F (Vst3ProcessingTest, InputTrimFromTheHostRampsOverTwentyMillisecondsToItsGain)
{
    constexpr double rampSamples = 960.0;
    const auto gainAfterFirstBlock = 1.0 + (trimGain - 1.0) * blockSize / rampSamples;

    processBlock (change ("inputTrimDb", trimDb));
    EXPECT_LT (deviationFromRamp (1.0, gainAfterFirstBlock), 1.0e-5);

    processBlock();
    EXPECT_LT (deviationFromRamp (gainAfterFirstBlock, trimGain), 1.0e-5);

    for (int block = 0; block < 2; ++block)
    {
        processBlock();
        EXPECT_LT (deviationFromGain (trimGain), 1.0e-5);
    }
}

TEST_F (Vst3ProcessingTest, OwnBypassLeavesTheAudioUntouched)
{
    auto changes = change ("inputTrimDb", trimDb);
    changes.add (vst3ParameterIdFor ("bypass"), 1.0);

    processBlock (std::move (changes));
    EXPECT_EQ (deviationFromGain (1.0), 0.0);

    for (int block = 1; block < 4; ++block)
    {
        processBlock();
        EXPECT_EQ (deviationFromGain (1.0), 0.0) << "block " << block;
    }

    // Switched off again, the trim that was set meanwhile takes over.
    processBlock (change ("bypass", 0.0));

    for (int block = 0; block < 3; ++block)
        processBlock();

    EXPECT_LT (deviationFromGain (trimGain), 1.0e-5);
}

TEST_F (Vst3ProcessingTest, HostBypassLeavesTheAudioUntouchedUntilSwitchedOff)
{
    processBlock (change ("inputTrimDb", trimDb));

    for (int block = 0; block < 3; ++block)
        processBlock();

    ASSERT_LT (deviationFromGain (trimGain), 1.0e-5);

    for (int block = 0; block < 3; ++block)
    {
        processBlock (block == 0 ? hostBypass (true) : vst3host::ParameterChanges {});
        EXPECT_EQ (deviationFromGain (1.0), 0.0) << "block " << block;
    }

    // Nothing of the chain ran meanwhile, so the settled trim applies at once.
    processBlock (hostBypass (false));
    EXPECT_LT (deviationFromGain (trimGain), 1.0e-5);
}
