/*
 * Builds the processor with one stereo input and one stereo output bus and a parameter state made
 * from createParameterLayout, and answers the host's fixed queries: no tail, no MIDI in or out,
 * one unnamed program whose selection and renaming do nothing, and an editor made on request.
 * createPluginFilter is the function JUCE's plug-in wrappers call to create each instance.
 */
#include "processor/MorvaneAudioProcessor.h"

#include "editor/MorvaneAudioProcessorEditor.h"

MorvaneAudioProcessor::MorvaneAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier ("MorvaneParameters"), createParameterLayout())
{
}

MorvaneAudioProcessor::~MorvaneAudioProcessor() = default;

const juce::String MorvaneAudioProcessor::getName() const
{
    return "Morvane";
}

double MorvaneAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool MorvaneAudioProcessor::acceptsMidi() const
{
    return false;
}

bool MorvaneAudioProcessor::producesMidi() const
{
    return false;
}

bool MorvaneAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* MorvaneAudioProcessor::createEditor()
{
    return new MorvaneAudioProcessorEditor (*this);
}

bool MorvaneAudioProcessor::hasEditor() const
{
    return true;
}

int MorvaneAudioProcessor::getNumPrograms()
{
    return 1;
}

int MorvaneAudioProcessor::getCurrentProgram()
{
    return 0;
}

void MorvaneAudioProcessor::setCurrentProgram (int) {}

const juce::String MorvaneAudioProcessor::getProgramName (int)
{
    return {};
}

void MorvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool MorvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Buses that differ are refused, so mono in with stereo out fails; only mono to mono or stereo
    // to stereo passes, and a disabled pair (both empty) is refused too.
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    if (in != out)
        return false;

    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MorvaneAudioProcessor();
}
