#include "processor/MorvaneAudioProcessor.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterRules.h"

#include <array>
#include <cmath>

namespace
{
// The filter designs are worked out in double precision: in single precision the poles of low
// corner frequencies at high sample rates lose enough accuracy to move the response by decibels.
using Designs = juce::dsp::IIR::ArrayCoefficients<double>;

constexpr float lowestFrequency = 20.0f;
constexpr float highestFrequencyRatio = 0.45f;
constexpr float lowestMidQ = 0.2f;
constexpr float highestMidQ = 10.0f;
constexpr float shelfQ = 0.707f;
constexpr double gainRampSeconds = 0.02;

// Normalises the design (b0, b1, b2, a0, a1, a2) and rounds it once into the set that a stage's
// per-channel filters share, so that every channel picks it up at its next sample and keeps its
// history.
void install (juce::dsp::IIR::Coefficients<float>& shared, const std::array<double, 6>& design)
{
    const auto a0 = design[3];
    shared = std::array<float, 6> { static_cast<float> (design[0] / a0),
                                    static_cast<float> (design[1] / a0),
                                    static_cast<float> (design[2] / a0),
                                    1.0f,
                                    static_cast<float> (design[4] / a0),
                                    static_cast<float> (design[5] / a0) };
}

// Moves the gain on by the block's length and ramps the channels linearly from its value at the
// start of the block to its value at the end.
void applyGainRamp (juce::AudioBuffer<float>& buffer, int numChannels,
                    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& gain)
{
    const auto numSamples = buffer.getNumSamples();
    const auto start = gain.getCurrentValue();
    const auto end = gain.skip (numSamples);

    if (numSamples == 0)
        return;

    for (int channel = 0; channel < numChannels; ++channel)
        buffer.applyGainRamp (channel, 0, numSamples, start, end);
}

// The sum of the squares of every sample, in double precision, where it cannot overflow: it is
// finite exactly when every sample is.
double sumOfSquares (const juce::AudioBuffer<float>& buffer)
{
    auto sum = 0.0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = static_cast<double> (samples[i]);
            sum += sample * sample;
        }
    }

    return sum;
}

float levelDbFromSumOfSquares (double sum, const juce::AudioBuffer<float>& buffer)
{
    constexpr float silenceDb = -100.0f;
    const auto count = buffer.getNumChannels() * buffer.getNumSamples();

    if (buffer.getNumChannels() <= 0 || count == 0)
        return silenceDb;

    const auto rms = static_cast<float> (std::sqrt (sum / static_cast<double> (count)));

    if (! (rms > 0.0f))
        return silenceDb;

    return juce::jmax (20.0f * std::log10 (rms), silenceDb);
}
} // namespace

void MorvaneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;

    const juce::dsp::ProcessSpec spec {
        sampleRate,
        static_cast<juce::uint32> (maximumExpectedSamplesPerBlock),
        static_cast<juce::uint32> (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()))
    };

    highPassFilter.prepare (spec);
    lowPassFilter.prepare (spec);
    lowShelfFilter.prepare (spec);
    midPeakFilter.prepare (spec);
    highShelfFilter.prepare (spec);
    compressor.prepare (spec);
    preparedChannels = static_cast<int> (spec.numChannels);

    inputGain.reset (sampleRate, gainRampSeconds);
    outputGain.reset (sampleRate, gainRampSeconds);
    makeupGain.reset (sampleRate, gainRampSeconds);

    highPassFilter.reset();
    lowPassFilter.reset();
    lowShelfFilter.reset();
    midPeakFilter.reset();
    highShelfFilter.reset();
    compressor.reset();

    const auto targets = readGainTargets();
    inputGain.setCurrentAndTargetValue (targets.input);
    outputGain.setCurrentAndTargetValue (targets.output);
    makeupGain.setCurrentAndTargetValue (targets.makeup);

    isPrepared = true;

    updateFilters();
    updateEqualizer();
    updateCompressor();
}

void MorvaneAudioProcessor::releaseResources()
{
    isPrepared = false;
}

MorvaneAudioProcessor::GainTargets MorvaneAudioProcessor::readGainTargets() const
{
    const auto sign = ParameterRules::isSwitchOn (readRawParameter (ParameterIds::polarityInvert)) ? -1.0f : 1.0f;
    const auto input = ParameterRules::decibelsToGain (readRawParameter (ParameterIds::inputTrimDb)) * sign;
    const auto output = ParameterRules::decibelsToGain (readRawParameter (ParameterIds::outputTrimDb));
    const auto makeup = ParameterRules::decibelsToGain (readRawParameter (ParameterIds::compressorMakeupDb));
    return { input, output, makeup };
}

float MorvaneAudioProcessor::limitFrequency (float frequency) const
{
    const auto highest = static_cast<float> (currentSampleRate) * highestFrequencyRatio;

    // The lower bound is tested first, so a limit below 20 Hz (absurdly low sample rates) wins.
    // Written out rather than with jlimit, which asserts that the bounds are ordered.
    if (frequency < lowestFrequency)
        return lowestFrequency;

    return highest < frequency ? highest : frequency;
}

void MorvaneAudioProcessor::updateFilters()
{
    const auto highPass = limitFrequency (readRawParameter (ParameterIds::highPassFrequency));
    const auto lowPass = limitFrequency (readRawParameter (ParameterIds::lowPassFrequency));

    install (*highPassFilter.state, Designs::makeHighPass (currentSampleRate, static_cast<double> (highPass)));
    install (*lowPassFilter.state, Designs::makeLowPass (currentSampleRate, static_cast<double> (lowPass)));
}

