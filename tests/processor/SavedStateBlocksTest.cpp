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

    return {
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
    };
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
