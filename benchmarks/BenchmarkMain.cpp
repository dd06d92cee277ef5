#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

// The parameter state starts a timer, so JUCE's message manager must exist while processors
// live, as it does in a host. No message loop runs: nothing here waits for a callback.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
