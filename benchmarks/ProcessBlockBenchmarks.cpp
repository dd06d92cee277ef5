#include <benchmark/benchmark.h>

#include "ChainSettings.h"
#include "FrameCounters.h"
#include "NoiseSource.h"
#include "processor/MorvaneAudioProcessor.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

// Long enough for the 20 ms gain ramps to settle before timing starts.
constexpr int settleFrames = 4096;

// MorvaneAudioProcessor::processBlock on stereo noise, parameters held still, as a host calls it
// (including its per-block parameter reads, coefficient updates and level measurement).
void processBlock (benchmark::State& state)
{
    const auto framesPerBlock = static_cast<int> (state.range (0));
    const auto stagesOn = state.range (1) != 0;

    MorvaneAudioProcessor processor;
    ChainSettings::forStages (stagesOn).applyTo (processor);
    processor.prepareToPlay (sampleRate, framesPerBlock);

    NoiseSource source (sampleRate, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, framesPerBlock);
    juce::MidiBuffer midi;

    for (int frames = 0; frames < settleFrames; frames += framesPerBlock)
    {
        source.copyNextBlock (buffer);
        processor.processBlock (buffer, midi);
    }

    runBlocksAndCountFrames (state, framesPerBlock, sampleRate, [&]
    {
        source.copyNextBlock (buffer);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    });

    processor.releaseResources();
}

// What copying the input into the buffer costs on its own; it is part of every figure above
// and of the bare chain's, and may be subtracted from both.
void inputCopyOnly (benchmark::State& state)
{
    const auto framesPerBlock = static_cast<int> (state.range (0));

    NoiseSource source (sampleRate, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, framesPerBlock);

    runBlocksAndCountFrames (state, framesPerBlock, sampleRate, [&]
    {
        source.copyNextBlock (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

BENCHMARK (processBlock)->Apply (blockSizesAndStages);
BENCHMARK (inputCopyOnly)->Arg (16)->Arg (64)->Arg (256)->Arg (1024)->ArgName ("frames")->UseRealTime();
