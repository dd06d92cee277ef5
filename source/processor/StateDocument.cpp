#include "processor/StateDocument.h"

#include <algorithm>
#include <optional>

#include "processor/StateMarkup.h"

namespace
{
struct Text
{
    const char* start;
    const char* end;
};

// The text of a state block, read as AudioProcessor::getXmlFromBinary reads it: the magic
// "VC2!", a text length above 0, then the text up to that length, the end of the block or its
// first zero byte, whichever comes first. A text longer than maxTextBytes is refused, and the
// search for its end stops one byte past that.
std::optional<Text> findText (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;

    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (textLength <= 0)
        return {};

    const auto* start = static_cast<const char*> (data) + 8;
    const auto* end = std::find (start, start + juce::jmin (sizeInBytes - 8, textLength, StateDocument::maxTextBytes + 1), '\0');

    if (end - start > StateDocument::maxTextBytes)
        return {};

    return Text { start, end };
}

// The text followed by a few zero bytes, where the parser stops should it step over the end.
// The string keeps every byte of the range that it is made from, the zeros included.
juce::String withZerosAfter (Text text)
{
    constexpr size_t padding = 16;
    const auto numBytes = static_cast<size_t> (text.end - text.start);
    juce::MemoryBlock padded (numBytes + padding, true);
    padded.copyFrom (text.start, 0, numBytes);
    const auto* paddedText = static_cast<const char*> (padded.getData());
    return juce::String (juce::CharPointer_UTF8 (paddedText), juce::CharPointer_UTF8 (paddedText + padded.getSize()));
}

// JUCE's XML parser loops forever on a processing instruction ("<?...?>") followed by text inside
// an element. A save holds none beyond the leading declaration, so a text that does is refused.
bool holdsLaterProcessingInstruction (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    const auto afterLeading = trimmed.startsWith ("<?") ? trimmed.indexOf ("?>") : 0;
    return afterLeading >= 0 && trimmed.indexOf (afterLeading, "<?") >= 0;
}

bool isShortEnough (const juce::String& nameOrValue)
{
    return nameOrValue.length() <= StateDocument::maxNameOrValueLength;
}

// ValueTree::fromXml reads an attribute named "base64:..." as binary data of the size that its
// value states, allocating it unchecked (a negative size throws std::bad_alloc). A save never
// holds one.
bool holdsBinaryAttribute (const juce::String& attributeName)
{
    return attributeName.startsWith ("base64:");
}

bool attributesAreWithinBounds (const juce::XmlElement& element, int& numAttributes)
{
    const auto numHere = element.getNumAttributes();
    numAttributes += numHere;

    if (numAttributes > StateDocument::maxAttributes)
        return false;

    for (int i = 0; i < numHere; ++i)
    {
        const auto name = element.getAttributeName (i);

        if (! isShortEnough (name) || ! isShortEnough (element.getAttributeValue (i)) || holdsBinaryAttribute (name))
            return false;
    }

    return true;
}

// Stops at the first bound crossed, so that a large document costs no more than the bounds.
bool elementsAreWithinBounds (const juce::XmlElement& element, int& numElements, int& numAttributes)
{
    if (element.isTextElement())
        return true;

    if (++numElements > StateDocument::maxElements || ! isShortEnough (element.getTagName())
        || ! attributesAreWithinBounds (element, numAttributes))
        return false;

    for (auto* child : element.getChildIterator())
        if (! elementsAreWithinBounds (*child, numElements, numAttributes))
            return false;

    return true;
}
} // namespace

namespace StateDocument
{
// JUCE's XML parser can step over the end of a damaged text (a character reference cut short, a
// UTF-8 sequence cut short) and reads some malformed UTF-8 as markup, so unlike
// getXmlFromBinary this refuses a text that is not strict UTF-8 or that the markup scan
// refuses, and hands the parser the text followed by zero bytes.
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    const auto text = findText (data, sizeInBytes);

    if (! text.has_value() || ! isStrictUtf8 (text->start, text->end) || ! isSafeToParse (text->start, text->end))
        return {};

    const auto xmlText = withZerosAfter (*text);

    if (holdsLaterProcessingInstruction (xmlText))
        return {};

    auto document = juce::parseXML (xmlText);

    if (document == nullptr || ! isWithinBounds (*document))
        return {};

    return document;
}

bool isWithinBounds (const juce::XmlElement& document)
{
    int numElements = 0;
    int numAttributes = 0;
    return elementsAreWithinBounds (document, numElements, numAttributes);
}

// JUCE reads the exponent of a number into an int without a bound, which overflows (undefined
// behaviour) for an exponent of ten digits or more, leading zeros aside. Such a run of digits is
// cut to nine nines: the number still reads as infinite or as zero, as it would have.
juce::String limitExponentDigits (const juce::String& text)
{
    constexpr int maxDigits = 9;
    juce::String result;
    auto bounded = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        result += c;

        if (c != 'e' && c != 'E')
            continue;

        if (*p == '+' || *p == '-')
            result += p.getAndAdvance();

        while (*p == '0')
            result += p.getAndAdvance();

        auto digitsEnd = p;
        auto numDigits = 0;

        for (; digitsEnd.isDigit(); ++digitsEnd)
            ++numDigits;

        if (numDigits > maxDigits)
        {
            result += juce::String::repeatedString ("9", maxDigits);
            p = digitsEnd;
            bounded = true;
        }
    }

    return bounded ? result : text;
}

void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}
} // namespace StateDocument
