#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's named colours, shared by the editor, its layout and the level meter.
namespace Palette
{
inline const juce::Colour backgroundColour { 0xFF17191D };
inline const juce::Colour panelColour { 0xFF242832 };
inline const juce::Colour outlineColour { 0xFF3A404D };
inline const juce::Colour accentColour { 0xFF62D6A3 };
inline const juce::Colour textColour { 0xFFF1F4F8 };
inline const juce::Colour captionColour { 0xFF9AA4B2 };
} // namespace Palette
