#include "processor/StateDocument.h"

#include <algorithm>

namespace
{
// JUCE's XML parser loops forever on a processing instruction ("<?...?>") followed by text inside
// an element. A save holds none beyond the leading declaration, so a text that does is refused.
bool holdsLaterProcessingInstruction (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    const auto afterLeading = trimmed.startsWith ("<?") ? trimmed.indexOf ("?>") : 0;
    return afterLeading >= 0 && trimmed.indexOf (afterLeading, "<?") >= 0;
}

// JUCE's XML parser, the value tree built from a document and their destructors all recurse once
// per level of nesting, so a document nested deep enough overflows the stack. A save is two
// levels deep; anything much deeper is refused before it is parsed. Quotes are followed so that
// a "/>" inside an attribute value cannot hide an element.
bool nestsDeeperThan (const char* text, const char* end, int maxDepth)
{
    auto depth = 0;
    auto isInsideTag = false;
    char quote = 0;

    for (auto* p = text; p < end; ++p)
    {
        const auto c = *p;

        if (isInsideTag)
        {
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                isInsideTag = false;

                if (p[-1] == '/')
                    --depth;
            }

            continue;
        }

        if (c != '<' || p + 1 >= end)
            continue;

        const auto next = p[1];

        if (next == '/')
        {
            --depth;
        }
        else if (next != '?' && next != '!')
        {
            if (++depth > maxDepth)
                return true;

            isInsideTag = true;
        }
    }

    return false;
}
} // namespace

namespace StateDocument
{
// The document of a state block, read as AudioProcessor::getXmlFromBinary reads it: the magic
// "VC2!", a text length above 0, then the text up to that length, the end of the block or its
// first zero byte, whichever comes first. JUCE's XML parser can step over the end of a damaged
// text (a character reference cut short, a UTF-8 sequence cut short), so unlike
// getXmlFromBinary this refuses a text that is not valid UTF-8 and hands the parser the text
// followed by a few zero bytes, where such a step stops.
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;

    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (textLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const auto* textEnd = std::find (text, text + juce::jmin (sizeInBytes - 8, textLength), '\0');
    const auto numBytes = static_cast<size_t> (textEnd - text);

    if (! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (numBytes)))
        return {};

    constexpr int maxNestingDepth = 64;

    if (nestsDeeperThan (text, textEnd, maxNestingDepth))
        return {};

    // The string keeps every byte of the range that it is made from, the zeros included.
    constexpr size_t padding = 16;
    juce::MemoryBlock padded (numBytes + padding, true);
    padded.copyFrom (text, 0, numBytes);
    const auto* paddedText = static_cast<const char*> (padded.getData());
    const auto xmlText = juce::String (juce::CharPointer_UTF8 (paddedText), juce::CharPointer_UTF8 (paddedText + padded.getSize()));

    if (holdsLaterProcessingInstruction (xmlText))
        return {};

    return juce::parseXML (xmlText);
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
