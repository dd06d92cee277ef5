/*
 * Tests LevelMeter's drawing by rendering a standalone meter to an image and checking its pixels.
 * renderAt builds a meter of the given size, sets a level and takes a snapshot;
 * MeterImage::readBar then measures the bar's colour and height along the middle column of the
 * inner area, 3 px in from every side. The cases pin the mapping of -60 to +6 dB onto the inner
 * height, the switch from green to red, the outline and background, and a meter too narrow for any
 * bar.
 */
#include <gtest/gtest.h>

#include "MeterImage.h"
#include "editor/LevelMeter.h"

namespace
{
// Inner area: (3, 3, 24, 132).
constexpr int meterWidth = 30;
// Leaves an inner height of 138 - 6 = 132 px, so each decibel of the 66 dB range is 2 px.
constexpr int meterHeight = 138;
// 15, the same column readBar uses: the inner area starts at x 3 and is 24 wide, so its centre is
// 3 + 12.
constexpr int middleX = meterWidth / 2;

const juce::Colour outline { 0xFF3A404D };

// Anti-aliasing may leave a fully covered edge pixel a step off the exact colour.
testing::AssertionResult isNear (juce::Colour actual, juce::Colour expected)
{
    // Each channel, alpha included, may be off by up to 2 levels.
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs (int (a) - int (b)) <= 2; };

    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
        && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}

juce::Image render (LevelMeter& meter)
{
    return meter.createComponentSnapshot (meter.getLocalBounds());
}

// A fresh meter per call, so no level carries over from one case to the next.
juce::Image renderAt (float levelDb, int width = meterWidth, int height = meterHeight)
{
    LevelMeter meter;
    meter.setSize (width, height);
    meter.setLevel (levelDb);
    return render (meter);
}
} // namespace

TEST (LevelMeter, BarHeightAndColourFollowTheLevelWithinMinus60ToPlus6)
{
    using MeterImage::BarColour;

    struct Case
    {
        float levelDb;
        float expectedHeight;
        BarColour expectedColour;
    };

    // Height is (level + 60) / 66 × 132: -27 gives 33 / 66 × 132 = 66, -2.9 gives 57.1 × 2 =
    // 114.2. Levels outside -60 to +6 are clamped, so -200 and 40 match the ends. -3 stays green
    // while -2.9 is red, so red starts strictly above -3.
    const Case cases[] {
        { -200.0f, 0.0f, BarColour::none },
        { -100.0f, 0.0f, BarColour::none },
        { -60.0f, 0.0f, BarColour::none },
        { -54.0f, 12.0f, BarColour::green },
        { -27.0f, 66.0f, BarColour::green },
        { -3.0f, 114.0f, BarColour::green },
        { -2.9f, 114.2f, BarColour::red },
        { 0.0f, 120.0f, BarColour::red },
        { 6.0f, 132.0f, BarColour::red },
        { 40.0f, 132.0f, BarColour::red },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.levelDb);
        const auto bar = MeterImage::readBar (renderAt (c.levelDb), { 0, 0, meterWidth, meterHeight });
        EXPECT_EQ (bar.colour, c.expectedColour);
        // Half a pixel allows for an anti-aliased top row, which readBar counts by its coverage.
        EXPECT_NEAR (bar.height, c.expectedHeight, 0.5f);
    }
}

TEST (LevelMeter, AtMinus27TheBarFillsExactlyTheLowerHalfOfTheInnerArea)
{
    const auto image = renderAt (-27.0f);

    // The inner area runs from row 3 to row 134; its lower half starts at row 69.
    for (auto y = 3; y < 69; ++y)
        ASSERT_EQ (image.getPixelAt (middleX, y), MeterImage::meterBackground) << "row " << y;

    // Rows 69 to 134 are 66 rows, the height expected at -27.
    for (auto y = 69; y < 135; ++y)
        ASSERT_EQ (image.getPixelAt (middleX, y), MeterImage::greenBar) << "row " << y;

    // The bar spans the inner width and leaves the 3 px inset to the background.
    EXPECT_EQ (image.getPixelAt (3, 100), MeterImage::greenBar);
    // Column 26 is the last inner column (3 + 24 - 1); columns 2 and 27 lie in the inset.
    EXPECT_EQ (image.getPixelAt (26, 100), MeterImage::greenBar);
    EXPECT_EQ (image.getPixelAt (2, 100), MeterImage::meterBackground);
    EXPECT_EQ (image.getPixelAt (27, 100), MeterImage::meterBackground);
}

TEST (LevelMeter, DrawsBackgroundUnderAOnePixelOutlineWithRoundedCorners)
{
    LevelMeter newMeter;
    newMeter.setSize (meterWidth, meterHeight);
    const auto image = render (newMeter);

    EXPECT_TRUE (isNear (image.getPixelAt (middleX, 0), outline));
    EXPECT_TRUE (isNear (image.getPixelAt (middleX, meterHeight - 1), outline));
    EXPECT_TRUE (isNear (image.getPixelAt (0, meterHeight / 2), outline));
    EXPECT_TRUE (isNear (image.getPixelAt (meterWidth - 1, meterHeight / 2), outline));

    // Column 1 is inside the outline but outside the inner area.
    EXPECT_EQ (image.getPixelAt (1, meterHeight / 2), MeterImage::meterBackground);
    EXPECT_EQ (image.getPixelAt (middleX, 1), MeterImage::meterBackground);
    // Row 134 is the last inner row; a meter whose level was never set shows no bar there.
    EXPECT_EQ (image.getPixelAt (middleX, meterHeight - 4), MeterImage::meterBackground);

    // The meter is not opaque: what lies behind it shows at the corners.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (meterWidth - 1, meterHeight - 1).getAlpha(), 255);
}

TEST (LevelMeter, AtTopOfRangeTheRedBarFillsTheWholeInnerArea)
{
    const auto image = renderAt (6.0f);

    // Rows 3 and 134 are the first and last inner rows; rows 2 and 135 belong to the inset.
    EXPECT_EQ (image.getPixelAt (middleX, 3), MeterImage::redBar);
    EXPECT_EQ (image.getPixelAt (middleX, meterHeight - 4), MeterImage::redBar);
    EXPECT_EQ (image.getPixelAt (middleX, 2), MeterImage::meterBackground);
    EXPECT_EQ (image.getPixelAt (middleX, meterHeight - 3), MeterImage::meterBackground);
}

TEST (LevelMeter, TooNarrowForABarStillDrawsBackgroundAndOutline)
{
    // 6 px leave no inner width, so even a full-scale level shows no bar.
    const auto image = renderAt (6.0f, 6, meterHeight);

    // The red bar's red channel is 0xFF, so any bar pixel drawn at +6 would fail this check;
    // outline and background stay well below 0x80.
    for (auto y = 0; y < meterHeight; ++y)
        for (auto x = 0; x < 6; ++x)
            ASSERT_LT (image.getPixelAt (x, y).getRed(), 0x80) << x << ", " << y;

    EXPECT_TRUE (isNear (image.getPixelAt (0, meterHeight / 2), outline));
    // With a width of 6 the 3 px insets meet, and column 2 shows the background.
    EXPECT_EQ (image.getPixelAt (2, meterHeight / 2), MeterImage::meterBackground);
}
