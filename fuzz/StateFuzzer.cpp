// libFuzzer target for the saved state: any bytes may reach setStateInformation (a host's
// project, a state file on disk), so after any of them every parameter must hold a finite value
// inside its range, and the state must survive a save and a restore into a new processor.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/MorvaneAudioProcessor.h"

namespace
{
[[noreturn]] void reportFinding (const char* what, const juce::String& parameterId)
{
    std::fprintf (stderr, "MorvaneStateFuzzer: %s (%s)\n", what, parameterId.toRawUTF8());
    std::abort();
}

// Assertions of JUCE's XML code on damaged documents that are expected here:
// - its parser takes names that XML does not allow (starting with a digit, '-' or '.'), and
//   XmlElement asserts that every name it holds is valid, while parsing such a document and while
//   writing it again;
// - its parser steps one character past the end of a text cut inside a character reference
//   ("&#x4"), which the zero bytes that the restore puts after the text keep inside the buffer;
//   AddressSanitizer reports any read beyond them.
bool isToleratedAssertion (const juce::String& message)
{
    for (const auto* place : { "juce_XmlElement.cpp:66", "juce_XmlElement.cpp:72",
                               "juce_XmlElement.cpp:97", "juce_XmlElement.cpp:103",
                               "juce_CharPointer_UTF8.h:117" })
        if (message.endsWith (place))
            return true;

    return false;
}

// With JUCE_LOG_ASSERTIONS=1 a failed jassert is written to the current logger; here it is a
// finding like any crash, so that libFuzzer keeps the input.
struct AssertionTrap : juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (! message.startsWith ("JUCE Assertion failure"))
        {
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
            return;
        }

        if (isToleratedAssertion (message))
            return;

        std::fprintf (stderr, "MorvaneStateFuzzer: %s\n", message.toRawUTF8());
        std::abort();
    }
};

AssertionTrap assertionTrap;

// The processor's value-tree state starts a timer, so the message machinery must exist for the
// whole run. It is made once, before the first input, and shut down when the fuzzer exits, before
// JUCE's own static objects go, as a local in main() would be.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;

void shutDownJuce()
{
    juceInitialiser.reset();
    juce::Logger::setCurrentLogger (nullptr);
}

float rawValue (MorvaneAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

void checkValuesInRange (MorvaneAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        const auto value = rawValue (processor, ranged->paramID);
        const auto& range = ranged->getNormalisableRange();

        if (! std::isfinite (value))
            reportFinding ("value not finite", ranged->paramID);

        if (value < range.start || value > range.end)
            reportFinding ("value outside its range", ranged->paramID);
    }
}

// Whatever the processor took, a new processor must take back from its save. The new
// processor's state carries a mark that only an accepted restore replaces, so that a refused
// save is a finding even where the values that it holds are the defaults.
void checkSaveRestoresExactly (MorvaneAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    MorvaneAudioProcessor copy;
    const juce::Identifier mark ("notRestored");
    copy.getValueTreeState().state.setProperty (mark, true, nullptr);
    copy.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    if (copy.getValueTreeState().state.hasProperty (mark))
        reportFinding ("save refused by a new processor", {});

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (rawValue (copy, ranged->paramID) != rawValue (processor, ranged->paramID))
                reportFinding ("value changed by a save and a restore", ranged->paramID);

    juce::MemoryBlock copysBlock;
    copy.getStateInformation (copysBlock);

    if (copysBlock != block)
        reportFinding ("restored copy saves different bytes", {});
}
} // namespace

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    juce::Logger::setCurrentLogger (&assertionTrap);

    // JUCE makes some static objects on first use (the timer thread, the list of objects deleted
    // at shutdown, leak counters). A first processor makes them now, so that the exit handler,
    // registered after them, runs before they are destroyed.
    MorvaneAudioProcessor {};
    std::atexit (shutDownJuce);
    return 0;
}

// A new processor per input keeps every finding reproducible from its input alone.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()))
        return 0;

    MorvaneAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));

    checkValuesInRange (processor);
    checkSaveRestoresExactly (processor);
    return 0;
}