void MorvaneAudioProcessor::updateEqualizer()
{
    const auto lowShelf = limitFrequency (readRawParameter (ParameterIds::lowShelfFrequency));
    const auto mid = limitFrequency (readRawParameter (ParameterIds::midFrequency));
    const auto highShelf = limitFrequency (readRawParameter (ParameterIds::highShelfFrequency));
    const auto midQ = juce::jlimit (lowestMidQ, highestMidQ, readRawParameter (ParameterIds::midQ));

    const auto lowShelfGain = ParameterRules::decibelsToGain (readRawParameter (ParameterIds::lowShelfGainDb));
    install (*lowShelfFilter.state, Designs::makeLowShelf (currentSampleRate, static_cast<double> (lowShelf),
                                                    static_cast<double> (shelfQ), static_cast<double> (lowShelfGain)));

    const auto midGain = ParameterRules::decibelsToGain (readRawParameter (ParameterIds::midGainDb));
    install (*midPeakFilter.state, Designs::makePeakFilter (currentSampleRate, static_cast<double> (mid),
                                                     static_cast<double> (midQ), static_cast<double> (midGain)));

    const auto highShelfGain = ParameterRules::decibelsToGain (readRawParameter (ParameterIds::highShelfGainDb));
    install (*highShelfFilter.state, Designs::makeHighShelf (currentSampleRate, static_cast<double> (highShelf),
                                                      static_cast<double> (shelfQ), static_cast<double> (highShelfGain)));
}

void MorvaneAudioProcessor::updateCompressor()
{
    compressor.setThreshold (readRawParameter (ParameterIds::compressorThresholdDb));
    compressor.setRatio (readRawParameter (ParameterIds::compressorRatio));
    compressor.setAttack (readRawParameter (ParameterIds::compressorAttackMs));
    compressor.setRelease (readRawParameter (ParameterIds::compressorReleaseMs));
}

void MorvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto bufferChannels = buffer.getNumChannels();

    // Hosts may hand over a buffer whose channel count disagrees with the bus layout or with
    // the last preparation: only channels that exist are touched, and only prepared ones are
    // filtered.
    const auto inputChannels = juce::jmin (getTotalNumInputChannels(), bufferChannels);
    const auto outputChannels = juce::jmin (getTotalNumOutputChannels(), bufferChannels);

    for (auto channel = inputChannels; channel < outputChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    inputLevelDb.store (measureRmsLevelDb (buffer), std::memory_order_relaxed);

    StagesRun stagesRun;

    if (! ParameterRules::isSwitchOn (readRawParameter (ParameterIds::bypass)))
    {
        const auto targets = readGainTargets();
        inputGain.setTargetValue (targets.input);
        outputGain.setTargetValue (targets.output);
        makeupGain.setTargetValue (targets.makeup);

        applyGainRamp (buffer, inputChannels, inputGain);

        if (isPrepared)
        {
            updateFilters();
            updateEqualizer();
            updateCompressor();

            // JUCE's filters and compressor assert on a block without samples, which has nothing
            // to filter anyway: such a block reaches them with no channels.
            const auto stageChannels = numSamples > 0 ? static_cast<size_t> (juce::jmin (bufferChannels, preparedChannels))
                                                      : size_t { 0 };
            auto block = juce::dsp::AudioBlock<float> (buffer);

            if (stageChannels < block.getNumChannels())
                block = block.getSubsetChannelBlock (0, stageChannels);

            const juce::dsp::ProcessContextReplacing<float> context (block);

            stagesRun.highPass = ParameterRules::isSwitchOn (readRawParameter (ParameterIds::highPassEnabled));

            if (stagesRun.highPass)
                highPassFilter.process (context);

            stagesRun.lowPass = ParameterRules::isSwitchOn (readRawParameter (ParameterIds::lowPassEnabled));

            if (stagesRun.lowPass)
                lowPassFilter.process (context);

            stagesRun.equalizer = ParameterRules::isSwitchOn (readRawParameter (ParameterIds::equalizerEnabled));

            if (stagesRun.equalizer)
            {
                lowShelfFilter.process (context);
                midPeakFilter.process (context);
                highShelfFilter.process (context);
            }

            stagesRun.compressor = ParameterRules::isSwitchOn (readRawParameter (ParameterIds::compressorEnabled));

            if (stagesRun.compressor)
            {
                compressor.process (context);
                applyGainRamp (buffer, inputChannels, makeupGain);
            }
            else
            {
                makeupGain.skip (numSamples);
            }
        }

        applyGainRamp (buffer, inputChannels, outputGain);
    }

    const auto outputSumOfSquares = sumOfSquares (buffer);
    outputLevelDb.store (levelDbFromSumOfSquares (outputSumOfSquares, buffer), std::memory_order_relaxed);

    // A sample that is not finite passes through every stage after it as not finite, so a
    // finite output means that no stage took in anything else. Otherwise the stages that ran may
    // hold it in their state (the compressor's envelope would stay NaN for good) and start
    // afresh, as after preparation.
    if (! std::isfinite (outputSumOfSquares))
        resetStages (stagesRun);
}

void MorvaneAudioProcessor::resetStages (StagesRun stages)
{
    if (stages.highPass)
        highPassFilter.reset();

    if (stages.lowPass)
        lowPassFilter.reset();

    if (stages.equalizer)
    {
        lowShelfFilter.reset();
        midPeakFilter.reset();
        highShelfFilter.reset();
    }

    if (stages.compressor)
        compressor.reset();
}

float MorvaneAudioProcessor::measureRmsLevelDb (const juce::AudioBuffer<float>& buffer)
{
    return levelDbFromSumOfSquares (sumOfSquares (buffer), buffer);
}
