#include "processor/GuardedParameters.h"

#include <cmath>

namespace
{
// A copy of the range whose snapping is the range's own, except that NaN snaps to the value
// that the parameter holds. Every conversion of a value, the parameter's own and those of the
// controls bound to it, goes through this snapping.
juce::NormalisableRange<float> holdingOnNaN (const juce::NormalisableRange<float>& range,
                                             std::function<float()> currentValue)
{
    auto snap = [range, currentValue = std::move (currentValue)] (float start, float end, float v)
    {
        if (std::isnan (v))
            return currentValue();

        // Controls bound to the parameter pass their own ends, as they do to any range's snapping.
        auto bounded = range;
        bounded.start = start;
        bounded.end = end;
        return bounded.snapToLegalValue (v);
    };

    juce::NormalisableRange<float> result (range.start, range.end, {}, {}, std::move (snap));
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

GuardedFloatParameter::GuardedFloatParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                                              juce::NormalisableRange<float> normalisableRange, float defaultValue,
                                              const juce::AudioParameterFloatAttributes& attributes)
    : juce::AudioParameterFloat (parameterId, parameterName, normalisableRange, defaultValue, attributes)
{
    range = holdingOnNaN (normalisableRange, [this] { return get(); });
}

GuardedSwitchParameter::GuardedSwitchParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                                                bool defaultValue, const juce::AudioParameterBoolAttributes& attributes)
    : juce::AudioParameterBool (parameterId, parameterName, defaultValue, attributes),
      guardedRange (holdingOnNaN (juce::AudioParameterBool::getNormalisableRange(), [this] { return get() ? 1.0f : 0.0f; })),
      lastValue (defaultValue ? 1.0f : 0.0f)
{
}

// JUCE's switch stores whatever value it is given before it calls this, so NaN is caught here
// and the value it replaced is put back at once.
void GuardedSwitchParameter::valueChanged (bool)
{
    auto& parameter = static_cast<juce::AudioProcessorParameter&> (*this);
    const auto stored = parameter.getValue();

    if (std::isnan (stored))
        parameter.setValue (lastValue.load());
    else
        lastValue.store (stored);
}
