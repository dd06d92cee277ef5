/*
 * Checks the editor's look: fonts, colours and justification of its labels; the style and text box
 * of its knobs; and the text and tick colours of its switches. A final test renders the editor and
 * counts pixels, to confirm that those colours actually appear on screen. Colours are compared
 * with ==, so these constants must match the editor's palette exactly. The name arrays and the
 * text arrays in the tests run in parallel by index.
 */
#include "EditorTestFixture.h"

namespace
{
// Palette values compared exactly, both with findColour results and with rendered pixels; a change
// to the editor's palette has to be repeated here.
const juce::Colour textColour { 0xFFF1F4F8 };
const juce::Colour captionColour { 0xFF9AA4B2 };
const juce::Colour accentColour { 0xFF62D6A3 };
const juce::Colour outlineColour { 0xFF3A404D };
const juce::Colour knobTrackColour { 0xFF3C4452 };
const juce::Colour textBoxBackgroundColour { 0xFF101216 };

// Besides size, weight and colour, every label checked must be non-italic, non-underlined and not
// editable. Justification is compared by its flags.
void expectLabelLook (const juce::Label& label, float fontHeight, bool bold, juce::Colour colour,
                      juce::Justification justification)
{
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), fontHeight);
    EXPECT_EQ (label.getFont().isBold(), bold);
    EXPECT_FALSE (label.getFont().isItalic());
    EXPECT_FALSE (label.getFont().isUnderlined());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), colour);
    EXPECT_EQ (label.getJustificationType().getFlags(), justification.getFlags());
    EXPECT_FALSE (label.isEditable());
}

// Counts only exact matches in the half-open area (bottom and right excluded). Anti-aliased pixels
// at a shape's edge blend with what lies beneath, so they do not count.
int countPixelsOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    auto count = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y) == colour ? 1 : 0;

    return count;
}

// Knob order matches the caption order below.
const char* const knobNames[] {
    "inputTrimSlider", "highPassFrequencySlider", "lowPassFrequencySlider", "lowShelfFrequencySlider",
    "lowShelfGainSlider", "midFrequencySlider", "midGainSlider", "midQSlider", "highShelfFrequencySlider",
    "highShelfGainSlider", "thresholdSlider", "ratioSlider", "attackSlider", "releaseSlider",
    "makeupSlider", "outputTrimSlider",
};

// Index-aligned with the texts in the caption test, so both arrays must be reordered together.
const char* const captionNames[] {
    "inputTrimCaption", "highPassFrequencyCaption", "lowPassFrequencyCaption", "lowShelfFrequencyCaption",
    "lowShelfGainCaption", "midFrequencyCaption", "midGainCaption", "midQCaption", "highShelfFrequencyCaption",
    "highShelfGainCaption", "thresholdCaption", "ratioCaption", "attackCaption", "releaseCaption",
    "makeupCaption", "outputTrimCaption",
};

// Index-aligned with the button texts in the switch test.
const char* const switchNames[] {
    "polarityButton", "bypassButton", "highPassButton", "lowPassButton", "equalizerButton", "compressorButton",
};
} // namespace

// The title is checked at 24 px and the six column headings at 14 px; all are bold and
// left-aligned.
TEST_F (EditorTest, TitleAndHeadingsAreBoldInTheTextColour)
{
    auto& title = childAs<juce::Label> ("titleLabel");
    EXPECT_EQ (title.getText(), "Quillfen Morvane");
    expectLabelLook (title, 24.0f, true, textColour, juce::Justification::centredLeft);

    const std::pair<const char*, const char*> headings[] {
        { "metersLabel", "Meters" }, { "inputLabel", "Input" }, { "filtersLabel", "Filters" },
        { "eqLabel", "EQ" }, { "dynamicsLabel", "Dynamics" }, { "outputLabel", "Output" },
    };

    for (const auto& [name, text] : headings)
    {
        SCOPED_TRACE (name);
        auto& heading = childAs<juce::Label> (name);
        EXPECT_EQ (heading.getText(), text);
        expectLabelLook (heading, 14.0f, true, textColour, juce::Justification::centredLeft);
    }
}

