/*
 * Builds the editor. The constructor sizes the window, then styles and adds every child through
 * three helpers. It then binds the sliders and switches to the processor's parameter state and
 * starts the meter timer. From then on the attachments carry values between controls and
 * parameters in both directions. timerCallback is the only code here that reads the processor,
 * copying its two levels into the meters on each tick.
 */
#include "editor/MorvaneAudioProcessorEditor.h"

#include "editor/FontShim.h"
#include "editor/Palette.h"
#include "processor/ParameterIds.h"

namespace
{
// Used for the unfilled part of each rotary knob's arc.
const juce::Colour knobTrackColour { 0xFF3C4452 };
const juce::Colour knobTextBoxBackgroundColour { 0xFF101216 };

// Every knob's value box has this size and sits below the knob.
constexpr int knobTextBoxWidth = 72;
constexpr int knobTextBoxHeight = 18;
// 33 ms gives roughly 30 meter updates a second.
constexpr int meterRefreshIntervalMs = 33;
} // namespace

MorvaneAudioProcessorEditor::MorvaneAudioProcessorEditor (MorvaneAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), audioProcessor (processorToUse)
{
    // First, so that resized() places every child before any is configured or added.
    setSize (1090, 520);

    // Set without notification, so no listener runs while the window is being built.
    titleLabel.setText ("Quillfen Morvane", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::textColourId, Palette::textColour);
    titleLabel.setFont (makeFont (24.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    // One label per column, in the left-to-right order resized() places them.
    setUpSectionLabel (metersLabel, "Meters");
    setUpSectionLabel (inputLabel, "Input");
    setUpSectionLabel (filtersLabel, "Filters");
    setUpSectionLabel (eqLabel, "EQ");
    setUpSectionLabel (dynamicsLabel, "Dynamics");
    setUpSectionLabel (outputLabel, "Output");

    // Both trims are captioned "Trim" and are told apart only by their column, Input or Output.
    setUpKnob (inputTrimSlider, inputTrimCaption, "Trim");
    setUpKnob (highPassFrequencySlider, highPassFrequencyCaption, "HPF");
    setUpKnob (lowPassFrequencySlider, lowPassFrequencyCaption, "LPF");
    setUpKnob (lowShelfFrequencySlider, lowShelfFrequencyCaption, "Low Freq");
    setUpKnob (lowShelfGainSlider, lowShelfGainCaption, "Low Gain");
    setUpKnob (midFrequencySlider, midFrequencyCaption, "Mid Freq");
    setUpKnob (midGainSlider, midGainCaption, "Mid Gain");
    setUpKnob (midQSlider, midQCaption, "Mid Q");
    setUpKnob (highShelfFrequencySlider, highShelfFrequencyCaption, "High Freq");
    setUpKnob (highShelfGainSlider, highShelfGainCaption, "High Gain");
    setUpKnob (thresholdSlider, thresholdCaption, "Thresh");
    setUpKnob (ratioSlider, ratioCaption, "Ratio");
    setUpKnob (attackSlider, attackCaption, "Attack");
    setUpKnob (releaseSlider, releaseCaption, "Release");
    setUpKnob (makeupSlider, makeupCaption, "Makeup");
    setUpKnob (outputTrimSlider, outputTrimCaption, "Trim");

    // setUpToggle sets colours only, so each switch's text is set separately below.
    setUpToggle (polarityButton);
    setUpToggle (bypassButton);
    setUpToggle (highPassButton);
    setUpToggle (lowPassButton);
    setUpToggle (equalizerButton);
    setUpToggle (compressorButton);

    polarityButton.setButtonText ("Polarity");
    bypassButton.setButtonText ("Bypass");
    highPassButton.setButtonText ("HPF");
    lowPassButton.setButtonText ("LPF");
    equalizerButton.setButtonText ("EQ");
    compressorButton.setButtonText ("Comp");

    // Both meters draw an empty bar until the first timer tick gives them a level.
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    // Bound last, so each control takes its parameter's range and value once fully set up.
    auto& state = audioProcessor.getValueTreeState();

    // Each attachment gives its slider the parameter's range and current value, and writes later
    // user changes back to the parameter.
    inputTrimAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::inputTrimDb, inputTrimSlider);
    highPassFrequencyAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::highPassFrequency, highPassFrequencySlider);
    lowPassFrequencyAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::lowPassFrequency, lowPassFrequencySlider);
    lowShelfFrequencyAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::lowShelfFrequency, lowShelfFrequencySlider);
    lowShelfGainAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::lowShelfGainDb, lowShelfGainSlider);
    midFrequencyAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::midFrequency, midFrequencySlider);
    midGainAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::midGainDb, midGainSlider);
    midQAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::midQ, midQSlider);
    highShelfFrequencyAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::highShelfFrequency, highShelfFrequencySlider);
    highShelfGainAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::highShelfGainDb, highShelfGainSlider);
    thresholdAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::compressorThresholdDb, thresholdSlider);
    ratioAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::compressorRatio, ratioSlider);
    attackAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::compressorAttackMs, attackSlider);
    releaseAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::compressorReleaseMs, releaseSlider);
    makeupAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::compressorMakeupDb, makeupSlider);
    outputTrimAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::outputTrimDb, outputTrimSlider);

    // Button attachments map the parameter to the toggle state in both directions.
    polarityAttachment = std::make_unique<ButtonAttachment> (state, ParameterIds::polarityInvert, polarityButton);
    bypassAttachment = std::make_unique<ButtonAttachment> (state, ParameterIds::bypass, bypassButton);
    highPassAttachment = std::make_unique<ButtonAttachment> (state, ParameterIds::highPassEnabled, highPassButton);
    lowPassAttachment = std::make_unique<ButtonAttachment> (state, ParameterIds::lowPassEnabled, lowPassButton);
    equalizerAttachment = std::make_unique<ButtonAttachment> (state, ParameterIds::equalizerEnabled, equalizerButton);
    compressorAttachment = std::make_unique<ButtonAttachment> (state, ParameterIds::compressorEnabled, compressorButton);

    // Started last, so the first tick finds every child already set up.
    startTimer (meterRefreshIntervalMs);
}

