/*
 * Checks that the processor copes with buffers whose shape differs from what prepareToPlay
 * announced: other channel counts, no channels, blocks longer than prepared, and blocks of zero
 * samples. Most tests build a processor and a twin set up the same way, give the twin a buffer of
 * the expected shape, and compare the results channel by channel with channelsIdentical. Channels
 * beyond the prepared layout are compared with the unprocessed input instead. setUpBusyChain must
 * run before any processing, since it also calls prepareToPlay.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

// Hosts do not always hand over the buffer that the preparation announced: other channel
// counts, longer blocks, empty blocks. The processor must stay within the buffer and within
// what it prepared, treat the channels it knows as usual and leave the others alone.

namespace
{
using namespace ProcessorHarness;
using namespace ParameterIds;

constexpr double sampleRate = 48000.0;
// The size passed to prepareToPlay and used for most buffers; BlocksLongerThanAnnounced prepares
// for 64 instead.
constexpr int blockSize = 512;

// Every stage on, and trims that are still ramping during the first blocks.
void setUpBusyChain (MorvaneAudioProcessor& processor)
{
    switchEveryStageOn (processor);
    // The trims and polarity are set after this call, so they change on an already prepared
    // processor.
    processor.prepareToPlay (sampleRate, blockSize);
    setParameter (processor, inputTrimDb, -3.0f);
    setParameter (processor, outputTrimDb, 2.0f);
    setSwitch (processor, polarityInvert, true);
}

TEST (BufferShape, StereoPreparedProcessorGivenOtherChannelCounts)
{
    // One channel is fewer than the prepared stereo layout; three and four are more.
    for (const auto numChannels : { 1, 3, 4 })
    {
        SCOPED_TRACE (testing::Message() << numChannels << " channels");
        MorvaneAudioProcessor processor, stereoTwin;
        setUpBusyChain (processor);
        setUpBusyChain (stereoTwin);

        for (int block = 0; block < 4; ++block)
        {
            // The fourth argument changes per block so each block is different noise; the twin's
            // buffer below uses the same arguments.
            const auto input = makeNoise (numChannels, blockSize, 0.9f, block + 1);
            auto output = input;
            processBlock (processor, output);

            auto stereo = makeNoise (2, blockSize, 0.9f, block + 1);
            // Only channel 0 is copied from the input; channel 1 of the twin keeps what makeNoise
            // produced for two channels.
            stereo.copyFrom (0, 0, input, 0, 0, blockSize);
            processBlock (stereoTwin, stereo);

            EXPECT_TRUE (allFinite (output));

            // With one channel only channel 0 is compared; with three or four, both prepared
            // channels must match the stereo twin.
            for (int channel = 0; channel < juce::jmin (numChannels, 2); ++channel)
                EXPECT_TRUE (channelsIdentical (output, channel, stereo, channel)) << "channel " << channel;

            // Does not run for one channel; for three and four, channels 2 and up must come back
            // exactly as they went in.
            for (int channel = 2; channel < numChannels; ++channel)
                EXPECT_TRUE (channelsIdentical (output, channel, input, channel)) << "channel " << channel << " passes untouched";
        }
    }
}

TEST (BufferShape, BufferWithoutChannels)
{
    MorvaneAudioProcessor processor;
    setUpBusyChain (processor);

    for (int block = 0; block < 3; ++block)
    {
        // Zero channels but a normal length, so there is nothing to read or write.
        juce::AudioBuffer<float> empty (0, blockSize);
        processBlock (processor, empty);
        // -100 dB is the reading the test expects from the meters when there is no signal.
        EXPECT_EQ (processor.getInputLevelDb(), -100.0f);
        EXPECT_EQ (processor.getOutputLevelDb(), -100.0f);
    }

    // After three channel-less blocks, an ordinary stereo block must still give finite samples.
    auto stereo = makeNoise (2, blockSize, 0.9f);
    processBlock (processor, stereo);
    EXPECT_TRUE (allFinite (stereo));
}

TEST (BufferShape, MonoPreparedProcessorGivenStereoBuffers)
{
    MorvaneAudioProcessor processor, monoTwin;

    for (auto* p : { &processor, &monoTwin })
    {
        // ASSERT stops the test if the mono layout is refused, since every comparison below
        // depends on it.
        ASSERT_TRUE (useMonoLayout (*p));
        setUpBusyChain (*p);
    }

    for (int block = 0; block < 4; ++block)
    {
        const auto input = makeNoise (2, blockSize, 0.9f, block + 1);
        auto output = input;
        processBlock (processor, output);

        // The twin sees only the first channel, which is what a mono layout covers.
        juce::AudioBuffer<float> mono (1, blockSize);
        mono.copyFrom (0, 0, input, 0, 0, blockSize);
        processBlock (monoTwin, mono);

        EXPECT_TRUE (channelsIdentical (output, 0, mono, 0));
        EXPECT_TRUE (channelsIdentical (output, 1, input, 1)) << "the channel beyond the layout passes untouched";
    }
}

// With the gains settled, the chain works sample by sample, so one long block must give what
// the announced block size gives.
TEST (BufferShape, BlocksLongerThanAnnounced)
{
    MorvaneAudioProcessor processor, twin;

    for (auto* p : { &processor, &twin })
    {
        switchEveryStageOn (*p);
        // Set before prepareToPlay, unlike in setUpBusyChain.
        setParameter (*p, inputTrimDb, 6.0f);
        p->prepareToPlay (sampleRate, 64);
    }

    // 4096 samples is 64 times the announced size of 64.
    const auto input = makeNoise (2, 4096, 0.9f);
    auto longBlock = input, announcedBlocks = input;
    processBlock (processor, longBlock);
    // Splits the same input into 64-sample blocks, the size the twin was prepared for.
    processInBlocks (twin, announcedBlocks, 64);

    EXPECT_TRUE (allFinite (longBlock));
    EXPECT_TRUE (channelsIdentical (longBlock, 0, announcedBlocks, 0));
    EXPECT_TRUE (channelsIdentical (longBlock, 1, announcedBlocks, 1));
}

// An empty block changes no sample and no smoother value, and reads as silence.
TEST (BufferShape, BlockOfZeroSamples)
{
    MorvaneAudioProcessor processor, twin;
    setUpBusyChain (processor);
    setUpBusyChain (twin);

    auto first = makeNoise (2, blockSize, 0.9f, 1);
    auto firstTwin = first;
    processBlock (processor, first);
    processBlock (twin, firstTwin);
    // Both meters must show signal first, so the -100 dB checks after the empty block prove it
    // reset them.
    ASSERT_GT (processor.getInputLevelDb(), -100.0f);
    ASSERT_GT (processor.getOutputLevelDb(), -100.0f);

    auto backing = makeConstant (2, 8, 0.25f);
    // Points at backing's memory but claims 0 samples; any write by the processor would show in
    // backing, which must still read 0.25.
    juce::AudioBuffer<float> empty (backing.getArrayOfWritePointers(), 2, 0);
    processBlock (processor, empty);

    EXPECT_EQ (processor.getInputLevelDb(), -100.0f);
    EXPECT_EQ (processor.getOutputLevelDb(), -100.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < backing.getNumSamples(); ++i)
            ASSERT_EQ (backing.getSample (channel, i), 0.25f);

    // The twin never saw the empty block, so identical output shows that the empty block left
    // every gain and filter state unchanged.
    const auto next = makeNoise (2, 4 * blockSize, 0.9f, 2);
    auto a = next, b = next;
    processInBlocks (processor, a, blockSize);
    processInBlocks (twin, b, blockSize);

    EXPECT_TRUE (channelsIdentical (a, 0, b, 0));
    EXPECT_TRUE (channelsIdentical (a, 1, b, 1));
}
} // namespace
