#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "processor/ParameterIds.h"
#include "support/JuceAssertionWatch.h"
#include "stress/MessageLoopPump.h"
#include "stress/OutputChecks.h"

// The threads of a running plug-in: an audio thread processes blocks inside the callback lock,
// as the wrappers do, while the message thread saves and restores state, automates parameters
// and keeps an editor whose timer reads the levels. Between runs the host deactivates and
// reactivates with other settings. Built with ThreadSanitizer this finds data races; in any
// build it checks that the audio stays finite and the levels valid throughout.
namespace
{
constexpr juce::int64 seed = 7310;
constexpr auto runLength = std::chrono::milliseconds (600);

// A wrapper's audio callback: blocks of random size up to twice the announced one, filled with
// noise, one after another until it is destroyed.
class AudioThread
{
public:
    AudioThread (MorvaneAudioProcessor& processorToUse, int channels, int largestBlock, juce::int64 threadSeed)
        : processor (processorToUse),
          thread ([this, channels, largestBlock, threadSeed] { run (channels, largestBlock, threadSeed); })
    {
    }

    ~AudioThread()
    {
        shouldStop = true;
        thread.join();
    }

    int getBlockCount() const { return blockCount.load(); }
    int getNonFiniteBlockCount() const { return nonFiniteBlockCount.load(); }

private:
    void run (int channels, int largestBlock, juce::int64 threadSeed)
    {
        juce::Random random (threadSeed);
        juce::AudioBuffer<float> buffer (channels, largestBlock);
        juce::MidiBuffer midi;

        while (! shouldStop.load())
        {
            buffer.setSize (channels, random.nextInt (largestBlock + 1), false, false, true);

            for (int channel = 0; channel < channels; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

            {
                const juce::ScopedLock callbackLock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            if (! allSamplesFinite (buffer))
                ++nonFiniteBlockCount;

            ++blockCount;
        }
    }

    MorvaneAudioProcessor& processor;
    std::atomic<bool> shouldStop { false };
    std::atomic<int> blockCount { 0 };
    std::atomic<int> nonFiniteBlockCount { 0 };
    std::thread thread; // last, so that it starts once everything above exists
};

juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

bool isBypass (const juce::AudioProcessorParameter& parameter)
{
    return dynamic_cast<const juce::RangedAudioParameter&> (parameter).paramID == ParameterIds::bypass;
}

// States that a host might restore: another instance's at the range ends and at random values,
// one with values no parameter accepts plus an unknown child, a cut-off block and an empty one.
// All leave the plug-in's own bypass off, so that restores overlap blocks that run the chain.
std::vector<juce::MemoryBlock> makeStatesToRestore (juce::Random& random)
{
    std::vector<juce::MemoryBlock> states;

    {
        MorvaneAudioProcessor other;
        states.push_back (saveState (other));

        for (auto normalised : { 0.0f, 1.0f, -1.0f })
        {
            for (auto* parameter : other.getParameters())
                if (! isBypass (*parameter))
                    parameter->setValueNotifyingHost (normalised < 0.0f ? random.nextFloat() : normalised);

            states.push_back (saveState (other));
        }

        const char* const unusable[] = { "nan", "inf", "-inf", "1e30", "-1e30", "abc" };
        juce::XmlElement root ("MorvaneParameters");
        auto index = 0;

        for (auto* parameter : other.getParameters())
        {
            auto* child = root.createNewChildElement ("PARAM");
            child->setAttribute ("id", dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID);
            child->setAttribute ("value", isBypass (*parameter) ? "0" : unusable[index++ % juce::numElementsInArray (unusable)]);
        }

        root.createNewChildElement ("PARAM")->setAttribute ("id", "notAParameter");
        states.emplace_back();
        juce::AudioProcessor::copyXmlToBinary (root, states.back());
    }

    states.emplace_back (states[1].getData(), states[1].getSize() / 2);
    states.emplace_back();
    return states;
}

struct Activation
{
    juce::AudioChannelSet layout;
    double sampleRate;
    int blockSize;
};
} // namespace

TEST (ProcessorConcurrency, MessageThreadWorkOverlapsBlockProcessing)
{
    SCOPED_TRACE ("seed " + std::to_string (seed));
    JuceAssertionWatch assertions;
    juce::Random random (seed);

    MorvaneAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto states = makeStatesToRestore (random);
    const auto& parameters = processor.getParameters();

    const Activation activations[] = {
        { juce::AudioChannelSet::stereo(), 44100.0, 512 },
        { juce::AudioChannelSet::mono(), 96000.0, 128 },
        { juce::AudioChannelSet::stereo(), 8000.0, 64 },
        { juce::AudioChannelSet::stereo(), 192000.0, 1024 },
        { juce::AudioChannelSet::mono(), 48000.0, 480 },
    };

    auto levelFailures = 0;
    auto activationIndex = 0;
    int tally[6] = {}; // how often each kind of message-thread work ran
    auto blocks = 0;
    auto editorReopens = 0;

    for (const auto& activation : activations)
    {
        SCOPED_TRACE (activation.layout.getDescription().toStdString() + ", "
                      + std::to_string (activation.sampleRate) + " Hz, " + std::to_string (activation.blockSize));

        // Deactivated, the host may change the layout; then it activates with new settings.
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (activation.layout);
        buses.outputBuses.add (activation.layout);
        ASSERT_TRUE (processor.setBusesLayout (buses));
        processor.setRateAndBufferSizeDetails (activation.sampleRate, activation.blockSize);
        processor.prepareToPlay (activation.sampleRate, activation.blockSize);

        {
            AudioThread audio (processor, activation.layout.size(), 2 * activation.blockSize, seed + ++activationIndex);
            const auto end = std::chrono::steady_clock::now() + runLength;

            while (std::chrono::steady_clock::now() < end)
            {
                const auto work = random.nextInt (6);
                ++tally[work];

                switch (work)
                {
                    case 0:
                        states[static_cast<size_t> (random.nextInt (static_cast<int> (states.size())))] = saveState (processor);
                        break;

                    case 1:
                    {
                        const auto& state = states[static_cast<size_t> (random.nextInt (static_cast<int> (states.size())))];
                        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                        break;
                    }

                    case 2:
                    {
                        // One automation gesture, as a host writes it: both ends of the range,
                        // then values between.
                        auto* parameter = parameters[random.nextInt (parameters.size())];
                        parameter->beginChangeGesture();

                        for (int step = 0; step < 8; ++step)
                            parameter->setValueNotifyingHost (step == 0 ? 0.0f : step == 1 ? 1.0f : random.nextFloat());

                        parameter->endChangeGesture();
                        break;
                    }

                    case 3:
                        if (! isValidLevel (processor.getInputLevelDb()) || ! isValidLevel (processor.getOutputLevelDb()))
                            ++levelFailures;
                        break;

                    case 4:
                        if (random.nextInt (40) == 0)
                        {
                            // The host closes the view and opens it again.
                            editor.reset();
                            editor.reset (processor.createEditor());
                            ++editorReopens;
                        }
                        break;

                    default:
                        pumpMessageLoop (1 + random.nextInt (40));
                        break;
                }
            }

            EXPECT_GT (audio.getBlockCount(), 0);
            EXPECT_EQ (audio.getNonFiniteBlockCount(), 0);
            blocks += audio.getBlockCount();
        }

        processor.releaseResources();
    }

    editor.reset();
    RecordProperty ("blocks", blocks);
    RecordProperty ("saves", tally[0]);
    RecordProperty ("restores", tally[1]);
    RecordProperty ("gestures", tally[2]);
    RecordProperty ("levelReads", tally[3]);
    RecordProperty ("messageLoopRuns", tally[5]);
    RecordProperty ("editorReopens", editorReopens);
    EXPECT_EQ (levelFailures, 0);
    EXPECT_EQ (assertions.getCount(), 0) << "JUCE asserted (see the log)";
}
