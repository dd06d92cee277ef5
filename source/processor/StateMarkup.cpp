#include "processor/StateMarkup.h"

#include <algorithm>
#include <cstring>

#include "processor/StateDocument.h"

namespace
{
// White space to the parser in any locale. Others that it may skip (vertical tab, form feed,
// spaces beyond ASCII) are refused where it would.
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The ASCII characters that the parser takes into a name.
bool isNameCharacter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit (char c)
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char toLowerAscii (char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
}

// A cursor over the text that reads it as juce::XmlDocument does, counting what it would build.
class MarkupScan
{
public:
    MarkupScan (const char* textStart, const char* textEnd) : p (textStart), end (textEnd) {}

    bool accepts()
    {
        // parseHeader skips white space and then a processing instruction, the declaration, up
        // to the first "?>" after its "<?".
        skipSpace();

        if (isAt ("<?") && ! skipPast ("?>", 2))
            return false;

        skipSpace();

        // The root element, then what it holds until it closes; the parser reads nothing after.
        if (! readOpeningTag())
            return false;

        while (depth > 0)
            if (! readContent())
                return false;

        return true;
    }

private:
    bool isAt (const char* token) const
    {
        const auto length = static_cast<std::ptrdiff_t> (std::strlen (token));
        return end - p >= length && std::equal (token, token + length, p);
    }

    bool isAtIgnoringCase (const char* token) const
    {
        const auto length = static_cast<std::ptrdiff_t> (std::strlen (token));
        return end - p >= length
            && std::equal (token, token + length, p, [] (char a, char b) { return a == toLowerAscii (b); });
    }

    bool skipPast (const char* token, int offset)
    {
        const auto* found = std::search (p + offset, end, token, token + std::strlen (token));

        if (found == end)
            return false;

        p = found + std::strlen (token);
        return true;
    }

    void skipSpace()
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    bool skipName()
    {
        const auto* start = p;

        while (p < end && isNameCharacter (*p))
            ++p;

        return p != start;
    }

    // An element's opening tag, as readNextElement reads it. After a name only white space,
    // '=', a quote, "/>" or '>' may follow where the parser expects them; anything else is a
    // malformed tag, a comment or processing instruction among attributes, or a character
    // beyond ASCII that the parser may take into the name or as white space.
    bool readOpeningTag()
    {
        if (! isAt ("<"))
            return false;

        ++p;

        // Without a name straight after the '<' the parser looks for one past white space,
        // comments and processing instructions; this also refuses "<!" and "<?". The element
        // sits one level below the open ones, empty or not; the root is level 1.
        if (! skipName() || ++numElements > StateDocument::maxElements || depth >= StateDocument::maxNestingDepth)
            return false;

        for (;;)
        {
            skipSpace();

            if (isAt ("/>"))
            {
                p += 2;
                return true;
            }

            if (isAt (">"))
            {
                ++p;
                ++depth;
                return true;
            }

            if (! readAttribute())
                return false;
        }
    }

    bool readAttribute()
    {
        if (! skipName() || ++numAttributes > StateDocument::maxAttributes)
            return false;

        skipSpace();

        if (! isAt ("="))
            return false;

        ++p;
        skipSpace();
        return readQuotedValue();
    }

    // Everything up to the matching quote is the value, '<' and '>' included; only references
    // are read in it.
    bool readQuotedValue()
    {
        if (! isAt ("\"") && ! isAt ("'"))
            return false;

        const auto quote = *p++;

        for (;;)
        {
            p = std::find_if (p, end, [quote] (char c) { return c == quote || c == '&'; });

            if (p == end)
                return false;

            if (*p == quote)
            {
                ++p;
                return true;
            }

            if (! skipReference())
                return false;
        }
    }

    // A reference in the forms that a save writes, each of which readEntity reads to its ';'
    // and turns into one character. readEntity would read an unknown name up to the next ';'
    // wherever that is, and a number up to any 13 characters.
    bool skipReference()
    {
        ++p;
        return skipNamedReference() || skipNumberReference();
    }

    // One of the five names, in any letter case as readEntity compares them.
    bool skipNamedReference()
    {
        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (isAtIgnoringCase (name))
            {
                p += std::strlen (name);
                return true;
            }
        }

        return false;
    }

    // '#' and up to 12 decimal digits, or "#x" and up to 8 hex digits, then ';'.
    bool skipNumberReference()
    {
        if (! isAt ("#"))
            return false;

        ++p;
        const auto isHex = isAt ("x") || isAt ("X");

        if (isHex)
            ++p;

        const auto* digits = p;

        while (p < end && (isHex ? isHexDigit (*p) : isDigit (*p)))
            ++p;

        const auto numDigits = p - digits;

        if (numDigits < 1 || numDigits > (isHex ? 8 : 12) || ! isAt (";"))
            return false;

        ++p;
        return true;
    }

    // What readChildElements reads next inside an element: text up to a '<', in which it reads
    // references, then a closing tag or a child element. A text that ends inside an element
    // is one that the parser refuses.
    bool readContent()
    {
        p = std::find_if (p, end, [] (char c) { return c == '<' || c == '&'; });

        if (p == end)
            return false;

        if (*p == '&')
            return skipReference();

        if (isAt ("</"))
        {
            readClosingTag();
            return true;
        }

        return readOpeningTag();
    }

    // The parser skips a closing tag up to its first '>', whatever comes before it, and closes
    // one element. Without a '>' it stays where it is, and every open element closes there.
    void readClosingTag()
    {
        if (skipPast (">", 2))
            --depth;
        else
            depth = 0;
    }

    const char* p;
    const char* const end;
    int depth = 0;
    int numElements = 0;
    int numAttributes = 0;
};

// The smallest code point written with each number of continuation bytes; anything smaller is
// an overlong form.
constexpr long shortestOfLength[] = { 0, 0x80, 0x800, 0x10000 };

// The code point of a sequence from its lead byte's bits and the given number of continuation
// bytes, or -1 when they are not all continuation bytes.
long decodeSequence (const char* lead, int numContinuationBytes, long leadBits)
{
    auto code = leadBits;

    for (int i = 1; i <= numContinuationBytes; ++i)
    {
        const auto byte = static_cast<unsigned char> (lead[i]);

        if ((byte & 0xc0) != 0x80)
            return -1;

        code = (code << 6) | (byte & 0x3f);
    }

    return code;
}
} // namespace

namespace StateDocument
{
bool isStrictUtf8 (const char* text, const char* end)
{
    for (auto* p = text; p < end;)
    {
        const auto lead = static_cast<unsigned char> (*p);

        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        const auto numContinuationBytes = lead >= 0xf0 ? 3 : (lead >= 0xe0 ? 2 : 1);

        if (lead < 0xc2 || lead > 0xf4 || end - p <= numContinuationBytes)
            return false;

        const auto code = decodeSequence (p, numContinuationBytes, lead & (0x3f >> numContinuationBytes));

        if (code < shortestOfLength[numContinuationBytes] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        p += numContinuationBytes + 1;
    }

    return true;
}

bool isSafeToParse (const char* text, const char* end)
{
    return MarkupScan (text, end).accepts();
}
} // namespace StateDocument
