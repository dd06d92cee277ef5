#include "editor/MorvaneAudioProcessorEditor.h"

void MorvaneAudioProcessorEditor::resized() {}

void MorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF17191D));
}
