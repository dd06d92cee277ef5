/*
 * Exercises MorvaneAudioProcessor as a plain object, with no host around it: its fixed answers,
 * program calls that leave state alone, its bus layouts, its parameter state and what still refers
 * to it after deletion, the independence of two instances, and the plug-in factory. Each test
 * builds its own processors, so no state passes between tests. The two helpers build a layout of
 * one input and one output bus, and a non-silent test signal. Tests that process audio call
 * prepareToPlay before processBlock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "processor/MorvaneAudioProcessor.h"

// createPluginFilter() is declared by juce_audio_processors.h (a second declaration here would
// trip -Wredundant-decls) and defined by the plug-in.

namespace
{
using BusesLayout = juce::AudioProcessor::BusesLayout;

// Holds exactly one input and one output bus, matching the processor's single main bus in each
// direction, so a layout check compares only these two channel sets.
BusesLayout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Writes the same sine to every channel: sample i is amplitude * sin(0.05 i). With amplitude 0.5,
// sample 0 is 0 and the peak of 0.5 falls near i = 31, where 0.05 * 31.4 is about pi/2. The input
// is therefore never silent, and the level meters must rise above their floor.
void fillWithSine (juce::AudioBuffer<float>& buffer, float amplitude)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, amplitude * std::sin (0.05f * (float) i));
}
} // namespace

TEST (ProcessorObject, NewProcessorGivesTheConstantAnswers)
{
    MorvaneAudioProcessor processor;

    EXPECT_EQ (processor.getName(), juce::String ("Morvane"));
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Negative indices and indices past the single program also give an empty name.
    for (auto index : { 0, 1, -1, 7, 1000 })
        EXPECT_TRUE (processor.getProgramName (index).isEmpty()) << "program " << index;

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    // The own "bypass" switch is an ordinary parameter; hosts add their own bypass after it.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    // -100 dB is the level reported before any block has been processed; later tests use it as the
    // floor to compare against.
    EXPECT_EQ (processor.getInputLevelDb(), -100.0f);
    EXPECT_EQ (processor.getOutputLevelDb(), -100.0f);
}

TEST (ProcessorObject, ProgramCallsChangeNothing)
{
    MorvaneAudioProcessor processor;
    // The trim is set to 6 dB first, so a program call that reset or loaded parameters would show
    // in the last check. convertTo0to1 maps the dB value into the normalised range that
    // setValueNotifyingHost takes.
    auto* trim = processor.getValueTreeState().getParameter ("inputTrimDb");
    ASSERT_NE (trim, nullptr);
    trim->setValueNotifyingHost (trim->convertTo0to1 (6.0f));

    for (auto index : { 0, 1, -1, 42 })
    {
        // Any index, even a negative or out-of-range one, leaves the current program at 0.
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 0) << "after selecting program " << index;
    }

    processor.changeProgramName (0, "Lead vocal");
    processor.changeProgramName (3, "Drums");
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_TRUE (processor.getProgramName (3).isEmpty());

    // Selecting a program must not reset or load parameter values.
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue ("inputTrimDb")->load(), 6.0f);
}

TEST (ProcessorObject, HasOneStereoInputBusAndOneStereoOutputBus)
{
    MorvaneAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);

    const auto* input = processor.getBus (true, 0);
    const auto* output = processor.getBus (false, 0);

    EXPECT_EQ (input->getName(), juce::String ("Input"));
    EXPECT_EQ (output->getName(), juce::String ("Output"));

    for (const auto* bus : { input, output })
    {
        SCOPED_TRACE (bus->getName().toStdString());
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabled());
        EXPECT_TRUE (bus->isEnabledByDefault());
    }

    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

    // No side chain or extra outputs can be added, and the main buses cannot be removed.
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canAddBus (false));
    EXPECT_FALSE (processor.canRemoveBus (true));
    EXPECT_FALSE (processor.canRemoveBus (false));
}

TEST (ProcessorObject, AcceptsOnlyMatchingMonoOrStereoMainBuses)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* description;
        Set input;
        Set output;
        bool accepted;
    };

    // Only mono to mono and stereo to stereo are accepted. Mismatched, disabled and wider sets are
    // refused, and so are two discrete channels: that set has two channels but is not stereo, so
    // the check compares sets, not channel counts.
    const Case cases[] = {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "disabled to disabled", Set::disabled(), Set::disabled(), false },
        { "stereo to disabled", Set::stereo(), Set::disabled(), false },
        { "disabled to stereo", Set::disabled(), Set::stereo(), false },
        { "LCR to LCR", Set::createLCR(), Set::createLCR(), false },
        { "quadraphonic to quadraphonic", Set::quadraphonic(), Set::quadraphonic(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "two discrete to two discrete", Set::discreteChannels (2), Set::discreteChannels (2), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // A new processor for each case, so a mono layout accepted in an earlier case cannot
        // change the stereo default that a refused case expects.
        MorvaneAudioProcessor processor;
        const auto layout = makeLayout (c.input, c.output);

        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted);

        // A host applies a layout through the base; a refused one leaves the stereo default.
        EXPECT_EQ (processor.setBusesLayout (layout), c.accepted);
        // For example, "mono to mono" gives 1 channel, and "mono to stereo" is refused and leaves
        // the 2 channels of the stereo default.
        EXPECT_EQ (processor.getTotalNumInputChannels(), c.accepted ? c.input.size() : 2);
        EXPECT_EQ (processor.getTotalNumOutputChannels(), c.accepted ? c.output.size() : 2);
    }
}

TEST (ProcessorObject, ValueTreeStateHasItsTypeAndNoUndoManager)
{
    MorvaneAudioProcessor processor;
    auto& state = processor.getValueTreeState();

    // The state refers back to the processor that owns it. With no undo manager, parameter changes
    // are not recorded for undo.
    EXPECT_EQ (&state.processor, &processor);
    EXPECT_EQ (state.state.getType(), juce::Identifier ("MorvaneParameters"));
    EXPECT_EQ (state.undoManager, nullptr);

    // The accessor hands out the same object every time.
    EXPECT_EQ (&processor.getValueTreeState(), &state);
}

TEST (ProcessorObject, NeverPreparedProcessorReleasesItsStateWhenDeleted)
{
    auto processor = std::make_unique<MorvaneAudioProcessor>();
    // This copy shares the processor's tree object and adds one reference, so the count is above 1
    // while the processor lives. Once the processor is deleted, this copy should be the only
    // holder, giving a count of 1.
    const auto tree = processor->getValueTreeState().state;
    ASSERT_GT (tree.getReferenceCount(), 1);

    processor.reset();

    // Nothing of the processor still holds on to its parameter tree.
    EXPECT_EQ (tree.getReferenceCount(), 1);
}

TEST (ProcessorObject, PreparedProcessorReleasesItsStateWhenDeleted)
{
    auto processor = std::make_unique<MorvaneAudioProcessor>();
    const auto tree = processor->getValueTreeState().state;

    // Switch every stage on so that all of them hold per-channel state.
    for (auto* id : { "highPassEnabled", "lowPassEnabled", "equalizerEnabled", "compressorEnabled" })
        processor->getValueTreeState().getParameter (id)->setValueNotifyingHost (1.0f);

    // Preparing and processing one block with every stage switched on builds all per-channel
    // state. Deleting the processor afterwards checks that none of that state keeps the tree
    // alive.
    processor->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    fillWithSine (buffer, 0.5f);
    processor->processBlock (buffer, midi);

    // Deleted without releaseResources, as a host may do.
    processor.reset();

    EXPECT_EQ (tree.getReferenceCount(), 1);
}

TEST (ProcessorObject, TwoProcessorsKeepTheirOwnParametersAndLevels)
{
    MorvaneAudioProcessor first;
    MorvaneAudioProcessor second;

    auto& firstState = first.getValueTreeState();
    auto& secondState = second.getValueTreeState();

    // Each instance creates its own parameter objects, so the same id gives different pointers.
    ASSERT_NE (firstState.getParameter ("midGainDb"), secondState.getParameter ("midGainDb"));

    auto* firstGain = firstState.getParameter ("midGainDb");
    firstGain->setValueNotifyingHost (firstGain->convertTo0to1 (-9.0f));
    secondState.getParameter ("bypass")->setValueNotifyingHost (1.0f);

    EXPECT_FLOAT_EQ (firstState.getRawParameterValue ("midGainDb")->load(), -9.0f);
    // The second processor still shows the default of 0 dB, so setting the first one's gain did
    // not reach it.
    EXPECT_EQ (secondState.getRawParameterValue ("midGainDb")->load(), 0.0f);
    EXPECT_EQ (firstState.getRawParameterValue ("bypass")->load(), 0.0f);
    EXPECT_EQ (secondState.getRawParameterValue ("bypass")->load(), 1.0f);

    // A block through one processor moves only that processor's levels.
    first.prepareToPlay (44100.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    fillWithSine (buffer, 0.5f);
    // Only the first processor is prepared and given a block, so only its meters may move above
    // -100 dB.
    first.processBlock (buffer, midi);

    EXPECT_GT (first.getInputLevelDb(), -100.0f);
    EXPECT_GT (first.getOutputLevelDb(), -100.0f);
    EXPECT_EQ (second.getInputLevelDb(), -100.0f);
    EXPECT_EQ (second.getOutputLevelDb(), -100.0f);

    // Pairs with the prepareToPlay above before the processor goes out of scope.
    first.releaseResources();
}

TEST (ProcessorObject, CreatePluginFilterReturnsANewMorvaneProcessor)
{
    // createPluginFilter hands over ownership of a new processor; the unique_ptr deletes each one
    // at the end of the test.
    std::unique_ptr<juce::AudioProcessor> first (createPluginFilter());
    std::unique_ptr<juce::AudioProcessor> second (createPluginFilter());

    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Two calls return two distinct objects, not one shared instance.
    EXPECT_NE (first.get(), second.get());

    EXPECT_NE (dynamic_cast<MorvaneAudioProcessor*> (first.get()), nullptr);
    EXPECT_NE (dynamic_cast<MorvaneAudioProcessor*> (second.get()), nullptr);
    EXPECT_EQ (first->getName(), juce::String ("Morvane"));
    // The factory's processor exposes the full set of 22 parameters to a host.
    EXPECT_EQ (first->getParameters().size(), 22);
}
