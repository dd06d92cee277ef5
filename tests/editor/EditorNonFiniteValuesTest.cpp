#include <limits>

#include "EditorTestFixture.h"
#include "stress/MessageLoopPump.h"
#include "support/ExpectedJuceAssertions.h"

// A knob whose value became NaN would never settle (NaN equals nothing, itself included) and
// keep the message thread busy for good. Typed into a knob's box or sent by a host, NaN leaves
// the knob and its parameter where they were, and the window stays responsive.

namespace
{
struct Knob
{
    const char* control;
    const char* parameterId;
    float value;
};

// A frequency, a gain, the Q and a compressor setting, each away from its default.
const Knob knobs[] = {
    { "highPassFrequencySlider", "highPassFrequency", 250.0f },
    { "inputTrimSlider", "inputTrimDb", -7.5f },
    { "midQSlider", "midQ", 4.0f },
    { "ratioSlider", "compressorRatio", 8.0f },
};

struct ChangeCounter : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++count; }
    int count = 0;
};

juce::Label& textBoxOf (juce::Slider& knob)
{
    for (auto* knobChild : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (knobChild))
            return *label;

    throw std::runtime_error ("the knob has no text box");
}

class EditorNonFiniteTest : public EditorTest
{
protected:
    // Sets the knob's parameter as a host would and checks that the knob follows.
    juce::Slider& holdAt (const Knob& knob)
    {
        auto& parameter = findParameter (processor, knob.parameterId);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (knob.value));
        auto& slider = childAs<juce::Slider> (knob.control);
        EXPECT_FLOAT_EQ (static_cast<float> (slider.getValue()), knob.value);
        return slider;
    }

    // The knob, its box and its parameter show the held value, and stay so while the message
    // loop runs: nothing keeps changing them.
    void expectHeldAndSettled (const Knob& knob, juce::Slider& slider)
    {
        ChangeCounter changes;
        slider.addListener (&changes);
        pumpMessageLoop (100);
        slider.removeListener (&changes);

        EXPECT_EQ (changes.count, 0);
        EXPECT_FLOAT_EQ (static_cast<float> (slider.getValue()), knob.value);
        EXPECT_EQ (textBoxOf (slider).getText(), slider.getTextFromValue (slider.getValue()));
        EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue (knob.parameterId)->load(), knob.value);
    }
};

TEST_F (EditorNonFiniteTest, NotANumberTypedIntoAKnobsBoxChangesNothing)
{
    for (const auto& knob : knobs)
    {
        for (const auto* text : { "nan", "NaN", "-nan" })
        {
            SCOPED_TRACE (testing::Message() << knob.control << ", typed " << text);
            auto& slider = holdAt (knob);
            textBoxOf (slider).setText (text, juce::sendNotificationSync);
            expectHeldAndSettled (knob, slider);
        }
    }
}

TEST_F (EditorNonFiniteTest, NotANumberFromTheHostLeavesTheControlsAsTheyWere)
{
    // JUCE's attachments convert the value that the host sent, and its range asserts on NaN.
    ExpectedJuceAssertions expected ("juce_NormalisableRange.h");

    for (const auto& knob : knobs)
    {
        SCOPED_TRACE (knob.control);
        auto& slider = holdAt (knob);
        findParameter (processor, knob.parameterId).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        expectHeldAndSettled (knob, slider);
    }

    auto& compressorSwitch = findParameter (processor, "compressorEnabled");
    compressorSwitch.setValueNotifyingHost (1.0f);
    compressorSwitch.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    pumpMessageLoop (50);

    EXPECT_TRUE (childAs<juce::ToggleButton> ("compressorButton").getToggleState());
    EXPECT_EQ (compressorSwitch.getValue(), 1.0f);
}

// Infinity is a number beyond the range: typed, it takes the knob to the end, as before.
TEST_F (EditorNonFiniteTest, InfinityTypedTakesAKnobToTheEndOfItsRange)
{
    auto& slider = childAs<juce::Slider> ("highPassFrequencySlider");
    textBoxOf (slider).setText ("inf", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (static_cast<float> (slider.getValue()), 500.0f);

    textBoxOf (slider).setText ("-inf", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (static_cast<float> (slider.getValue()), 20.0f);
}
} // namespace
