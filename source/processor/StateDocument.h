#pragma once

#include <juce_core/juce_core.h>

// Reading a saved state's document from bytes that may be damaged or hostile. The checks and
// their order are those of juce::AudioProcessor::getXmlFromBinary; the extra guards keep
// JUCE's XML and number parsers away from input on which they misbehave.
namespace StateDocument
{
// The document element of a state block ("VC2!", text length, XML text), or null when the
// block is not one.
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

// Text between elements has no place in a value tree and is dropped. ValueTree::fromXml would
// drop it as well, but asserts on it, and a damaged document can hold text anywhere.
void removeTextElements (juce::XmlElement& element);

// A number's text with any exponent of ten or more digits cut to nine nines, so that it reads
// as the same infinity or zero without overflowing JUCE's exponent.
juce::String limitExponentDigits (const juce::String& text);
} // namespace StateDocument
