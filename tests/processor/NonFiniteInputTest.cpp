#include <limits>

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

// A host may hand over a block with a sample that is not finite (a broken source, a plug-in in
// front that blew up). That block cannot come out clean, but no stage may keep such a value in
// its state: from the next finite block on, the output is what a freshly prepared processor
// gives for the same audio.

namespace
{
using namespace ProcessorHarness;
using namespace ParameterIds;

struct StageCase
{
    const char* name;
    std::vector<const char*> switches;
};

const StageCase stageCases[] = {
    { "high-pass", { highPassEnabled } },
    { "low-pass", { lowPassEnabled } },
    { "equalizer", { equalizerEnabled } },
    { "compressor", { compressorEnabled } },
    { "every stage", { highPassEnabled, lowPassEnabled, equalizerEnabled, compressorEnabled } },
};

const float badSamples[] = { std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() };

// Settings that make every stage work on the test signal: the compressor well into gain
// reduction, the filters and bands far from flat.
void setUp (MorvaneAudioProcessor& processor, const StageCase& stages, int blockSize)
{
    for (const auto* id : stages.switches)
        setSwitch (processor, id, true);

    setParameter (processor, highPassFrequency, 300.0f);
    setParameter (processor, lowPassFrequency, 3000.0f);
    setParameter (processor, lowShelfGainDb, 12.0f);
    setParameter (processor, midGainDb, -12.0f);
    setParameter (processor, highShelfGainDb, 9.0f);
    setParameter (processor, compressorThresholdDb, -40.0f);
    setParameter (processor, compressorRatio, 10.0f);
    setParameter (processor, compressorMakeupDb, 12.0f);
    processor.prepareToPlay (48000.0, blockSize);
}

TEST (NonFiniteInput, NoStageKeepsANonFiniteSample)
{
    for (const auto& stages : stageCases)
    {
        for (const auto bad : badSamples)
        {
            for (const auto blockSize : { 64, 480 })
            {
                // The first and the last sample of the block: a filter that takes in the last
                // one ends the block with it in its state.
                for (const auto position : { 0, blockSize - 1 })
                {
                    SCOPED_TRACE (testing::Message() << stages.name << ", " << bad << ", blocks of " << blockSize
                                                     << ", at sample " << position);
                    MorvaneAudioProcessor processor;
                    setUp (processor, stages, blockSize);

                    auto before = makeNoise (2, blockSize * 4, 0.5f, 7);
                    processInBlocks (processor, before, blockSize);

                    auto poisoned = makeNoise (2, blockSize, 0.5f, 8);
                    poisoned.setSample (0, position, bad);
                    processBlock (processor, poisoned);

                    const auto after = makeNoise (2, blockSize * 3, 0.5f, 9);
                    auto output = after;
                    processInBlocks (processor, output, blockSize);

                    MorvaneAudioProcessor fresh;
                    setUp (fresh, stages, blockSize);
                    auto expected = after;
                    processInBlocks (fresh, expected, blockSize);

                    EXPECT_TRUE (allFinite (output));
                    EXPECT_EQ (maxAbsDifference (output, expected), 0.0f);
                    EXPECT_GT (processor.getOutputLevelDb(), -40.0f);
                }
            }
        }
    }
}

// Only the stages that took in the sample start afresh; one that was off keeps the state in
// which it went off, and resumes from it.
TEST (NonFiniteInput, StagesThatWereOffKeepTheirState)
{
    constexpr int blockSize = 256;

    auto run = [] (bool poison)
    {
        MorvaneAudioProcessor processor;
        setUp (processor, { "low-pass then compressor", { lowPassEnabled, compressorEnabled } }, blockSize);

        auto warmUp = makeNoise (2, blockSize * 4, 0.5f, 3);
        processInBlocks (processor, warmUp, blockSize);

        setSwitch (processor, lowPassEnabled, false);
        auto block = makeNoise (2, blockSize, 0.5f, 4);

        if (poison)
            block.setSample (1, 10, std::numeric_limits<float>::quiet_NaN());

        processBlock (processor, block);

        setSwitch (processor, lowPassEnabled, true);
        setSwitch (processor, compressorEnabled, false);
        auto output = makeNoise (2, blockSize, 0.5f, 5);
        processBlock (processor, output);
        return output;
    };

    const auto clean = run (false);
    const auto poisoned = run (true);

    EXPECT_TRUE (allFinite (poisoned));
    EXPECT_EQ (maxAbsDifference (clean, poisoned), 0.0f) << "the low-pass resumes from where it went off";
}
} // namespace
