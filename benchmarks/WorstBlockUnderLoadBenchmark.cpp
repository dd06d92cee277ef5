#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BareChain.h"
#include "ChainSettings.h"
#include "NoiseSource.h"
#include "processor/MorvaneAudioProcessor.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr int framesPerBlock = 64;
constexpr int warmUpBlocks = 1000;
constexpr int measuredBlocks = 100000;
constexpr double blockBudgetSeconds = framesPerBlock / sampleRate;

// What a host's message thread does while audio runs, without pause: sets random continuous
// parameters to random values, and saves the state and restores it (undoing those changes).
// The switches are left alone, so every stage stays on and the plug-in is never bypassed.
// Without a message loop the saves and restores run on this thread too; the parameter state
// guards its tree with its own lock.
class HostLikeLoad
{
public:
    explicit HostLikeLoad (MorvaneAudioProcessor& processorToLoad)
        : processor (processorToLoad)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* continuous = dynamic_cast<juce::AudioParameterFloat*> (parameter))
                continuousParameters.push_back (continuous);

        thread = std::thread ([this] { run(); });
    }

    ~HostLikeLoad() { stop(); }

    void stop()
    {
        running.store (false);

        if (thread.joinable())
            thread.join();
    }

    // Valid once stopped.
    juce::int64 getParameterChanges() const noexcept { return parameterChanges; }
    juce::int64 getStateRestores() const noexcept { return stateRestores; }

private:
    void run()
    {
        constexpr int changesPerRestore = 32;
        juce::Random random (0x6c6f6164);

        while (running.load())
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);

            for (int i = 0; i < changesPerRestore; ++i)
            {
                const auto index = random.nextInt (static_cast<int> (continuousParameters.size()));
                continuousParameters[static_cast<size_t> (index)]->setValueNotifyingHost (random.nextFloat());
            }

            processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

            parameterChanges += changesPerRestore;
            ++stateRestores;
        }
    }

    MorvaneAudioProcessor& processor;
    std::vector<juce::AudioParameterFloat*> continuousParameters;
    juce::int64 parameterChanges = 0;
    juce::int64 stateRestores = 0;
    std::atomic<bool> running { true };
    std::thread thread;
};

// CPU time of the calling thread: a block whose wall time is much longer than this was
// descheduled or waited rather than computing. In a virtual machine, time taken by the
// hypervisor still counts as CPU time.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

// Wall-clock and thread CPU time of every measured block, and the figures reported from them
// (times in microseconds; fractions of the block's real-time budget, 64 / 48000 s = 1333 us,
// in percent):
//   worst_block_us, worst_block_budget_pct   the longest block, wall clock;
//   mean_block_us, mean_block_budget_pct     the mean block, wall clock;
//   p99_block_us, p999_block_us              99th and 99.9th percentile, wall clock;
//   worst_block_cpu_us                       the most thread CPU time any block took;
//   blocks_over_10pct_budget                 how many blocks took longer than 10 % of the budget.
class BlockTimes
{
public:
    // Warms up, then times each of the measured blocks on its own; the input copy is not timed.
    template <typename ProcessOneBlock>
    void measure (NoiseSource& source, juce::AudioBuffer<float>& buffer, ProcessOneBlock&& processOneBlock)
    {
        using Clock = std::chrono::steady_clock;

        for (int block = 0; block < warmUpBlocks; ++block)
        {
            source.copyNextBlock (buffer);
            processOneBlock();
        }

        for (size_t block = 0; block < wallSeconds.size(); ++block)
        {
            source.copyNextBlock (buffer);

            const auto cpuStart = threadCpuSeconds();
            const auto wallStart = Clock::now();
            processOneBlock();
            const auto wallEnd = Clock::now();
            const auto cpuEnd = threadCpuSeconds();

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            wallSeconds[block] = std::chrono::duration<double> (wallEnd - wallStart).count();
            cpuSeconds[block] = cpuEnd - cpuStart;
        }
    }

