#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical bar showing one level in dBFS over -60 to +6 dBFS: green up to -3 dBFS, red
// above. It shows exactly the last level handed to it, with no hold or smoothing.
class LevelMeter : public juce::Component
{
public:
    LevelMeter() = default;
    ~LevelMeter() override = default;

    // Stores the level limited to the meter's range and repaints, even if it did not change.
    void setLevel (float newLevelDb);

    void paint (juce::Graphics& g) override;

private:
    // Below the range until the first setLevel, so a new meter draws an empty bar.
    float level = -100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
