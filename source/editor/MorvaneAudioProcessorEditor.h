#pragma once

#include "processor/MorvaneAudioProcessor.h"

class MorvaneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit MorvaneAudioProcessorEditor (MorvaneAudioProcessor& processorToUse);
    ~MorvaneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    MorvaneAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneAudioProcessorEditor)
};
