/*
 * Tests how a restore reads a hand-built parameter document and what the next save writes back.
 * The cases cover duplicate and miscased identifiers, children under other tags, unknown content,
 * absent parameters, stray text and repeated attributes. Most tests then restore the saved block
 * into a new processor, to show that the save reproduces the same raw values.
 */
#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "support/StateBlocks.h"

using namespace StateBlocks;

TEST (SavedStateDocument, LaterChildWithTheSameIdDecides)
{
    MorvaneAudioProcessor processor;
    // Both children name midQ; the later one is applied last, so 3.0 wins over 2.0.
    restore (processor, makeBlock (document (param ("midQ", "2.0") + param ("midQ", "3.0"))));
    EXPECT_NEAR (rawValue (processor, "midQ"), 3.0f, 1.0e-4f);

    MorvaneAudioProcessor copy;
    // Restoring the next save into a new processor must give 3.0 again, not the first child's 2.0.
    restore (copy, save (processor));
    EXPECT_EQ (rawValue (copy, "midQ"), rawValue (processor, "midQ"));
}

TEST (SavedStateDocument, IdInOtherLetterCaseSetsNothingAndCountsAsMissing)
{
    MorvaneAudioProcessor processor;
    // Set beforehand so the test can tell that neither miscased child touched the parameter.
    setRawValue (processor, "inputTrimDb", -3.0f);

    // Identifiers match only with exact letter case, so neither child names a parameter and -3.0
    // stays.
    restore (processor, makeBlock (document (param ("inputtrimdb", "6.0") + param ("InputTrimDb", "9.0"))));
    EXPECT_NEAR (rawValue (processor, "inputTrimDb"), -3.0f, 1.0e-4f);

    const auto block = save (processor);
    const auto text = textOf (block);
    // Both unmatched children are written back as they were, next to each other and in their
    // order.
    EXPECT_TRUE (text.contains (param ("inputtrimdb", "6.0") + param ("InputTrimDb", "9.0"))) << text;
    // With no exact match in the document, the save still adds a child for inputTrimDb holding its
    // current -3.0.
    ASSERT_TRUE (storedValue (block, "inputTrimDb").has_value()) << text;
    EXPECT_NEAR (*storedValue (block, "inputTrimDb"), -3.0f, 1.0e-4f);

    MorvaneAudioProcessor copy;
    restore (copy, block);
    EXPECT_EQ (rawValue (copy, "inputTrimDb"), rawValue (processor, "inputTrimDb"));
}

TEST (SavedStateDocument, ChildOfAnotherTagWithARealIdSetsItsParameter)
{
    MorvaneAudioProcessor processor;
    // The element is not PARAM, yet its id attribute alone is enough to set midQ to 2.5.
    restore (processor, makeBlock (document ("<KNOB id=\"midQ\" value=\"2.5\"/>")));
    EXPECT_NEAR (rawValue (processor, "midQ"), 2.5f, 1.0e-4f);

    // No second child appears for it.
    const auto text = textOf (save (processor));
    // Equal first and last positions mean midQ appears at most once: the KNOB child stands for it
    // and no PARAM is added.
    EXPECT_EQ (text.indexOf ("id=\"midQ\""), text.lastIndexOf ("id=\"midQ\"")) << text;
}

TEST (SavedStateDocument, UnknownContentIsKeptAndSavedAgain)
{
    // The switch's stored text is the one the processor would write, so the child stays as it is.
    const juce::String restoredContent = "<PARAM id=\"bypass\" value=\"1.0\" colour=\"red\"/>"
                                         "<Extra note=\"x\"><Deep a=\"1\"/></Extra>"
                                         "<PARAM id=\"noSuchParameter\" value=\"3\"/>"
                                         "<PARAM value=\"4\"/>";

    MorvaneAudioProcessor processor;
    // The root's extra version attribute must come back out of the save unchanged.
    restore (processor, makeBlock (document (restoredContent, "MorvaneParameters", " version=\"7\"")));
    // The extra colour attribute does not stop the switch from being set.
    EXPECT_EQ (rawValue (processor, "bypass"), 1.0f);

    // The document's content in its order, then the missing parameters in ascending order.
    const auto expectedStart = juce::String (declaration) + " <MorvaneParameters version=\"7\">"
                               + restoredContent + "<PARAM id=\"compressorAttackMs\" value=\"10.0\"/>";

    const auto text = textOf (save (processor));
    EXPECT_TRUE (text.startsWith (expectedStart)) << text;
    EXPECT_TRUE (text.endsWith ("<PARAM id=\"polarityInvert\" value=\"0.0\"/></MorvaneParameters>")) << text;

    // Kept through a restore into another processor as well.
    MorvaneAudioProcessor copy;
    restore (copy, save (processor));
    // Saving the copy gives identical text, so the unknown children and the order survive a second
    // round trip.
    EXPECT_EQ (textOf (save (copy)), text);
}

