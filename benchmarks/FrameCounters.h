#pragma once

#include <chrono>
#include <utility>

#include <benchmark/benchmark.h>

// Runs the benchmark loop, one block of framesPerBlock frames (a frame is one sample on every
// channel) per iteration, and reports per-frame figures measured on the wall clock:
//   ns_per_frame     nanoseconds of processing per frame;
//   realtime_factor  seconds of audio processed per second of processing (1 = just real time).
// Computed here rather than with the library's rate counters, which print units that mislead.
template <typename ProcessOneBlock>
void runBlocksAndCountFrames (benchmark::State& state, int framesPerBlock, double sampleRate,
                              ProcessOneBlock&& processOneBlock)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();

    for (auto _ : state)
        processOneBlock();

    const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();
    const auto frames = static_cast<double> (framesPerBlock) * static_cast<double> (state.iterations());

    if (frames > 0.0 && seconds > 0.0)
    {
        state.counters["ns_per_frame"] = seconds * 1.0e9 / frames;
        state.counters["realtime_factor"] = frames / sampleRate / seconds;
    }
}

// The block sizes in frames and the two stage settings (1 = every stage on, 0 = every stage off).
inline void blockSizesAndStages (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct ({ { 16, 64, 256, 1024 }, { 1, 0 } })
        ->ArgNames ({ "frames", "stages_on" })
        ->UseRealTime();
}
