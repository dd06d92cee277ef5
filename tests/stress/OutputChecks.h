#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

// Every sample of every channel of the buffer is a finite number.
inline testing::AssertionResult allSamplesFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                return testing::AssertionFailure() << "sample " << i << " of channel " << channel
                                                   << " is " << samples[i];
    }

    return testing::AssertionSuccess();
}

// A level in dBFS as the meters receive it: a finite number, never below the -100 floor.
inline testing::AssertionResult isValidLevel (float levelDb)
{
    if (std::isfinite (levelDb) && levelDb >= -100.0f)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "level " << levelDb << " dB";
}
