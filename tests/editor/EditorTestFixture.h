/*
 * Helpers that let editor tests reach the editor's private child components by name and the
 * processor's parameters by ID. findEditorChild turns a name into its index in a fixed
 * back-to-front list and fetches the child at that index; findEditorChildAs adds a type check on
 * top. findParameter asks the processor's value-tree state and throws when the ID is unknown.
 * EditorTest builds a processor and then its editor, so each test starts with both in place.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/LevelMeter.h"
#include "processor/MorvaneAudioProcessor.h"

// The editor keeps its children private; tests reach them through the editor's child list,
// whose back-to-front order the layout tests pin down.
inline const std::vector<std::string>& editorChildNamesBackToFront()
{
    // The position of each name must match the order in which the editor adds its children,
    // because lookups go by index alone.
    static const std::vector<std::string> names {
        "titleLabel",
        "metersLabel", "inputLabel", "filtersLabel", "eqLabel", "dynamicsLabel", "outputLabel",
        "inputTrimSlider", "inputTrimCaption",
        "highPassFrequencySlider", "highPassFrequencyCaption",
        "lowPassFrequencySlider", "lowPassFrequencyCaption",
        "lowShelfFrequencySlider", "lowShelfFrequencyCaption",
        "lowShelfGainSlider", "lowShelfGainCaption",
        "midFrequencySlider", "midFrequencyCaption",
        "midGainSlider", "midGainCaption",
        "midQSlider", "midQCaption",
        "highShelfFrequencySlider", "highShelfFrequencyCaption",
        "highShelfGainSlider", "highShelfGainCaption",
        "thresholdSlider", "thresholdCaption",
        "ratioSlider", "ratioCaption",
        "attackSlider", "attackCaption",
        "releaseSlider", "releaseCaption",
        "makeupSlider", "makeupCaption",
        "outputTrimSlider", "outputTrimCaption",
        "polarityButton", "bypassButton", "highPassButton", "lowPassButton", "equalizerButton", "compressorButton",
        "inputMeter", "outputMeter",
    };

    return names;
}

inline juce::Component& findEditorChild (juce::Component& editor, const std::string& name)
{
    const auto& names = editorChildNamesBackToFront();
    const auto found = std::find (names.begin(), names.end(), name);

    if (found == names.end())
        throw std::invalid_argument ("no editor child named " + name);

    const auto index = static_cast<int> (std::distance (names.begin(), found));

    // A child added or dropped would shift every index, so a count mismatch throws; two swapped
    // children pass this check and are caught only by findEditorChildAs's type check or the test's
    // own expectations.
    if (editor.getNumChildComponents() != static_cast<int> (names.size()))
        throw std::runtime_error ("the editor does not have the expected number of children");

    return *editor.getChildComponent (index);
}

template <typename ComponentType>
ComponentType& findEditorChildAs (juce::Component& editor, const std::string& name)
{
    // A failed dynamic_cast gives null, so a wrong position in the list becomes an exception
    // rather than a reference of the wrong type.
    if (auto* typed = dynamic_cast<ComponentType*> (&findEditorChild (editor, name)))
        return *typed;

    throw std::runtime_error (name + " is not of the expected component type");
}

inline juce::RangedAudioParameter& findParameter (MorvaneAudioProcessor& processor, const juce::String& id)
{
    if (auto* parameter = processor.getValueTreeState().getParameter (id))
        return *parameter;

    throw std::invalid_argument ("no parameter " + id.toStdString());
}

// A processor and an editor made the way a wrapper makes them.
class EditorTest : public testing::Test
{
protected:
    MorvaneAudioProcessor processor;
    // Declared after processor, so the editor is built from an existing processor and destroyed
    // before it.
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };

    juce::Component& child (const std::string& name) { return findEditorChild (*editor, name); }

    template <typename ComponentType>
    ComponentType& childAs (const std::string& name) { return findEditorChildAs<ComponentType> (*editor, name); }
};
