#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "support/StateBlocks.h"

using namespace StateBlocks;

namespace
{
// Values that differ from both the defaults and the processor's values before each restore,
// so that any accepted block shows.
const juce::String storedChildren = param ("inputTrimDb", "-6.0") + param ("midQ", "3.0") + param ("bypass", "1.0");

void setCurrentValues (MorvaneAudioProcessor& processor)
{
    setRawValue (processor, "inputTrimDb", 5.0f);
    setRawValue (processor, "midQ", 0.5f);
    setRawValue (processor, "highPassFrequency", 200.0f);
}

struct BlockCase
{
    std::string name;
    juce::MemoryBlock bytes;
    std::optional<int> size = {}; // the whole block unless given
};

std::string repeated (const std::string& text, int times)
{
    std::string result;
    result.reserve (text.size() * static_cast<size_t> (times));

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

// A whole document with the stored children and then the given ones, as bytes.
std::string documentBytes (const std::string& children)
{
    return std::string (declaration) + " <MorvaneParameters>" + storedChildren.toStdString() + children + "</MorvaneParameters>";
}

std::string opens (int levels) { return repeated ("<a>", levels); }
std::string closes (int levels) { return repeated ("</a>", levels); }

// Documents that JUCE's parser reads as elements nested the given number of levels deep, where
// a count of "<" and "</" would see less: closing tags put where the parser never reads them
// as tags, or tags that it reads where such a count does not.
struct HidingPlace
{
    std::string name;
    std::function<std::string (int levels)> text;
};

const std::vector<HidingPlace> hidingPlaces {
    { "closing tags in a comment", [] (int n) { return documentBytes ("<!--" + closes (n) + "-->" + opens (n) + closes (n)); } },
    { "closing tags in a CDATA section", [] (int n) { return documentBytes ("<![CDATA[" + closes (n) + "]]>" + opens (n) + closes (n)); } },
    { "closing tags in the declaration",
      [] (int n) { return "<?xml version=\"1.0\" " + closes (n) + "?> <MorvaneParameters>" + storedChildren.toStdString()
                          + opens (n) + closes (n) + "</MorvaneParameters>"; } },
    { "closing tags in a later processing instruction", [] (int n) { return documentBytes ("<?note " + closes (n) + "?>" + opens (n) + closes (n)); } },
    { "closing tag read up to its first '>'", [] (int n) { return documentBytes (repeated ("<a><a></a</a>", n) + closes (n)); } },
    { "number reference running over a closing tag", [] (int n) { return documentBytes (repeated ("<a>&#1</a>;", n) + closes (n)); } },
    { "unknown reference running over a closing quote",
      [] (int n) { return documentBytes ("<b v=\"&x\"';\">" + opens (n) + closes (n) + "</b>"); } },
    { "quote after a malformed opening tag", [] (int n) { return documentBytes ("<b ! \"" + opens (n) + closes (n)); } },
    { "'<' in an overlong UTF-8 form", [] (int n) { return documentBytes (repeated ("\xc0\xbc" "a>", n) + closes (n)); } },
};

// Just past the limit of 64 levels, as unknown content that the next save would write openly;
// and deep enough to overflow the stack, yet short enough (under 2 MiB) that only the markup
// scan can refuse it.
constexpr int levelsPastTheLimit = 70;
constexpr int levelsOverflowingTheStack = 100000;

std::vector<BlockCase> rejectedBlocks()
{
    const auto valid = makeBlock (document (storedChildren));
    const auto validSize = static_cast<int> (valid.getSize());
    const auto validText = textOf (valid);

    const auto withByte = [&] (int offset, char value)
    {
        auto block = valid;
        block[offset] = value;
        return block;
    };

    const auto withLength = [&] (juce::uint32 length)
    {
        auto block = valid;
        putLittleEndian (block, 4, length);
        return block;
    };

    // The block's final zero byte becomes part of the text.
    const auto withLastTextByte = [&] (char value)
    {
        auto block = withLength (readLengthField (valid) + 1);
        block[validSize - 1] = value;
        return block;
    };

    // Parsing recurses once per level: a document nested this deep would overflow the stack.
    const auto deeplyNested = [] (const juce::String& open)
    {
        constexpr int levels = 100000;
        return makeBlock (document (juce::String::repeatedString (open, levels) + storedChildren));
    };

    std::vector<BlockCase> cases {
        { "size 0", valid, 0 },
        { "size 8", valid, 8 },
        { "size -1", valid, -1 },
        { "wrong magic", withByte (3, '?') },
        { "magic in small letters", withByte (0, 'v') },
        { "text length 0", withLength (0) },
        { "text length with its top bit set", withLength (0x80000000u | readLengthField (valid)) },
        { "text length 0xffffffff", withLength (0xffffffffu) },
        { "empty text", withByte (8, 0) },
        { "text cut inside a child", makeBlock (validText.dropLastCharacters (validText.length() / 3)) },
        { "text cut before the closing tag", makeBlock (validText.upToLastOccurrenceOf ("</", false, false)) },
        { "block cut inside the root", valid, validSize / 2 },
        { "block cut before the closing tag", valid, validSize - 21 },
        { "root of another name", makeBlock (document (storedChildren, "OtherPluginParameters")) },
        { "root name with a prefix of ours", makeBlock (document (storedChildren, "MorvaneParametersX")) },
        { "declaration without ?>", makeBlock (validText.replace ("?>", ">")) },
        { "declaration only", makeBlock (declaration) },
        { "no XML at all", makeBlock ("MorvaneParameters") },
        // Text that is not UTF-8 is refused: JUCE's parser can read such a text past its end.
        { "text that is not UTF-8", withByte (8 + validText.indexOf ("-6.0"), static_cast<char> (0xc3)) },
        { "text ending inside a UTF-8 sequence", withLastTextByte (static_cast<char> (0xc3)) },
        // JUCE's parser would never return from this one.
        { "processing instruction followed by text", makeBlock (document ("<?note?>x" + storedChildren)) },
        { "elements nested 100000 deep", deeplyNested ("<a>") },
        { "nesting hidden behind \"/>\" in attribute values", deeplyNested ("<a b=\"/>\">") },
        // A save holds none of these.
        { "comment", makeBlock (document (storedChildren + "<!-- note -->")) },
        { "CDATA section", makeBlock (document (storedChildren + "<![CDATA[x]]>")) },
        { "DOCTYPE declaring an entity",
          makeBlock (juce::String (declaration) + " <!DOCTYPE MorvaneParameters [<!ENTITY e \"x\">]><MorvaneParameters>" + storedChildren + "&e;</MorvaneParameters>") },
        // JUCE's parser hands an unknown reference's name back as text, up to the next ';',
        // and between elements parses it as markup.
        { "unknown reference holding elements", makeBlock (document (storedChildren + "&<Extra/>;")) },
        { "unknown reference in a value", makeBlock (document (storedChildren + "<x a=\"&nbsp;\"/>")) },
        { "number reference of 13 digits", makeBlock (document (storedChildren + "&#0000000000065;")) },
        { "hex reference without digits", makeBlock (document (storedChildren + "<x a=\"&#x;\"/>")) },
        { "white space between '<' and the name", makeBlock (document ("< PARAM id=\"midQ\" value=\"3.0\"/>" + storedChildren)) },
        { "attribute without a quoted value", makeBlock (document (storedChildren + "<x a=1/>")) },
        { "no-break space between attributes", makeBlock (document (storedChildren + juce::String::fromUTF8 ("<x a=\"1\"\xc2\xa0" "b=\"2\"/>"))) },
        { "overlong UTF-8 form in a value", makeBlockOfBytes (documentBytes ("<x a=\"\xc1\xbf\"/>")) },
        { "UTF-16 surrogate in a value", makeBlockOfBytes (documentBytes ("<x a=\"\xed\xa0\x80\"/>")) },
        // ValueTree::fromXml would allocate the size that such an attribute states.
        { "binary attribute of a negative size", makeBlock (document (storedChildren, "MorvaneParameters", " base64:x=\"-1.\"")) },
        { "binary attribute of 1 MB", makeBlock (document (storedChildren, "MorvaneParameters", " base64:x=\"1000000.\"")) },
    };

    for (const auto& place : hidingPlaces)
        for (const auto levels : { levelsPastTheLimit, levelsOverflowingTheStack })
            cases.push_back ({ place.name + ", " + std::to_string (levels) + " levels", makeBlockOfBytes (place.text (levels)) });

    return cases;
}
} // namespace

TEST (SavedStateBlocks, RejectedBlocksChangeNothing)
{
    for (const auto& rejected : rejectedBlocks())
    {
        SCOPED_TRACE (rejected.name);

        MorvaneAudioProcessor processor;
        setCurrentValues (processor);
        const auto values = rawValues (processor);
        const auto tree = treeXml (processor);

        processor.setStateInformation (rejected.bytes.getData(),
                                       rejected.size.value_or (static_cast<int> (rejected.bytes.getSize())));

        EXPECT_EQ (rawValues (processor), values);
        EXPECT_EQ (treeXml (processor), tree);
        EXPECT_TRUE (saveRestoresAlike (processor));
    }
}

TEST (SavedStateBlocks, AcceptedBlocksRestoreTheirValuesAndRootTag)
{
    struct AcceptedCase
    {
        std::string name;
        juce::MemoryBlock bytes;
        juce::String rootTag;
    };

    const auto valid = makeBlock (document (storedChildren));
    auto withTrailer = valid;
    withTrailer.append ("VstW\0\0\0\x08\0\0\0\x01\0\0\0\0", 16);

    const std::vector<AcceptedCase> cases {
        { "exact block", valid, "MorvaneParameters" },
        { "text length past the end", makeBlock (document (storedChildren), readLengthField (valid) + 1000), "MorvaneParameters" },
        { "largest positive text length", makeBlock (document (storedChildren), 0x7fffffffu), "MorvaneParameters" },
        { "trailer after the block", withTrailer, "MorvaneParameters" },
        { "no declaration", makeBlock ("<MorvaneParameters>" + storedChildren + "</MorvaneParameters>"), "MorvaneParameters" },
        { "root in small letters", makeBlock (document (storedChildren, "morvaneparameters")), "morvaneparameters" },
        { "root in capitals", makeBlock (document (storedChildren, "MORVANEPARAMETERS")), "MORVANEPARAMETERS" },
        { "unknown elements nested a few levels deep", makeBlock (document (storedChildren + "<x a=\"/>\"><y><z/></y></x>")), "MorvaneParameters" },
        { "references of each form that a save writes",
          makeBlock (document (storedChildren + "<x a=\"&amp;&quot;&lt;&gt;&#10;&#1114111;&#x1F600;\" b='&APOS;\"</x>'>&lt;&#60;</x>")),
          "MorvaneParameters" },
        { "white space around the declaration and in tags",
          makeBlock ("\r\n\t" + juce::String (declaration) + "\n<MorvaneParameters\n>" + storedChildren + "<x\ta \r\n= \"1\" /></MorvaneParameters >"),
          "MorvaneParameters" },
        // JUCE's parser closes every open element where a closing tag has no '>'.
        { "root's closing tag without its '>'", makeBlock (document (storedChildren + "<x><y>").dropLastCharacters (1)), "MorvaneParameters" },
    };

    for (const auto& accepted : cases)
    {
        SCOPED_TRACE (accepted.name);

        MorvaneAudioProcessor processor;
        setCurrentValues (processor);
        restore (processor, accepted.bytes);

        EXPECT_NEAR (rawValue (processor, "inputTrimDb"), -6.0f, 1.0e-4f);
        EXPECT_NEAR (rawValue (processor, "midQ"), 3.0f, 1.0e-4f);
        EXPECT_EQ (rawValue (processor, "bypass"), 1.0f);
        EXPECT_NEAR (rawValue (processor, "highPassFrequency"), 200.0f, 1.0e-4f);
        EXPECT_TRUE (saveRestoresAlike (processor));

        const auto text = textOf (save (processor));
        EXPECT_TRUE (text.startsWith (juce::String (declaration) + " <" + accepted.rootTag + ">")) << text;
        EXPECT_TRUE (text.endsWith ("</" + accepted.rootTag + ">")) << text;

        // The processor still takes its own kind of block back after its root tag changed case.
        MorvaneAudioProcessor fresh;
        const auto defaults = save (fresh);
        restore (processor, defaults);
        EXPECT_EQ (rawValues (processor), rawValues (fresh));
        EXPECT_EQ (save (processor), defaults);
    }
}
