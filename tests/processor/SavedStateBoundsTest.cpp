#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "support/StateBlocks.h"

using namespace StateBlocks;

// The bounds on a restored document: 2 MiB of text, 64 levels, 256 elements (the root
// included), 256 attributes of all elements together, 256 characters in a tag name, an
// attribute name or an attribute value. Each is checked on both sides of its edge, and every
// document at an edge saves a state that is taken back again.
namespace
{
// Every parameter of a new processor at its value, midQ at 3 so that an accepted document
// shows (22 elements under the root, 44 attributes), less the one left out; the entry of the
// one given without a value holds only its id.
juce::String allParameters (const juce::String& leftOut = {}, const juce::String& withoutValue = {})
{
    MorvaneAudioProcessor fresh;
    juce::String children;

    for (const auto& [id, value] : rawValues (fresh))
    {
        if (id == withoutValue)
            children += "<PARAM id=\"" + id + "\"/>";
        else if (id != leftOut)
            children += param (id, id == "midQ" ? "3.0" : juce::String (value));
    }

    return children;
}

// A name of the given length that differs for each index.
juce::String nameOfLength (int length, int index = 0)
{
    const auto start = "n" + juce::String (index) + "_";
    return start + juce::String::repeatedString ("x", length - start.length());
}

juce::String emptyChildren (int count)
{
    return juce::String::repeatedString ("<e/>", count);
}

juce::String attributes (int count)
{
    juce::String text;

    for (int i = 0; i < count; ++i)
        text << " " << nameOfLength (8, i) << "=\"1\"";

    return text;
}

juce::String withAttributes (const juce::String& children, int count)
{
    return document (children, "MorvaneParameters", attributes (count));
}

juce::String withValue (const juce::String& value)
{
    return document (allParameters() + "<x a=\"" + value + "\"/>");
}

// Unknown elements nested so that the innermost one sits at the given level; the root is level 1.
juce::String nestedLevelsDeep (int levels, const juce::String& innermost = "<n></n>")
{
    const auto around = levels - 2;
    return document (allParameters() + juce::String::repeatedString ("<n>", around) + innermost + juce::String::repeatedString ("</n>", around));
}

// White space between the elements, which no element keeps, brings the text to the given size.
juce::String ofBytes (int numBytes)
{
    const auto withoutPadding = document (allParameters()).getNumBytesAsUTF8();
    return document (allParameters() + juce::String::repeatedString (" ", numBytes - static_cast<int> (withoutPadding)));
}

struct EdgeCase
{
    std::string name;
    juce::String text;
    bool isAccepted;
};

std::vector<EdgeCase> edgeCases()
{
    const auto beyondAscii = juce::String::fromUTF8 ("\xc3\xa9");

    return {
        { "256 elements", document (allParameters() + emptyChildren (233)), true },
        { "257 elements", document (allParameters() + emptyChildren (234)), false },
        // Appending the missing parameter would make a 257th element.
        { "256 elements less a parameter", document (allParameters ("compressorRatio") + emptyChildren (234)), false },
        { "256 attributes", withAttributes (allParameters(), 212), true },
        { "257 attributes", withAttributes (allParameters(), 213), false },
        // Appending the missing parameter, with its id and value, would make 258 attributes.
        { "256 attributes less a parameter", withAttributes (allParameters ("compressorRatio"), 214), false },
        // Writing the default into the entry without a value would make a 257th attribute.
        { "256 attributes with an entry without a value", withAttributes (allParameters ({}, "bypass"), 213), false },
        { "tag name of 256 characters", document (allParameters() + "<" + nameOfLength (256) + "/>"), true },
        { "tag name of 257 characters", document (allParameters() + "<" + nameOfLength (257) + "/>"), false },
        { "attribute name of 256 characters", document (allParameters() + "<x " + nameOfLength (256) + "=\"1\"/>"), true },
        { "attribute name of 257 characters", document (allParameters() + "<x " + nameOfLength (257) + "=\"1\"/>"), false },
        { "value of 256 characters", withValue (juce::String::repeatedString ("v", 256)), true },
        { "value of 257 characters", withValue (juce::String::repeatedString ("v", 257)), false },
        { "value of 256 characters of two bytes", withValue (juce::String::repeatedString (beyondAscii, 256)), true },
        { "value of 257 characters of two bytes", withValue (juce::String::repeatedString (beyondAscii, 257)), false },
        { "value of 256 escaped characters", withValue (juce::String::repeatedString ("&amp;", 256)), true },
        { "value of 257 escaped characters", withValue (juce::String::repeatedString ("&amp;", 257)), false },
        { "nested 64 levels deep", nestedLevelsDeep (64), true },
        { "nested 65 levels deep", nestedLevelsDeep (65), false },
        { "empty element 65 levels deep", nestedLevelsDeep (65, "<n/>"), false },
        { "text of 2 MiB", ofBytes (2 * 1024 * 1024), true },
        { "text of 2 MiB and 1 byte", ofBytes (2 * 1024 * 1024 + 1), false },
    };
}

void setCurrentValues (MorvaneAudioProcessor& processor)
{
    setRawValue (processor, "midQ", 0.5f);
    setRawValue (processor, "inputTrimDb", 5.0f);
}
} // namespace

