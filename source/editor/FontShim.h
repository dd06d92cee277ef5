#pragma once

#include <juce_graphics/juce_graphics.h>

// juce::FontOptions arrived with JUCE 8, where the juce::Font (height, style) constructor is
// deprecated; both give the default typeface at the given height and style.
inline juce::Font makeFont (float height, int styleFlags)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
   #else
    return juce::Font (height, styleFlags);
   #endif
}
