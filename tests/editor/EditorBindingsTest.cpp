/*
 * Checks that each knob and switch is wired to exactly one parameter, in both directions. For the
 * control-to-parameter direction, each test takes a snapshot of every normalised parameter value,
 * moves one control with a synchronous notification, and compares a second snapshot. A control
 * that drives the wrong parameter, or two of them, then shows up as a move where none was
 * expected. For the other direction, parameters are set through setValueNotifyingHost and the
 * controls are read back. Two further tests cover a value typed into a knob's text box and an
 * editor created after an earlier one was destroyed.
 */
#include <map>

#include "EditorTestFixture.h"

namespace
{
// Pairs a control's component name with the parameter ID it should drive; the tests look both up
// by these strings.
struct Binding
{
    const char* control;
    const char* parameterId;
};

// Sixteen sliders. The order matters to the tests that index this table, because each knob's
// normalised position is derived from its index.
const Binding knobBindings[] {
    { "inputTrimSlider", "inputTrimDb" },
    { "highPassFrequencySlider", "highPassFrequency" },
    { "lowPassFrequencySlider", "lowPassFrequency" },
    { "lowShelfFrequencySlider", "lowShelfFrequency" },
    { "lowShelfGainSlider", "lowShelfGainDb" },
    { "midFrequencySlider", "midFrequency" },
    { "midGainSlider", "midGainDb" },
    { "midQSlider", "midQ" },
    { "highShelfFrequencySlider", "highShelfFrequency" },
    { "highShelfGainSlider", "highShelfGainDb" },
    { "thresholdSlider", "compressorThresholdDb" },
    { "ratioSlider", "compressorRatio" },
    { "attackSlider", "compressorAttackMs" },
    { "releaseSlider", "compressorReleaseMs" },
    { "makeupSlider", "compressorMakeupDb" },
    { "outputTrimSlider", "outputTrimDb" },
};

// Six toggles, each with a parameter expected to read 0 when off and 1 when on (normalised).
const Binding switchBindings[] {
    { "polarityButton", "polarityInvert" },
    { "bypassButton", "bypass" },
    { "highPassButton", "highPassEnabled" },
    { "lowPassButton", "lowPassEnabled" },
    { "equalizerButton", "equalizerEnabled" },
    { "compressorButton", "compressorEnabled" },
};

using ParameterValues = std::map<juce::String, float>;

// Keys the snapshot by parameter ID, so two snapshots of the same processor can be compared entry
// by entry. Parameters that are not RangedAudioParameter are left out of both snapshots alike.
ParameterValues normalisedValues (MorvaneAudioProcessor& processor)
{
    ParameterValues values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->getValue();

    return values;
}

// Converts the stored 0..1 value back into the parameter's own units, so it can be compared with a
// slider value.
float plainValue (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

// A legal value well away from each parameter's default.
float distinctPlainValue (juce::RangedAudioParameter& parameter, float normalised = 0.8f)
{
    // Snapping keeps the target on the range's interval, so the parameter can hold the value the
    // slider is given. For example, on a linear range from -24 to 24, a position of 0.8 gives -24
    // + 0.8 * 48 = 14.4.
    const auto& range = parameter.getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (normalised));
}

// Expects the changed ID to differ and every other entry to be exactly equal. Because the
// comparison is exact, even a tiny drift in an unrelated parameter counts as a move.
void expectOnlyChanged (const ParameterValues& before, const ParameterValues& after, const juce::String& changedId)
{
    // Sizes are asserted equal first, so that a parameter gained or lost is reported as such
    // before at() runs.
    ASSERT_EQ (before.size(), after.size());

    for (const auto& [id, value] : before)
    {
        if (id == changedId)
            EXPECT_NE (after.at (id), value) << id;
        else
            EXPECT_EQ (after.at (id), value) << id << " moved too";
    }
}
} // namespace

// Each knob in turn is set to a plain value away from its default, then checked against its own
// parameter and against all the others.
TEST_F (EditorTest, TurningAKnobSetsOnlyItsOwnParameter)
{
    for (const auto& binding : knobBindings)
    {
        SCOPED_TRACE (binding.control);
        auto& parameter = findParameter (processor, binding.parameterId);
        const auto before = normalisedValues (processor);
        const auto target = distinctPlainValue (parameter);

        // A synchronous notification runs the slider's listeners before setValue returns, so the
        // checks below need no message loop.
        childAs<juce::Slider> (binding.control).setValue (target, juce::sendNotificationSync);

        // The tolerance is relative: for a target of 1000 it is 1.0e-3 * 1001, about 1, and for 0
        // it is 0.001.
        EXPECT_NEAR (plainValue (parameter), target, 1.0e-3f * (1.0f + std::abs (target)));
        expectOnlyChanged (before, normalisedValues (processor), binding.parameterId);
    }
}

// expectOnlyChanged needs the switch's parameter to move, so this passes only if each one was off
// before being switched on. Turning each one off again keeps the next iteration's snapshot at that
// baseline.
TEST_F (EditorTest, ClickingASwitchSetsOnlyItsOwnParameter)
{
    for (const auto& binding : switchBindings)
    {
        SCOPED_TRACE (binding.control);
        auto& parameter = findParameter (processor, binding.parameterId);
        auto& button = childAs<juce::ToggleButton> (binding.control);
        const auto before = normalisedValues (processor);

        button.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (parameter.getValue(), 1.0f);
        expectOnlyChanged (before, normalisedValues (processor), binding.parameterId);

        button.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (parameter.getValue(), 0.0f);
    }
}

