#include "processor/MorvaneAudioProcessor.h"

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");
} // namespace

void MorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    const std::unique_ptr<juce::XmlElement> xml (state.createXml());
    copyXmlToBinary (*xml, destData);
}

void MorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType().toString()))
        return;

    auto newState = juce::ValueTree::fromXml (*xml);
    sanitiseStoredValues (newState);
    parameters.replaceState (newState);
    storeMissingParameterValues();
}

// A stored value that is not a number is ignored: the parameter keeps its current value, as it
// would for a missing entry. Values outside a parameter's range are limited to it here, before
// the parameter sees them, so that NaN and infinities never reach the audio.
void MorvaneAudioProcessor::sanitiseStoredValues (juce::ValueTree& newState) const
{
    for (auto child : newState)
    {
        auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString());

        if (parameter == nullptr || ! child.hasProperty (valueProperty))
            continue;

        const auto stored = static_cast<float> (child.getProperty (valueProperty));
        const auto& range = parameter->getNormalisableRange();

        if (std::isnan (stored))
            child.setProperty (valueProperty, readRawParameter (parameter->paramID), nullptr);
        else if (stored < range.start || stored > range.end)
            child.setProperty (valueProperty, juce::jlimit (range.start, range.end, stored), nullptr);
    }
}

// A parameter that the restored state lacked got a new entry without a value; write its current
// value there so that the next save holds every parameter.
void MorvaneAudioProcessor::storeMissingParameterValues()
{
    auto state = parameters.state;

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        for (auto i = state.getNumChildren(); --i >= 0;)
        {
            auto child = state.getChild (i);

            if (child.getProperty (idProperty).toString() == ranged->paramID)
            {
                if (! child.hasProperty (valueProperty))
                    child.setProperty (valueProperty, readRawParameter (ranged->paramID), nullptr);

                break;
            }
        }
    }
}