// Both trim captions read "Trim", so a caption is told apart only by its component name.
TEST_F (EditorTest, CaptionsArePlainCentredAndGreyer)
{
    const char* const texts[] {
        "Trim", "HPF", "LPF", "Low Freq", "Low Gain", "Mid Freq", "Mid Gain", "Mid Q",
        "High Freq", "High Gain", "Thresh", "Ratio", "Attack", "Release", "Makeup", "Trim",
    };

    for (size_t i = 0; i < std::size (captionNames); ++i)
    {
        SCOPED_TRACE (captionNames[i]);
        auto& caption = childAs<juce::Label> (captionNames[i]);
        EXPECT_EQ (caption.getText(), texts[i]);
        expectLabelLook (caption, 12.0f, false, captionColour, juce::Justification::centred);
    }
}

// All sixteen knobs must share one style: rotary drag, an editable 72 x 18 text box below, and the
// same colours, with a transparent text box outline.
TEST_F (EditorTest, KnobsAreEditableRotariesInThePaletteColours)
{
    for (const auto* name : knobNames)
    {
        SCOPED_TRACE (name);
        auto& knob = childAs<juce::Slider> (name);

        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (knob.isTextBoxEditable());
        EXPECT_EQ (knob.getTextBoxWidth(), 72);
        EXPECT_EQ (knob.getTextBoxHeight(), 18);

        EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderFillColourId), accentColour);
        EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId), knobTrackColour);
        EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), textColour);
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId), textColour);
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxBackgroundColourId), textBoxBackgroundColour);
        EXPECT_EQ (knob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentBlack);
    }
}

// The tick's disabled colour is the panel outline colour.
TEST_F (EditorTest, SwitchesShowTheirTextAndGreenTick)
{
    const char* const texts[] { "Polarity", "Bypass", "HPF", "LPF", "EQ", "Comp" };

    for (size_t i = 0; i < std::size (switchNames); ++i)
    {
        SCOPED_TRACE (switchNames[i]);
        auto& button = childAs<juce::ToggleButton> (switchNames[i]);

        EXPECT_EQ (button.getButtonText(), texts[i]);
        EXPECT_TRUE (button.getClickingTogglesState());
        EXPECT_EQ (button.findColour (juce::ToggleButton::textColourId), textColour);
        EXPECT_EQ (button.findColour (juce::ToggleButton::tickColourId), accentColour);
        EXPECT_EQ (button.findColour (juce::ToggleButton::tickDisabledColourId), outlineColour);
    }
}

// What the colours above look like once drawn: every knob shows its track, its green arc and
// its dark text box; a switch that is on shows the green tick.
TEST_F (EditorTest, RenderedKnobsAndSwitchesShowThePaletteColours)
{
    // Half way, so that both the arc and the rest of the track show on every knob.
    for (auto* parameter : processor.getParameters())
        if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
            parameter->setValueNotifyingHost (0.5f);

    // Bypass is switched on so that its tick is drawn. Polarity is left as it is, so the check
    // below expects it to start off and to show no accent at all.
    findParameter (processor, "bypass").setValueNotifyingHost (1.0f);

    // The snapshot includes the children, so each knob and switch is drawn inside the bounds read
    // below.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());

    for (const auto* name : knobNames)
    {
        SCOPED_TRACE (name);
        const auto bounds = child (name).getBounds();

        // More than 20 exact pixels of each colour are needed within a knob's bounds.
        EXPECT_GT (countPixelsOf (image, bounds, accentColour), 20);
        EXPECT_GT (countPixelsOf (image, bounds, knobTrackColour), 20);
        EXPECT_GT (countPixelsOf (image, bounds, textBoxBackgroundColour), 20);
    }

    // The threshold for the tick is lower than for the knobs.
    EXPECT_GT (countPixelsOf (image, child ("bypassButton").getBounds(), accentColour), 4);
    EXPECT_EQ (countPixelsOf (image, child ("polarityButton").getBounds(), accentColour), 0);
}
