#pragma once

#include <cmath>

#include <juce_graphics/juce_graphics.h>

// Reads a level meter's bar back from a rendered image.
namespace MeterImage
{
inline const juce::Colour meterBackground { 0xFF101216 };
inline const juce::Colour greenBar { 0xFF62D6A3 };
inline const juce::Colour redBar { 0xFFFF6F61 };

enum class BarColour
{
    none,
    green,
    red
};

struct Bar
{
    float height = 0.0f; // in pixels, counting partly covered rows by their coverage
    BarColour colour = BarColour::none;
};

// How much of the pixel the bar covers over the meter's background, from the channel in which
// the two colours differ most.
inline float coverage (juce::Colour pixel, juce::Colour bar)
{
    const auto fraction = [] (juce::uint8 value, juce::uint8 from, juce::uint8 to)
    {
        return (float (value) - float (from)) / (float (to) - float (from));
    };

    const auto coverage = bar == redBar ? fraction (pixel.getRed(), meterBackground.getRed(), redBar.getRed())
                                        : fraction (pixel.getGreen(), meterBackground.getGreen(), greenBar.getGreen());
    return juce::jlimit (0.0f, 1.0f, coverage);
}

// Measures the bar along the middle column of a meter drawn at meterBounds in the image, over
// the meter's inner area (3 px in from every side).
inline Bar readBar (const juce::Image& image, juce::Rectangle<int> meterBounds)
{
    const auto inner = meterBounds.reduced (3);
    const auto x = inner.getCentreX();

    Bar bar;

    for (auto y = inner.getY(); y < inner.getBottom(); ++y)
    {
        const auto pixel = image.getPixelAt (x, y);

        if (pixel == greenBar)
            bar.colour = BarColour::green;
        else if (pixel == redBar)
            bar.colour = BarColour::red;
    }

    if (bar.colour == BarColour::none)
        return bar;

    const auto barColour = bar.colour == BarColour::red ? redBar : greenBar;

    for (auto y = inner.getY(); y < inner.getBottom(); ++y)
        bar.height += coverage (image.getPixelAt (x, y), barColour);

    return bar;
}

// The bar height that a meter of the given inner height shows for a level.
inline float expectedBarHeight (float levelDb, float innerHeight)
{
    const auto limited = juce::jlimit (-60.0f, 6.0f, levelDb);
    return (limited + 60.0f) / 66.0f * innerHeight;
}
} // namespace MeterImage
