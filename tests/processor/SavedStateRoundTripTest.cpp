#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "support/StateBlocks.h"

using namespace StateBlocks;

namespace
{
// Counts every way a restore could tell the host or an editor about a change.
struct ChangeCounter : juce::AudioProcessorListener,
                       juce::AudioProcessorParameter::Listener
{
    explicit ChangeCounter (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);

        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~ChangeCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);

        processor.removeListener (this);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++calls; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++calls; }
    void parameterValueChanged (int, float) override { ++calls; }
    void parameterGestureChanged (int, bool) override { ++calls; }

    juce::AudioProcessor& processor;
    int calls = 0;
};

// Sets every parameter to a random position of its travel, as a host's automation would.
void randomiseParameters (MorvaneAudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}
} // namespace

TEST (SavedStateRoundTrip, NewProcessorReproducesEveryValueAndTheBlock)
{
    juce::Random random (20240611);

    for (int round = 0; round < 25; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        MorvaneAudioProcessor original;
        randomiseParameters (original, random);

        // Ends of the ranges and a switch turned on, beside the random values.
        setRawValue (original, "lowPassFrequency", 20000.0f);
        setRawValue (original, "compressorAttackMs", 0.1f);
        setRawValue (original, "polarityInvert", 1.0f);

        const auto expected = rawValues (original);
        const auto block = save (original);

        MorvaneAudioProcessor copy;
        restore (copy, block);

        EXPECT_EQ (rawValues (copy), expected);
        EXPECT_EQ (save (copy), block);
    }
}

TEST (SavedStateRoundTrip, TwoSavesWithoutChangeAreEqual)
{
    MorvaneAudioProcessor processor;
    EXPECT_EQ (save (processor), save (processor));

    juce::Random random (7);
    randomiseParameters (processor, random);
    const auto first = save (processor);
    EXPECT_EQ (first, save (processor));

    MorvaneAudioProcessor other;
    EXPECT_NE (first, save (other));
}

TEST (SavedStateRoundTrip, RestoringTheCurrentValuesInformsNobody)
{
    MorvaneAudioProcessor fresh;
    MorvaneAudioProcessor changed;
    juce::Random random (99);
    randomiseParameters (changed, random);

    for (auto* processor : { &fresh, &changed })
    {
        const auto block = save (*processor);
        const auto before = rawValues (*processor);

        ChangeCounter counter (*processor);
        restore (*processor, block);

        EXPECT_EQ (counter.calls, 0);
        EXPECT_EQ (rawValues (*processor), before);
        EXPECT_EQ (save (*processor), block);
    }

    // The counter does hear a restore that changes something.
    ChangeCounter counter (fresh);
    restore (fresh, save (changed));
    EXPECT_GT (counter.calls, 0);
}

// Whatever a restore takes from the fuzzer's seeds (whole states, damaged ones, hostile ones),
// a new processor takes back from the next save.
TEST (SavedStateRoundTrip, SaveAfterEachFuzzSeedRestoresAlike)
{
    const auto corpus = juce::File (__FILE__).getSiblingFile ("../../fuzz/corpus/state");
    const auto seeds = corpus.findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (seeds.isEmpty()) << corpus.getFullPathName();

    for (const auto& seed : seeds)
    {
        SCOPED_TRACE (seed.getFileName());

        juce::MemoryBlock block;
        ASSERT_TRUE (seed.loadFileAsData (block));

        MorvaneAudioProcessor processor;
        restore (processor, block);
        EXPECT_TRUE (saveRestoresAlike (processor));
    }
}
