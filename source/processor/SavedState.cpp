#include "processor/MorvaneAudioProcessor.h"
#include "processor/StateDocument.h"

#include <map>

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");
const juce::Identifier parameterType ("PARAM");

// A parameter that the document lacks keeps its current value. The value-tree state would make
// a child without a value for it and so give it its default; the child is made here instead,
// holding the current value, in the order in which the value-tree state appends such children
// (ascending identifier).
void appendMissingParameters (juce::ValueTree& newState,
                              const juce::Array<juce::AudioProcessorParameter*>& processorParameters,
                              const juce::AudioProcessorValueTreeState& parameters)
{
    std::map<juce::String, float> missing;

    for (auto* parameter : processorParameters)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            missing[ranged->paramID] = parameters.getRawParameterValue (ranged->paramID)->load();

    for (const auto& child : newState)
        missing.erase (child.getProperty (idProperty).toString());

    for (const auto& [id, value] : missing)
        newState.appendChild (juce::ValueTree (parameterType, { { idProperty, id }, { valueProperty, value } }), nullptr);
}
} // namespace

void MorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    const std::unique_ptr<juce::XmlElement> xml (state.createXml());
    copyXmlToBinary (*xml, destData);
}

void MorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateDocument::read (data, sizeInBytes);

    // The root tag matches in any letter case. hasTagName would compare the same way but asserts
    // on a match in other letters, which is an accepted state here.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return;

    StateDocument::removeTextElements (*xml);

    // An attribute named twice becomes two properties of one name, of which the parameters read
    // the first while a save writes a single attribute holding the last. Reading the tree back
    // from its own XML makes it what the next save will hold, so that a restore of that save
    // gives the same values.
    auto newState = juce::ValueTree::fromXml (*juce::ValueTree::fromXml (*xml).createXml());
    sanitiseStoredValues (newState);
    appendMissingParameters (newState, getParameters(), parameters);

    // Values written for entries without one and the appended parameters add attributes and
    // elements. The tree is what the next save writes, which the next restore must take.
    if (! StateDocument::isWithinBounds (*newState.createXml()))
        return;

    parameters.replaceState (newState);
}

// A stored value that is not a number is ignored: the parameter keeps its current value, as it
// would for a missing entry. Values outside a parameter's range are limited to it here, before
// the parameter sees them, so that NaN and infinities never reach the audio. An entry without a
// value gives its parameter the default; that default is written into it, so that the next save
// holds it even when the parameter already had that value and so never writes it back.
void MorvaneAudioProcessor::sanitiseStoredValues (juce::ValueTree& newState) const
{
    for (auto child : newState)
    {
        auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString());

        if (parameter == nullptr)
            continue;

        if (! child.hasProperty (valueProperty))
        {
            child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
            continue;
        }

        if (const auto text = child.getProperty (valueProperty); text.isString())
            child.setProperty (valueProperty, StateDocument::limitExponentDigits (text.toString()), nullptr);

        const auto stored = static_cast<float> (child.getProperty (valueProperty));
        const auto& range = parameter->getNormalisableRange();

        if (std::isnan (stored))
            child.setProperty (valueProperty, readRawParameter (parameter->paramID), nullptr);
        else if (stored < range.start || stored > range.end)
            child.setProperty (valueProperty, juce::jlimit (range.start, range.end, stored), nullptr);
    }
}
