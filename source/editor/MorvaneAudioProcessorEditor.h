/*
 * Declares the editor's children as direct members, in the order their teardown needs. C++
 * destroys members in reverse order of declaration, so the attachments go first, then the meters,
 * switches and sliders, and the labels last. audioProcessor supplies both the parameter state and
 * the meter levels, and the Timer base drives the meter updates.
 */
#pragma once

#include <memory>

#include "editor/LevelMeter.h"
#include "processor/MorvaneAudioProcessor.h"

// The plug-in's window: a title over six column panels (Meters, Input, Filters, EQ, Dynamics,
// Output) holding sixteen knobs and six switches bound to the parameters, and two meters that
// follow the processor's levels. It keeps no state beyond its children.
class MorvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer
{
public:
    // Keeps a reference to the processor, so the processor must outlive the editor.
    explicit MorvaneAudioProcessorEditor (MorvaneAudioProcessor& processorToUse);
    ~MorvaneAudioProcessorEditor() override;

    // Fills the background and the six column panels. Children are drawn over them.
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Copies the processor's latest levels into the meters.
    void timerCallback() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Each helper styles one child and makes it a visible child of the editor.
    void setUpSectionLabel (juce::Label& label, const juce::String& text);
    void setUpToggle (juce::ToggleButton& button);
    void setUpKnob (juce::Slider& slider, juce::Label& caption, const juce::String& captionText);

    // Read for its parameter state in the constructor and for its levels on every timer tick.
    MorvaneAudioProcessor& audioProcessor;

    juce::Label titleLabel;

    juce::Label metersLabel;
    juce::Label inputLabel;
    juce::Label filtersLabel;
    juce::Label eqLabel;
    juce::Label dynamicsLabel;
    juce::Label outputLabel;

    // One caption per knob, placed directly under its slider by resized().
    juce::Label inputTrimCaption;
    juce::Label highPassFrequencyCaption;
    juce::Label lowPassFrequencyCaption;
    juce::Label lowShelfFrequencyCaption;
    juce::Label lowShelfGainCaption;
    juce::Label midFrequencyCaption;
    juce::Label midGainCaption;
    juce::Label midQCaption;
    juce::Label highShelfFrequencyCaption;
    juce::Label highShelfGainCaption;
    juce::Label thresholdCaption;
    juce::Label ratioCaption;
    juce::Label attackCaption;
    juce::Label releaseCaption;
    juce::Label makeupCaption;
    juce::Label outputTrimCaption;

    // Ranges and values come from the attachments, not from the setup code.
    juce::Slider inputTrimSlider;
    juce::Slider highPassFrequencySlider;
    juce::Slider lowPassFrequencySlider;
    juce::Slider lowShelfFrequencySlider;
    juce::Slider lowShelfGainSlider;
    juce::Slider midFrequencySlider;
    juce::Slider midGainSlider;
    juce::Slider midQSlider;
    juce::Slider highShelfFrequencySlider;
    juce::Slider highShelfGainSlider;
    juce::Slider thresholdSlider;
    juce::Slider ratioSlider;
    juce::Slider attackSlider;
    juce::Slider releaseSlider;
    juce::Slider makeupSlider;
    juce::Slider outputTrimSlider;

    // Six on/off switches, each bound to a switch parameter.
    juce::ToggleButton polarityButton;
    juce::ToggleButton bypassButton;
    juce::ToggleButton highPassButton;
    juce::ToggleButton lowPassButton;
    juce::ToggleButton equalizerButton;
    juce::ToggleButton compressorButton;

    // Both meters get their levels only through timerCallback.
    LevelMeter inputMeter;
    LevelMeter outputMeter;

    // Declared after every control so that each binding is released before the control it binds.
    std::unique_ptr<SliderAttachment> inputTrimAttachment;
    std::unique_ptr<SliderAttachment> highPassFrequencyAttachment;
    std::unique_ptr<SliderAttachment> lowPassFrequencyAttachment;
    std::unique_ptr<SliderAttachment> lowShelfFrequencyAttachment;
    std::unique_ptr<SliderAttachment> lowShelfGainAttachment;
    std::unique_ptr<SliderAttachment> midFrequencyAttachment;
    std::unique_ptr<SliderAttachment> midGainAttachment;
    std::unique_ptr<SliderAttachment> midQAttachment;
    std::unique_ptr<SliderAttachment> highShelfFrequencyAttachment;
    std::unique_ptr<SliderAttachment> highShelfGainAttachment;
    std::unique_ptr<SliderAttachment> thresholdAttachment;
    std::unique_ptr<SliderAttachment> ratioAttachment;
    std::unique_ptr<SliderAttachment> attackAttachment;
    std::unique_ptr<SliderAttachment> releaseAttachment;
    std::unique_ptr<SliderAttachment> makeupAttachment;
    std::unique_ptr<SliderAttachment> outputTrimAttachment;

    // The last members declared, so these bindings are the first destroyed.
    std::unique_ptr<ButtonAttachment> polarityAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment;
    std::unique_ptr<ButtonAttachment> highPassAttachment;
    std::unique_ptr<ButtonAttachment> lowPassAttachment;
    std::unique_ptr<ButtonAttachment> equalizerAttachment;
    std::unique_ptr<ButtonAttachment> compressorAttachment;

    // Copying is disabled because the attachments bind members by address.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneAudioProcessorEditor)
};
