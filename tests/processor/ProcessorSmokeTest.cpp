/*
 * Checks only that a new processor builds and reports its name.
 */
#include <gtest/gtest.h>

#include "processor/MorvaneAudioProcessor.h"

TEST (ProcessorSmoke, ConstructsAndNamesItself)
{
    MorvaneAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Morvane"));
}