TEST (SavedStateDocument, MissingParameterKeepsItsValueThroughTheNextSave)
{
    MorvaneAudioProcessor processor;
    setRawValue (processor, "midQ", 3.0f);
    setRawValue (processor, "inputTrimDb", 4.0f);
    const auto midQ = rawValue (processor, "midQ");

    // A whole state of a new processor, less its midQ child.
    MorvaneAudioProcessor other;
    // The literal is midQ's child exactly as a new processor writes it; the assertion below
    // catches a replace that matched nothing.
    const auto withoutMidQ = textOf (save (other)).replace ("<PARAM id=\"midQ\" value=\"0.9999999403953552\"/>", {});
    ASSERT_FALSE (withoutMidQ.contains ("midQ"));

    // midQ is absent and keeps its 3.0, while inputTrimDb is present at 0.0 and is overwritten.
    restore (processor, makeBlock (withoutMidQ));
    EXPECT_EQ (rawValue (processor, "midQ"), midQ);
    EXPECT_EQ (rawValue (processor, "inputTrimDb"), 0.0f);

    const auto block = save (processor);
    ASSERT_TRUE (storedValue (block, "midQ").has_value()) << textOf (block);
    EXPECT_EQ (*storedValue (block, "midQ"), midQ);

    MorvaneAudioProcessor copy;
    restore (copy, block);
    EXPECT_EQ (rawValue (copy, "midQ"), midQ);
    EXPECT_EQ (rawValues (copy), rawValues (processor));
}

TEST (SavedStateDocument, MissingParameterInformsNobody)
{
    MorvaneAudioProcessor processor;
    setRawValue (processor, "midQ", 3.0f);

    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++calls; }
        void parameterGestureChanged (int, bool) override {}
        int calls = 0;
    } counter;

    auto* midQ = processor.getValueTreeState().getParameter ("midQ");
    midQ->addListener (&counter);
    // The document names only bypass, so midQ is absent and its listener must not be called.
    restore (processor, makeBlock (document (param ("bypass", "1.0"))));
    midQ->removeListener (&counter);

    EXPECT_EQ (counter.calls, 0);
}

TEST (SavedStateDocument, TextBetweenElementsIsDropped)
{
    MorvaneAudioProcessor processor;
    restore (processor, makeBlock (document ("loose text" + param ("midQ", "2.0") + "more &amp; text"
                                             + "<Extra>inner text<Deep a=\"1\"/></Extra>")));
    EXPECT_NEAR (rawValue (processor, "midQ"), 2.0f, 1.0e-4f);

    const auto text = textOf (save (processor));
    EXPECT_TRUE (text.contains ("<Extra><Deep a=\"1\"/></Extra>")) << text;
    // Every dropped piece contains "text", so its absence shows that all of them were removed.
    EXPECT_FALSE (text.contains ("text")) << text;
    EXPECT_FALSE (text.contains ("more")) << text;
}

TEST (SavedStateDocument, AttributeGivenTwiceTakesItsLastValue)
{
    MorvaneAudioProcessor processor;
    // Attributes given twice take their last value: 1.0 for the first switch, and the id bypass
    // for the second child.
    restore (processor, makeBlock (document ("<PARAM id=\"highPassEnabled\" value=\"0.0\" value=\"1.0\"/>"
                                             "<PARAM id=\"midQ\" id=\"bypass\" value=\"1.0\"/>")));
    EXPECT_EQ (rawValue (processor, "highPassEnabled"), 1.0f);
    EXPECT_EQ (rawValue (processor, "bypass"), 1.0f);
    // midQ appears only as an overridden id, so it counts as missing and keeps its default near 1.
    EXPECT_NEAR (rawValue (processor, "midQ"), 1.0f, 1.0e-4f);

    const auto block = save (processor);
    MorvaneAudioProcessor copy;
    restore (copy, block);
    EXPECT_EQ (rawValues (copy), rawValues (processor));
    // The copy's save must equal the block byte for byte.
    EXPECT_EQ (save (copy), block);
}
