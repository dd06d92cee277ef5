/*
 * Draws one meter as a dark rounded background, a bar that rises from the bottom in proportion to
 * where the stored level falls in the -60 to +6 dB span, and an outline drawn on top.
 */
#include "editor/LevelMeter.h"

#include "editor/Palette.h"

namespace
{
constexpr float bottomDb = -60.0f;
constexpr float topDb = 6.0f;
// The span is 66 dB. For example, -27 dB gives (-27 + 60) / 66 = 0.5, half the inner height.
constexpr float spanDb = topDb - bottomDb;
constexpr float hotThresholdDb = -3.0f;

constexpr float backgroundCornerSize = 4.0f;
constexpr float barInset = 3.0f;
constexpr float barCornerSize = 3.0f;
constexpr float outlineInset = 0.5f;
constexpr float outlineCornerSize = 4.0f;
constexpr float outlineThickness = 1.0f;

const juce::Colour meterBackgroundColour { 0xFF101216 };
const juce::Colour hotBarColour { 0xFFFF6F61 };
} // namespace

void LevelMeter::setLevel (float newLevelDb)
{
    // A processor reading of -100 dB is stored as -60, which gives a proportion of 0 and an empty
    // bar.
    level = juce::jlimit (bottomDb, topDb, newLevelDb);
    repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (meterBackgroundColour);
    g.fillRoundedRectangle (bounds, backgroundCornerSize);

    // Not limited: the initial -100 gives a proportion below 0, and removeFromTop then cuts
    // the whole inner height, leaving an empty bar.
    const auto proportion = (level - bottomDb) / spanDb;
    auto bar = bounds.reduced (barInset);
    bar.removeFromTop ((1.0f - proportion) * bar.getHeight());

    // The test is strictly above -3 dB, so a level of exactly -3 keeps the accent colour.
    g.setColour (level > hotThresholdDb ? hotBarColour : Palette::accentColour);
    g.fillRoundedRectangle (bar, barCornerSize);

    g.setColour (Palette::outlineColour);
    g.drawRoundedRectangle (bounds.reduced (outlineInset), outlineCornerSize, outlineThickness);
}
