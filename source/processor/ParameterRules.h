#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// How raw parameter values are interpreted wherever the processor reads them.
namespace ParameterRules
{
// A switch is on above one half; NaN compares false and so reads as off.
inline bool isSwitchOn (float rawValue) noexcept
{
    return rawValue > 0.5f;
}

// Decibels to a linear factor, 0 at or below -100 dB (and for NaN).
inline float decibelsToGain (float decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels);
}
} // namespace ParameterRules
