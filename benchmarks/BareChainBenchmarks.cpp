/*
 * Times the bare DSP chain for each block size and stage setting, giving the lower bound to set
 * beside the plug-in's processBlock.
 */
#include <benchmark/benchmark.h>

#include "BareChain.h"
#include "ChainSettings.h"
#include "FrameCounters.h"
#include "NoiseSource.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr int settleFrames = 4096;

void bareChain (benchmark::State& state)
{
    const auto framesPerBlock = static_cast<int> (state.range (0));
    const auto stagesOn = state.range (1) != 0;

    BareChain chain (ChainSettings::forStages (stagesOn), sampleRate, numChannels, framesPerBlock);
    NoiseSource source (sampleRate, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, framesPerBlock);

    // Settling runs 4096 frames before timing starts: 256 blocks of 16 frames, or 4 blocks of
    // 1024.
    for (int frames = 0; frames < settleFrames; frames += framesPerBlock)
    {
        source.copyNextBlock (buffer);
        chain.process (buffer);
    }

    // The timed work includes copying the noise into the buffer, as the plug-in's figure does.
    runBlocksAndCountFrames (state, framesPerBlock, sampleRate, [&]
    {
        source.copyNextBlock (buffer);
        chain.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    });
}
} // namespace

BENCHMARK (bareChain)->Apply (blockSizesAndStages);
