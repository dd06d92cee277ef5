#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"
#include "support/StateBlocks.h"

using namespace StateBlocks;

namespace
{
// The whole text of a new processor's state: every parameter at its default, children in
// ascending order of identifier (capitals before small letters), values in their own units.
// The Q's default of 1 sits on its 0.01 grid counted from 0.2, which single-precision arithmetic
// puts at 0.2f + 80 * 0.01f = 0.99999994f; that float is what the parameter holds and saves.
const char* const defaultStateText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MorvaneParameters>"
    "<PARAM id=\"bypass\" value=\"0.0\"/>"
    "<PARAM id=\"compressorAttackMs\" value=\"10.0\"/>"
    "<PARAM id=\"compressorEnabled\" value=\"0.0\"/>"
    "<PARAM id=\"compressorMakeupDb\" value=\"0.0\"/>"
    "<PARAM id=\"compressorRatio\" value=\"4.0\"/>"
    "<PARAM id=\"compressorReleaseMs\" value=\"100.0\"/>"
    "<PARAM id=\"compressorThresholdDb\" value=\"-18.0\"/>"
    "<PARAM id=\"equalizerEnabled\" value=\"0.0\"/>"
    "<PARAM id=\"highPassEnabled\" value=\"0.0\"/>"
    "<PARAM id=\"highPassFrequency\" value=\"80.0\"/>"
    "<PARAM id=\"highShelfFrequency\" value=\"8000.0\"/>"
    "<PARAM id=\"highShelfGainDb\" value=\"0.0\"/>"
    "<PARAM id=\"inputTrimDb\" value=\"0.0\"/>"
    "<PARAM id=\"lowPassEnabled\" value=\"0.0\"/>"
    "<PARAM id=\"lowPassFrequency\" value=\"18000.0\"/>"
    "<PARAM id=\"lowShelfFrequency\" value=\"120.0\"/>"
    "<PARAM id=\"lowShelfGainDb\" value=\"0.0\"/>"
    "<PARAM id=\"midFrequency\" value=\"1000.0\"/>"
    "<PARAM id=\"midGainDb\" value=\"0.0\"/>"
    "<PARAM id=\"midQ\" value=\"0.9999999403953552\"/>"
    "<PARAM id=\"outputTrimDb\" value=\"0.0\"/>"
    "<PARAM id=\"polarityInvert\" value=\"0.0\"/>"
    "</MorvaneParameters>";
} // namespace

TEST (SavedStateFormat, NewProcessorWritesHeaderDefaultsAndClosingZero)
{
    MorvaneAudioProcessor processor;
    const auto block = save (processor);

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (block.getData()), 4), "VC2!");
    EXPECT_EQ (readLengthField (block), block.getSize() - 9);
    EXPECT_EQ (block[(int) block.getSize() - 1], 0);
    EXPECT_EQ (textOf (block), juce::String (defaultStateText));
}

TEST (SavedStateFormat, BlockReplacesEarlierContentOfTheDestination)
{
    MorvaneAudioProcessor processor;
    juce::MemoryBlock destination (100000, true);
    processor.getStateInformation (destination);

    EXPECT_EQ (destination, save (processor));
}