TEST_F (EditorTest, ParameterChangedFromOutsideMovesItsControl)
{
    // Each knob's parameter goes to its own position, so that a knob bound to another
    // parameter on the same range (the trims) shows the wrong value.
    for (size_t i = 0; i < std::size (knobBindings); ++i)
        findParameter (processor, knobBindings[i].parameterId).setValueNotifyingHost (0.1f + 0.05f * (float) i);

    // Reads the expected value back from the parameter in plain units, because the loop above set
    // positions in normalised form.
    for (const auto& binding : knobBindings)
    {
        SCOPED_TRACE (binding.control);
        const auto expected = plainValue (findParameter (processor, binding.parameterId));
        EXPECT_NEAR (childAs<juce::Slider> (binding.control).getValue(), expected, 1.0e-3 * (1.0 + std::abs (expected)));
    }

    // Each toggle state is read right after the parameter is set, so the update must reach the
    // button without the message loop running.
    for (const auto& binding : switchBindings)
    {
        SCOPED_TRACE (binding.control);
        auto& parameter = findParameter (processor, binding.parameterId);
        auto& button = childAs<juce::ToggleButton> (binding.control);

        parameter.setValueNotifyingHost (1.0f);
        EXPECT_TRUE (button.getToggleState());
        parameter.setValueNotifyingHost (0.0f);
        EXPECT_FALSE (button.getToggleState());
    }
}

// The slider's text box is found as a Label among its children, and setting its text with a
// synchronous notification stands in for a typed value.
TEST_F (EditorTest, ValueTypedIntoAKnobsTextBoxReachesTheParameter)
{
    auto& knob = childAs<juce::Slider> ("outputTrimSlider");
    juce::Label* textBox = nullptr;

    for (auto* knobChild : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (knobChild))
            textBox = label;

    ASSERT_NE (textBox, nullptr);
    textBox->setText ("-7.5", juce::sendNotificationSync);

    EXPECT_NEAR (plainValue (findParameter (processor, "outputTrimDb")), -7.5f, 1.0e-3f);
    // The input trim shares its range with the output trim, so it must still read 0, the value it
    // is expected to start at.
    EXPECT_NEAR (plainValue (findParameter (processor, "inputTrimDb")), 0.0f, 1.0e-6f);
}

// The editor keeps no state of its own: a window opened later shows whatever was set while
// none existed, and is bound like the first one.
TEST (EditorReopening, NewEditorShowsValuesSetWhileNoneExistedAndIsBound)
{
    // Uses no fixture: an editor is created and destroyed first, so the editor checked below is
    // the second one built for this processor.
    MorvaneAudioProcessor processor;
    // The temporary unique_ptr takes ownership and reset() destroys the first editor at once.
    std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()).reset();

    // A different position for each knob, so that two knobs on the same range (the trims) differ.
    const auto positionOf = [] (size_t knobIndex) { return 0.2f + 0.04f * (float) knobIndex; };

    // Positions run from 0.2 for the first knob to 0.2 + 0.04 * 15 = 0.8 for the last, all
    // distinct.
    for (size_t i = 0; i < std::size (knobBindings); ++i)
        findParameter (processor, knobBindings[i].parameterId).setValueNotifyingHost (positionOf (i));

    for (const auto& binding : switchBindings)
        findParameter (processor, binding.parameterId).setValueNotifyingHost (1.0f);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    for (size_t i = 0; i < std::size (knobBindings); ++i)
    {
        SCOPED_TRACE (knobBindings[i].control);
        auto& parameter = findParameter (processor, knobBindings[i].parameterId);
        // The expected value is the snapped plain value for the same position. For the first knob
        // that is the range's value at 0.2.
        const auto expected = distinctPlainValue (parameter, positionOf (i));
        EXPECT_NEAR (findEditorChildAs<juce::Slider> (*editor, knobBindings[i].control).getValue(),
                     expected, 1.0e-3 * (1.0 + std::abs (expected)));
    }

    for (const auto& binding : switchBindings)
    {
        SCOPED_TRACE (binding.control);
        EXPECT_TRUE (findEditorChildAs<juce::ToggleButton> (*editor, binding.control).getToggleState());
    }

    // Moving a control on the new editor must write through to the processor, which shows the
    // editor is bound and not only showing a copy.
    auto& inputTrim = findEditorChildAs<juce::Slider> (*editor, "inputTrimSlider");
    inputTrim.setValue (-12.0, juce::sendNotificationSync);
    EXPECT_NEAR (plainValue (findParameter (processor, "inputTrimDb")), -12.0f, 1.0e-3f);

    // Bypass was switched on before this editor existed, so turning it off here must bring its
    // parameter to 0.
    findEditorChildAs<juce::ToggleButton> (*editor, "bypassButton").setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (findParameter (processor, "bypass").getValue(), 0.0f);
}
