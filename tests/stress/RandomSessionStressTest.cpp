#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "processor/ParameterIds.h"
#include "support/JuceAssertionWatch.h"
#include "stress/OutputChecks.h"

// Drives one processor the way careless hosts do: random bus layouts, sample rates, announced
// and actual block sizes, buffers whose channel count disagrees with the layout, parameter
// values at the ends of their ranges, and preparation and release at random moments. Every
// block must leave finite samples and valid levels, and JUCE must not assert.
namespace
{
// Fixed so that a failure reproduces; MORVANE_STRESS_SEED runs another sequence.
constexpr juce::int64 defaultSeed = 20240611;
constexpr int totalBlocks = 20000;
constexpr int largestBlock = 4096;

const double sampleRates[] = { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
const int announcedBlockSizes[] = { 1, 16, 64, 128, 256, 441, 480, 512, 1024, 2048, 4096 };

juce::int64 stressSeed()
{
    if (const auto* text = std::getenv ("MORVANE_STRESS_SEED"))
        return juce::String (text).getLargeIntValue();

    return defaultSeed;
}

template <typename Item, size_t size>
const Item& pick (juce::Random& random, const Item (&items)[size])
{
    return items[random.nextInt (static_cast<int> (size))];
}

// Sizes a host may hand over regardless of what it announced: empty, single samples, odd
// lengths, exactly the announced size and more than it.
int randomBlockSize (juce::Random& random, int announced)
{
    switch (random.nextInt (6))
    {
        case 0:  return 0;
        case 1:  return 1;
        case 2:  return announced;
        case 3:  return juce::jmin (largestBlock, announced + 1 + random.nextInt (largestBlock));
        case 4:  return 2 * random.nextInt (largestBlock / 2) + 1;
        default: return random.nextInt (largestBlock + 1);
    }
}

// Usually as many channels as the layout has, otherwise any of 0 to 3.
int randomBufferChannels (juce::Random& random, int layoutChannels)
{
    return random.nextInt (10) < 7 ? layoutChannels : random.nextInt (4);
}

void fillWithRandomSignal (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    const auto kind = random.nextInt (7);
    const auto denormal = std::numeric_limits<float>::denorm_min();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            switch (kind)
            {
                case 0:  samples[i] = 0.0f; break;
                case 1:  samples[i] = random.nextFloat() * 2.0f - 1.0f; break;
                case 2:  samples[i] = (random.nextFloat() * 2.0f - 1.0f) * 16.0f; break; // +24 dB
                case 3:  samples[i] = (i / 37) % 2 == 0 ? 1.0f : -1.0f; break;
                case 4:  samples[i] = 1.0f; break;
                case 5:  samples[i] = i == 0 ? 1.0f : 0.0f; break;
                default: samples[i] = static_cast<float> (i % 100) * denormal; break;
            }
        }
    }
}

// As a host's automation would: the normalised ends of the range or anything between. The
// plug-in's own bypass is mostly left off, so that most blocks run the chain.
void moveRandomParameters (juce::AudioProcessor& processor, juce::Random& random)
{
    const auto& parameters = processor.getParameters();
    const auto count = 1 + random.nextInt (4);

    for (int i = 0; i < count; ++i)
    {
        auto* parameter = parameters[random.nextInt (parameters.size())];

        if (dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID == ParameterIds::bypass)
        {
            parameter->setValueNotifyingHost (random.nextInt (4) == 0 ? 1.0f : 0.0f);
            continue;
        }

        switch (random.nextInt (3))
        {
            case 0:  parameter->setValueNotifyingHost (0.0f); break;
            case 1:  parameter->setValueNotifyingHost (1.0f); break;
            default: parameter->setValueNotifyingHost (random.nextFloat()); break;
        }
    }
}

enum class Transition
{
    newLayoutAndPrepare, // deactivate, change the bus layout, activate with new settings
    prepareAgain,        // new settings without a release in between
    release,             // deactivated: blocks arrive unprepared
    keep
};
} // namespace

TEST (ProcessorStress, RandomHostSessionsKeepOutputFiniteAndLevelsValid)
{
    const auto seed = stressSeed();
    SCOPED_TRACE ("seed " + juce::String (seed).toStdString() + " (set MORVANE_STRESS_SEED to repeat another)");
    RecordProperty ("seed", juce::String (seed).toStdString());

    JuceAssertionWatch assertions;
    juce::Random random (seed);
    MorvaneAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    auto layout = juce::AudioChannelSet::stereo();
    auto announced = 512;
    auto sampleRate = 44100.0;
    auto isPrepared = false;
    auto blocks = 0;

    for (int session = 0; blocks < totalBlocks; ++session)
    {
        const auto transition = session == 0 ? Transition::keep : static_cast<Transition> (random.nextInt (4));

        if (transition == Transition::newLayoutAndPrepare)
        {
            processor.releaseResources();
            layout = random.nextBool() ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            juce::AudioProcessor::BusesLayout buses;
            buses.inputBuses.add (layout);
            buses.outputBuses.add (layout);
            ASSERT_TRUE (processor.setBusesLayout (buses));
        }

        if (transition == Transition::newLayoutAndPrepare || transition == Transition::prepareAgain)
        {
            sampleRate = pick (random, sampleRates);
            announced = pick (random, announcedBlockSizes);
            processor.setRateAndBufferSizeDetails (sampleRate, announced);
            processor.prepareToPlay (sampleRate, announced);
            isPrepared = true;
        }
        else if (transition == Transition::release)
        {
            processor.releaseResources();
            isPrepared = false;
        }

        const auto description = "session " + juce::String (session) + ": " + layout.getDescription()
                               + ", " + juce::String (sampleRate) + " Hz, announced " + juce::String (announced)
                               + (isPrepared ? ", prepared" : ", not prepared");
        SCOPED_TRACE (description.toStdString());

        const auto sessionBlocks = 10 + random.nextInt (70);

        for (int i = 0; i < sessionBlocks; ++i, ++blocks)
        {
            if (random.nextBool())
                moveRandomParameters (processor, random);

            const auto channels = randomBufferChannels (random, layout.size());
            const auto numSamples = randomBlockSize (random, announced);
            buffer.setSize (channels, numSamples, false, false, true);
            fillWithRandomSignal (buffer, random);

            processor.processBlock (buffer, midi);

            const auto where = "block " + std::to_string (i) + " of " + std::to_string (numSamples)
                             + " samples in " + std::to_string (channels) + " channels";
            ASSERT_TRUE (allSamplesFinite (buffer)) << where;
            ASSERT_TRUE (isValidLevel (processor.getInputLevelDb())) << where << ", input";
            ASSERT_TRUE (isValidLevel (processor.getOutputLevelDb())) << where << ", output";
            ASSERT_EQ (assertions.getCount(), 0) << where << ": JUCE asserted (see the log)";
        }
    }
}
