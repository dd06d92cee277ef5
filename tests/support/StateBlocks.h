#pragma once

#include <limits>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/MorvaneAudioProcessor.h"

// Builds and reads saved-state blocks byte by byte, independently of JUCE's own block code:
// the magic "VC2!", the text length as a little-endian 32-bit number, the XML text and a zero
// byte.
namespace StateBlocks
{
inline constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

inline void putLittleEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        block[(int) (offset + i)] = static_cast<char> ((value >> (8 * i)) & 0xffu);
}

inline juce::uint32 readLengthField (const juce::MemoryBlock& block)
{
    juce::uint32 value = 0;

    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<juce::uint32> (static_cast<juce::uint8> (block[(int) (4 + i)])) << (8 * i);

    return value;
}

// A block holding the bytes as they are, UTF-8 or not (a juce::String would decode and re-encode
// them); the length field is their count unless one is given.
inline juce::MemoryBlock makeBlockOfBytes (const std::string& text, std::optional<juce::uint32> lengthField = {})
{
    juce::MemoryBlock block (8 + text.size() + 1, true);
    block.copyFrom ("VC2!", 0, 4);
    putLittleEndian (block, 4, lengthField.value_or (static_cast<juce::uint32> (text.size())));
    block.copyFrom (text.data(), 8, text.size());
    return block;
}

// A block holding the text; the length field is the text's byte count unless one is given.
inline juce::MemoryBlock makeBlock (const juce::String& xmlText, std::optional<juce::uint32> lengthField = {})
{
    return makeBlockOfBytes (xmlText.toStdString(), lengthField);
}

// The bytes between the header and the final byte, as UTF-8.
inline juce::String textOf (const juce::MemoryBlock& block)
{
    if (block.getSize() < 9)
        return {};

    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// A whole one-line document: declaration, a space, the root holding the given children.
inline juce::String document (const juce::String& children,
                              const juce::String& rootTag = "MorvaneParameters",
                              const juce::String& rootAttributes = {})
{
    return juce::String (declaration) + " <" + rootTag + rootAttributes + ">" + children + "</" + rootTag + ">";
}

inline juce::String param (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

inline juce::MemoryBlock save (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline float rawValue (MorvaneAudioProcessor& processor, const juce::String& id)
{
    auto* value = processor.getValueTreeState().getRawParameterValue (id);
    return value != nullptr ? value->load() : std::numeric_limits<float>::quiet_NaN();
}

// Sets a parameter as a host would, from a value in its own units.
inline void setRawValue (MorvaneAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline std::map<juce::String, float> rawValues (MorvaneAudioProcessor& processor)
{
    std::map<juce::String, float> values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = rawValue (processor, ranged->paramID);

    return values;
}

// The parameter state as it stands, without flushing pending values into it.
inline juce::String treeXml (MorvaneAudioProcessor& processor)
{
    return processor.getValueTreeState().state.toXmlString();
}

// Whether a new processor takes the processor's save back whole: every value, and the same bytes
// when it saves in turn. A refused save shows even where the values are the defaults: the new
// processor's state carries a mark that only an accepted restore replaces.
inline testing::AssertionResult saveRestoresAlike (MorvaneAudioProcessor& processor)
{
    const auto block = save (processor);
    const juce::Identifier mark ("notRestored");

    MorvaneAudioProcessor copy;
    copy.getValueTreeState().state.setProperty (mark, true, nullptr);
    restore (copy, block);

    if (copy.getValueTreeState().state.hasProperty (mark))
        return testing::AssertionFailure() << "a new processor refuses the save " << textOf (block).substring (0, 300);

    if (rawValues (copy) != rawValues (processor))
        return testing::AssertionFailure() << "a new processor restores other values from the save";

    if (save (copy) != block)
        return testing::AssertionFailure() << "a new processor saves other bytes: " << textOf (save (copy)).substring (0, 300);

    return testing::AssertionSuccess();
}

// The stored "value" of the last child with the given id in a block's document, read as a number.
inline std::optional<float> storedValue (const juce::MemoryBlock& block, const juce::String& id)
{
    const auto xml = juce::parseXML (textOf (block));
    std::optional<float> result;

    if (xml != nullptr)
        for (auto* child : xml->getChildIterator())
            if (child->getStringAttribute ("id") == id && child->hasAttribute ("value"))
                result = (float) child->getDoubleAttribute ("value");

    return result;
}
} // namespace StateBlocks