    double totalWallSeconds() const { return std::accumulate (wallSeconds.begin(), wallSeconds.end(), 0.0); }

    void report (benchmark::State& state) const
    {
        auto sorted = wallSeconds;
        std::sort (sorted.begin(), sorted.end());

        const auto percentile = [&sorted] (double fraction)
        {
            return sorted[static_cast<size_t> (fraction * static_cast<double> (sorted.size() - 1))];
        };

        const auto worst = sorted.back();
        const auto mean = totalWallSeconds() / static_cast<double> (sorted.size());
        const auto worstCpu = *std::max_element (cpuSeconds.begin(), cpuSeconds.end());
        const auto microseconds = [] (double seconds) { return seconds * 1.0e6; };
        const auto budgetPercent = [] (double seconds) { return 100.0 * seconds / blockBudgetSeconds; };

        state.counters["worst_block_us"] = microseconds (worst);
        state.counters["worst_block_budget_pct"] = budgetPercent (worst);
        state.counters["mean_block_us"] = microseconds (mean);
        state.counters["mean_block_budget_pct"] = budgetPercent (mean);
        state.counters["p99_block_us"] = microseconds (percentile (0.99));
        state.counters["p999_block_us"] = microseconds (percentile (0.999));
        state.counters["worst_block_cpu_us"] = microseconds (worstCpu);

        const auto tenthOfBudget = 0.1 * blockBudgetSeconds;
        const auto overTenth = sorted.end() - std::upper_bound (sorted.begin(), sorted.end(), tenthOfBudget);
        state.counters["blocks_over_10pct_budget"] = static_cast<double> (overTenth);
    }

private:
    std::vector<double> wallSeconds = std::vector<double> (measuredBlocks);
    std::vector<double> cpuSeconds = std::vector<double> (measuredBlocks);
};

// The plug-in's processBlock, every stage on, 100,000 blocks of 64 stereo frames at 48 kHz, with
// HostLikeLoad running (host_load:1) or no other thread (host_load:0), which tells what the load
// adds from what the machine itself does to a block. Besides the BlockTimes figures:
//   parameter_changes, state_restores   the work the other thread got done meanwhile.
void worstBlockUnderLoad (benchmark::State& state)
{
    MorvaneAudioProcessor processor;
    ChainSettings::allStagesOn().applyTo (processor);
    processor.prepareToPlay (sampleRate, framesPerBlock);

    NoiseSource source (sampleRate, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, framesPerBlock);
    juce::MidiBuffer midi;
    BlockTimes times;
    juce::int64 parameterChanges = 0;
    juce::int64 stateRestores = 0;

    for (auto _ : state)
    {
        std::optional<HostLikeLoad> load;

        if (state.range (0) != 0)
            load.emplace (processor);

        times.measure (source, buffer, [&] { processor.processBlock (buffer, midi); });

        if (load.has_value())
        {
            load->stop();
            parameterChanges = load->getParameterChanges();
            stateRestores = load->getStateRestores();
        }

        state.SetIterationTime (times.totalWallSeconds());
    }

    processor.releaseResources();
    times.report (state);
    state.counters["parameter_changes"] = static_cast<double> (parameterChanges);
    state.counters["state_restores"] = static_cast<double> (stateRestores);
}

// The same blocks through the bare DSP chain with no other thread: the tail that the machine
// alone (scheduling, interrupts, the hypervisor) puts on a block of this size.
void bareChainWorstBlock (benchmark::State& state)
{
    BareChain chain (ChainSettings::allStagesOn(), sampleRate, numChannels, framesPerBlock);
    NoiseSource source (sampleRate, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, framesPerBlock);
    BlockTimes times;

    for (auto _ : state)
    {
        times.measure (source, buffer, [&] { chain.process (buffer); });
        state.SetIterationTime (times.totalWallSeconds());
    }

    times.report (state);
}
} // namespace

BENCHMARK (worstBlockUnderLoad)
    ->Arg (1)
    ->Arg (0)
    ->ArgName ("host_load")
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

BENCHMARK (bareChainWorstBlock)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
