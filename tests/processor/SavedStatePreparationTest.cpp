/*
 * Checks that values restored before prepareToPlay govern the first processed block. A constant
 * input of 1.0 must leave every sample at the case's gain, with no ramp from the defaults.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "processor/MorvaneAudioProcessor.h"
#include "support/StateBlocks.h"

using namespace StateBlocks;

// A state restored before the first preparation (as the standalone program does at start-up)
// is what the first block plays with: the trims start at their restored gains, without a ramp.
TEST (SavedStateBeforePreparation, FirstBlockPlaysWithRestoredValues)
{
    struct PreparationCase
    {
        const char* name;
        juce::String children;
        float expectedGain;
    };

    // -6 dB is 10^(-6/20) ≈ 0.501. Two trims add to -12 dB ≈ 0.251, and the polarity switch
    // negates it.
    const PreparationCase cases[] {
        { "input trim -6 dB", param ("inputTrimDb", "-6.0"), std::pow (10.0f, -6.0f / 20.0f) },
        { "input and output trims -6 dB, polarity inverted",
          param ("inputTrimDb", "-6.0") + param ("outputTrimDb", "-6.0") + param ("polarityInvert", "1.0"),
          -std::pow (10.0f, -12.0f / 20.0f) },
    };

    constexpr int blockSize = 256;

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);

        MorvaneAudioProcessor processor;
        restore (processor, makeBlock (document (row.children)));
        // The restore comes before preparation, so preparation must take its starting gains from
        // the restored values.
        processor.prepareToPlay (48000.0, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, blockSize);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        float largestError = 0.0f;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                largestError = std::max (largestError, std::abs (buffer.getSample (channel, i) - row.expectedGain));

        EXPECT_LT (largestError, 1.0e-5f);
        processor.releaseResources();
    }
}