// The members' own teardown does everything: the attachments go first, the timer stops with
// its base.
MorvaneAudioProcessorEditor::~MorvaneAudioProcessorEditor() = default;

// Runs on each timer tick. Each meter repaints even when its level has not changed.
void MorvaneAudioProcessorEditor::timerCallback()
{
    inputMeter.setLevel (audioProcessor.getInputLevelDb());
    outputMeter.setLevel (audioProcessor.getOutputLevelDb());
}

// Section labels are 14 pt bold and left-aligned, unlike the centred 12 pt captions.
void MorvaneAudioProcessorEditor::setUpSectionLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, Palette::textColour);
    label.setFont (makeFont (14.0f, juce::Font::bold));
    addAndMakeVisible (label);
}

// Sets the text colour and the tick colours from the palette, and adds the button as a visible
// child.
void MorvaneAudioProcessorEditor::setUpToggle (juce::ToggleButton& button)
{
    button.setColour (juce::ToggleButton::textColourId, Palette::textColour);
    button.setColour (juce::ToggleButton::tickColourId, Palette::accentColour);
    button.setColour (juce::ToggleButton::tickDisabledColourId, Palette::outlineColour);
    addAndMakeVisible (button);
}

// Dragging either horizontally or vertically turns the knob. false keeps the value box editable by
// typing, and a transparent outline leaves only its dark background.
void MorvaneAudioProcessorEditor::setUpKnob (juce::Slider& slider, juce::Label& caption, const juce::String& captionText)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, knobTextBoxWidth, knobTextBoxHeight);
    slider.setColour (juce::Slider::rotarySliderFillColourId, Palette::accentColour);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, knobTrackColour);
    slider.setColour (juce::Slider::thumbColourId, Palette::textColour);
    slider.setColour (juce::Slider::textBoxTextColourId, Palette::textColour);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, knobTextBoxBackgroundColour);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (slider);

    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, Palette::captionColour);
    caption.setFont (makeFont (12.0f, juce::Font::plain));
    addAndMakeVisible (caption);
}