TEST (SavedStateBounds, DocumentsUpToEachBoundAreKeptAndBeyondAreRefused)
{
    for (const auto& edge : edgeCases())
    {
        SCOPED_TRACE (edge.name);

        MorvaneAudioProcessor processor;
        setCurrentValues (processor);
        const auto values = rawValues (processor);
        const auto tree = treeXml (processor);

        restore (processor, makeBlock (edge.text));

        if (edge.isAccepted)
        {
            EXPECT_NEAR (rawValue (processor, "midQ"), 3.0f, 1.0e-4f);
            EXPECT_EQ (rawValue (processor, "inputTrimDb"), 0.0f);
        }
        else
        {
            EXPECT_EQ (rawValues (processor), values);
            EXPECT_EQ (treeXml (processor), tree);
        }

        EXPECT_TRUE (saveRestoresAlike (processor));
    }
}

// The length field may claim more than the text holds; the text then ends at its first zero
// byte, which must come within 2 MiB. A text one byte longer is refused, not cut to the bound
// (which here would leave a document whose root lacks only its closing '>').
TEST (SavedStateBounds, TextEndsAtItsZeroByteWithinTheBound)
{
    const auto text = ofBytes (2 * 1024 * 1024);

    MorvaneAudioProcessor processor;
    restore (processor, makeBlock (text, 0x7fffffffu));
    EXPECT_NEAR (rawValue (processor, "midQ"), 3.0f, 1.0e-4f);

    MorvaneAudioProcessor other;
    setCurrentValues (other);
    restore (other, makeBlock (text + " ", 0x7fffffffu));
    EXPECT_EQ (rawValue (other, "midQ"), 0.5f);
}

// A document at every bound at once, with values of characters that a save writes in ten bytes
// each ("&#1114111;"), gives the largest save that a restore can lead to; it stays within the
// bound on the text.
TEST (SavedStateBounds, LargestSaveIsTakenBackAgain)
{
    const auto longestEscape = juce::String::charToString (static_cast<juce::juce_wchar> (0x10ffff));
    const auto value = juce::String::repeatedString (longestEscape, 256);

    juce::String children = allParameters();

    for (int i = 0; i < 233; ++i)
        children << "<" << nameOfLength (256, i) << "/>";

    juce::String rootAttributes;

    for (int i = 0; i < 212; ++i)
        rootAttributes << " " << nameOfLength (256, i) << "=\"" << value << "\"";

    MorvaneAudioProcessor processor;
    restore (processor, makeBlock (document (children, "MorvaneParameters", rootAttributes)));
    ASSERT_NEAR (rawValue (processor, "midQ"), 3.0f, 1.0e-4f);

    const auto block = save (processor);
    EXPECT_GT (block.getSize(), 600000u);
    EXPECT_TRUE (saveRestoresAlike (processor));
}
