#include <benchmark/benchmark.h>

#include "processor/MorvaneAudioProcessor.h"

// A restore followed by a save, as a host does them on its message thread: each must stay well
// under a second whatever the block holds.
namespace
{
juce::MemoryBlock blockOf (const juce::String& xmlText)
{
    const auto text = xmlText.toStdString();
    juce::MemoryBlock block;
    block.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (text.size()));
    block.append (&length, 4);
    block.append (text.data(), text.size() + 1);
    return block;
}

juce::String document (const juce::String& rootAttributes, const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MorvaneParameters" + rootAttributes + ">" + children + "</MorvaneParameters>";
}

juce::String nameOfLength (int length, int index)
{
    const auto start = "n" + juce::String (index) + "_";
    return start + juce::String::repeatedString ("x", length - start.length());
}

// Every parameter of a new processor, 233 more elements and 212 more attributes, each name of
// 256 characters and each value of 256 characters that a save writes in ten bytes: the largest
// document that a restore takes, and the largest save.
juce::MemoryBlock largestAcceptedBlock()
{
    MorvaneAudioProcessor fresh;
    juce::MemoryBlock defaults;
    fresh.getStateInformation (defaults);
    const auto parameters = juce::String::fromUTF8 (static_cast<const char*> (defaults.getData()) + 8, static_cast<int> (defaults.getSize()) - 9)
                                .fromFirstOccurrenceOf ("<MorvaneParameters>", false, false)
                                .upToLastOccurrenceOf ("</MorvaneParameters>", false, false);

    const auto value = juce::String::repeatedString (juce::String::charToString (static_cast<juce::juce_wchar> (0x10ffff)), 256);
    juce::String rootAttributes;
    juce::String children = parameters;

    for (int i = 0; i < 212; ++i)
        rootAttributes << " " << nameOfLength (256, i) << "=\"" << value << "\"";

    for (int i = 0; i < 233; ++i)
        children << "<" << nameOfLength (256, i) << "/>";

    return blockOf (document (rootAttributes, children));
}

// 80,000 unknown attributes (about 870 KB), which the restore refuses.
juce::MemoryBlock attributeFloodBlock()
{
    juce::String rootAttributes;

    for (int i = 0; i < 80000; ++i)
        rootAttributes << " a" << i << "=\"1\"";

    return blockOf (document (rootAttributes, "<PARAM id=\"midQ\" value=\"3.0\"/>"));
}

void restoreAndSave (benchmark::State& state, const juce::MemoryBlock& block)
{
    MorvaneAudioProcessor processor;

    for (auto _ : state)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }
}

void restoreAndSaveLargestAccepted (benchmark::State& state)
{
    restoreAndSave (state, largestAcceptedBlock());
}

void restoreAndSaveRefusedAttributeFlood (benchmark::State& state)
{
    restoreAndSave (state, attributeFloodBlock());
}
} // namespace

BENCHMARK (restoreAndSaveLargestAccepted)->Unit (benchmark::kMillisecond);
BENCHMARK (restoreAndSaveRefusedAttributeFlood)->Unit (benchmark::kMillisecond);
