#pragma once

#include <juce_core/juce_core.h>

// Reading a saved state's document from bytes that may be damaged or hostile. The checks and
// their order are those of juce::AudioProcessor::getXmlFromBinary; the extra guards keep
// JUCE's XML and number parsers away from input on which they misbehave.
namespace StateDocument
{
// Bounds on a restored document, far beyond a save (about 1 KB: 23 elements, 44 attributes, two
// levels) and kept by every save of a document within them, so that what a restore takes, the
// next restore takes again.

// Covers the largest save that the other bounds allow: under 1.5 MB even with names of four
// bytes a character and values of characters escaped in ten ("&#1114111;").
inline constexpr int maxTextBytes = 2 * 1024 * 1024;

// The parser, the value tree and their destructors recurse once per level.
inline constexpr int maxNestingDepth = 64;

// The root included. The parser pools every distinct name, and XmlElement adds each child by
// walking the list of children: both quadratic.
inline constexpr int maxElements = 256;

// Of all elements together. XmlElement and ValueTree set each one by a linear search: quadratic.
inline constexpr int maxAttributes = 256;

// Characters (juce::String::length()) of a tag name, an attribute name or an attribute value;
// with the counts, this bounds the size of a save.
inline constexpr int maxNameOrValueLength = 256;

// The document element of a state block ("VC2!", text length, XML text), or null when the
// block is not one or its document lies beyond the bounds.
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

// Whether a document (text elements aside) keeps to the bounds on elements, attributes and
// lengths, and holds no attribute that a ValueTree would read as binary data.
bool isWithinBounds (const juce::XmlElement& document);

// Text between elements has no place in a value tree and is dropped. ValueTree::fromXml would
// drop it as well, but asserts on it, and a damaged document can hold text anywhere.
void removeTextElements (juce::XmlElement& element);

// A number's text with any exponent of ten or more digits cut to nine nines, so that it reads
// as the same infinity or zero without overflowing JUCE's exponent.
juce::String limitExponentDigits (const juce::String& text);
} // namespace StateDocument
