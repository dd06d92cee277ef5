#include "editor/MorvaneAudioProcessorEditor.h"

MorvaneAudioProcessorEditor::MorvaneAudioProcessorEditor (MorvaneAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), audioProcessor (processorToUse)
{
    setSize (1090, 520);
}

MorvaneAudioProcessorEditor::~MorvaneAudioProcessorEditor() = default;
