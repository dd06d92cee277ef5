#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's message manager and GUI machinery exist for the whole run, as in a host; editors
// render without a display.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
