#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// One second of fixed stereo white noise, about -11 dBFS RMS (well above the compressor's
// threshold), handed out block by block. Each block is copied into the buffer under test
// because processing works in place: reprocessing the same samples would drift towards
// silence or overload.
class NoiseSource
{
public:
    explicit NoiseSource (double sampleRate, int numChannels = 2)
        : samples (numChannels, static_cast<int> (sampleRate))
    {
        juce::Random random (0x4d6f7276);

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            for (int i = 0; i < samples.getNumSamples(); ++i)
                samples.setSample (channel, i, random.nextFloat() - 0.5f);
    }

    void copyNextBlock (juce::AudioBuffer<float>& destination)
    {
        const auto numFrames = destination.getNumSamples();

        if (position + numFrames > samples.getNumSamples())
            position = 0;

        for (int channel = 0; channel < destination.getNumChannels(); ++channel)
            destination.copyFrom (channel, 0, samples, channel % samples.getNumChannels(), position, numFrames);

        position += numFrames;
    }

private:
    juce::AudioBuffer<float> samples;
    int position = 0;
};
