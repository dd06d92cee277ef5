/*
 * Pins down the editor's geometry and its background. The editor has a fixed size of 1090 x 520.
 * Each child has exact bounds and a set back-to-front order of kinds and texts. No child overlaps
 * another, each is the one hit at its own centre, and each except the title lies on a panel. Six
 * outlined panels are painted on the background. The panels table is shared by the overlap test
 * and the paint test. Panel rectangles are x, y, width and height; the first ends at 100 and the
 * second starts at 110, a 10 px gap.
 */
#include "EditorTestFixture.h"

namespace
{
// Compared exactly against painted pixels.
const juce::Colour backgroundColour { 0xFF17191D };
const juce::Colour panelColour { 0xFF242832 };
const juce::Colour outlineColour { 0xFF3A404D };

// The six column panels at the editor's fixed size, left to right.
const juce::Rectangle<int> panels[] {
    { 20, 70, 80, 430 },
    { 110, 70, 120, 430 },
    { 240, 70, 150, 430 },
    { 400, 70, 300, 430 },
    { 710, 70, 230, 430 },
    { 950, 70, 120, 430 },
};

// Calls only the editor's own paint, on an image cleared to transparent, so no child is drawn. The
// image shows just the background and the panels.
juce::Image paintEditorOnly (juce::Component& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paint (g);
    return image;
}

// Rectangles are compared as strings, so that a failure prints both sets of bounds in a readable
// form.
juce::String describe (juce::Rectangle<int> r)
{
    return r.toString();
}
} // namespace

// Checks the size, that the editor cannot be resized, and the bounds of every child.
TEST_F (EditorTest, HasFixedSizeAndEveryChildItsPlace)
{
    EXPECT_EQ (editor->getWidth(), 1090);
    EXPECT_EQ (editor->getHeight(), 520);
    EXPECT_FALSE (editor->isResizable());

    struct Placement
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };

    const Placement placements[] {
        { "titleLabel", { 20, 20, 1050, 36 } },
        { "metersLabel", { 20, 70, 80, 24 } },
        { "inputMeter", { 28, 102, 24, 390 } },
        { "outputMeter", { 62, 102, 24, 390 } },
        { "inputLabel", { 110, 70, 120, 24 } },
        { "inputTrimSlider", { 118, 102, 104, 150 } },
        { "inputTrimCaption", { 118, 252, 104, 20 } },
        { "polarityButton", { 118, 272, 104, 30 } },
        { "bypassButton", { 118, 302, 104, 30 } },
        { "filtersLabel", { 240, 70, 150, 24 } },
        { "highPassButton", { 248, 102, 134, 30 } },
        { "highPassFrequencySlider", { 248, 132, 134, 130 } },
        { "highPassFrequencyCaption", { 248, 262, 134, 20 } },
        { "lowPassButton", { 248, 294, 134, 30 } },
        { "lowPassFrequencySlider", { 248, 324, 134, 130 } },
        { "lowPassFrequencyCaption", { 248, 454, 134, 20 } },
        { "eqLabel", { 400, 70, 300, 24 } },
        { "equalizerButton", { 408, 102, 284, 30 } },
        { "lowShelfFrequencySlider", { 408, 132, 92, 150 } },
        { "midFrequencySlider", { 500, 132, 92, 150 } },
        { "highShelfFrequencySlider", { 592, 132, 92, 150 } },
        { "lowShelfFrequencyCaption", { 408, 282, 92, 20 } },
        { "midFrequencyCaption", { 500, 282, 92, 20 } },
        { "highShelfFrequencyCaption", { 592, 282, 92, 20 } },
        { "lowShelfGainSlider", { 408, 314, 92, 150 } },
        { "midGainSlider", { 500, 314, 92, 150 } },
        { "highShelfGainSlider", { 592, 314, 92, 150 } },
        { "lowShelfGainCaption", { 408, 464, 92, 20 } },
        { "midGainCaption", { 500, 464, 92, 20 } },
        { "highShelfGainCaption", { 592, 464, 92, 20 } },
        { "dynamicsLabel", { 710, 70, 230, 24 } },
        { "compressorButton", { 718, 102, 214, 30 } },
        { "thresholdSlider", { 718, 132, 70, 140 } },
        { "ratioSlider", { 788, 132, 70, 140 } },
        { "makeupSlider", { 858, 132, 70, 140 } },
        { "thresholdCaption", { 718, 272, 70, 20 } },
        { "ratioCaption", { 788, 272, 70, 20 } },
        { "makeupCaption", { 858, 272, 70, 20 } },
        { "attackSlider", { 718, 304, 105, 140 } },
        { "releaseSlider", { 823, 304, 105, 140 } },
        { "attackCaption", { 718, 444, 105, 20 } },
        { "releaseCaption", { 823, 444, 105, 20 } },
        { "outputLabel", { 950, 70, 120, 24 } },
        { "outputTrimSlider", { 958, 102, 104, 150 } },
        { "outputTrimCaption", { 958, 252, 104, 20 } },
        // The EQ column has no room left for the Mid Q knob, so it takes the free space of
        // the Output column, 12 px below the output trim's caption.
        { "midQSlider", { 958, 284, 104, 100 } },
        { "midQCaption", { 958, 384, 104, 20 } },
    };

    // With the counts asserted equal, a child added to the editor without a placement here fails
    // this test.
    ASSERT_EQ (std::size (placements), editorChildNamesBackToFront().size());

    for (const auto& placement : placements)
        EXPECT_EQ (describe (child (placement.name).getBounds()), describe (placement.bounds)) << placement.name;
}

// JUCE lists children back to front. The order expected here is: the title, the six headings, a
// slider and its caption for each knob in table order, the six toggles, and the two meters at the
// front.
TEST_F (EditorTest, StacksChildrenFromTitleBackToMetersFront)
{
    enum class Kind
    {
        label,
        slider,
        toggle,
        meter
    };

    struct Expected
    {
        Kind kind;
        const char* text; // a label's or switch's text; sliders and meters have none
    };

    const Expected expected[] {
        { Kind::label, "Quillfen Morvane" },
        { Kind::label, "Meters" }, { Kind::label, "Input" }, { Kind::label, "Filters" },
        { Kind::label, "EQ" }, { Kind::label, "Dynamics" }, { Kind::label, "Output" },
        { Kind::slider, "" }, { Kind::label, "Trim" },
        { Kind::slider, "" }, { Kind::label, "HPF" },
        { Kind::slider, "" }, { Kind::label, "LPF" },
        { Kind::slider, "" }, { Kind::label, "Low Freq" },
        { Kind::slider, "" }, { Kind::label, "Low Gain" },
        { Kind::slider, "" }, { Kind::label, "Mid Freq" },
        { Kind::slider, "" }, { Kind::label, "Mid Gain" },
        { Kind::slider, "" }, { Kind::label, "Mid Q" },
        { Kind::slider, "" }, { Kind::label, "High Freq" },
        { Kind::slider, "" }, { Kind::label, "High Gain" },
        { Kind::slider, "" }, { Kind::label, "Thresh" },
        { Kind::slider, "" }, { Kind::label, "Ratio" },
        { Kind::slider, "" }, { Kind::label, "Attack" },
        { Kind::slider, "" }, { Kind::label, "Release" },
        { Kind::slider, "" }, { Kind::label, "Makeup" },
        { Kind::slider, "" }, { Kind::label, "Trim" },
        { Kind::toggle, "Polarity" }, { Kind::toggle, "Bypass" }, { Kind::toggle, "HPF" },
        { Kind::toggle, "LPF" }, { Kind::toggle, "EQ" }, { Kind::toggle, "Comp" },
        { Kind::meter, "" }, { Kind::meter, "" },
    };

    const auto& children = editor->getChildren();
    // The size is asserted first, because expected[i] is indexed by child below.
    ASSERT_EQ (children.size(), static_cast<int> (std::size (expected)));

    for (auto i = 0; i < children.size(); ++i)
    {
        // Traces carry the fixture's name for each child, so a failure can be told apart even
        // where texts repeat, such as "Trim".
        SCOPED_TRACE ("child " + std::to_string (i) + ": " + editorChildNamesBackToFront()[(size_t) i]);
        auto* component = children[i];
        EXPECT_TRUE (component->isVisible());

        switch (expected[i].kind)
        {
            case Kind::label:
                // Asserts before the cast result is dereferenced on the next line. Sliders and
                // meters are checked by type only.
                ASSERT_NE (dynamic_cast<juce::Label*> (component), nullptr);
                EXPECT_EQ (dynamic_cast<juce::Label*> (component)->getText(), expected[i].text);
                break;
            case Kind::slider:
                EXPECT_NE (dynamic_cast<juce::Slider*> (component), nullptr);
                break;
            case Kind::toggle:
                ASSERT_NE (dynamic_cast<juce::ToggleButton*> (component), nullptr);
                EXPECT_EQ (dynamic_cast<juce::ToggleButton*> (component)->getButtonText(), expected[i].text);
                break;
            case Kind::meter:
                EXPECT_NE (dynamic_cast<LevelMeter*> (component), nullptr);
                break;
        }
    }
}

// Every control must be reachable: none hides under another, and all but the title sit on a panel.
TEST_F (EditorTest, NoChildOverlapsAnotherAndEachIsOnTopAtItsCentre)
{
    // As a wrapper shows it; hidden components are never hit.
    editor->setVisible (true);
    // 47 children, each checked against every later one, so each pair is tested once.
    const auto& children = editor->getChildren();

    for (auto i = 0; i < children.size(); ++i)
    {
        const auto& name = editorChildNamesBackToFront()[(size_t) i];
        SCOPED_TRACE (name);
        const auto bounds = children[i]->getBounds();

        EXPECT_FALSE (bounds.isEmpty());

        // Touching does not count as overlapping. A slider from y 102 to 252 and its caption
        // starting at 252 share an edge but do not intersect.
        for (auto j = i + 1; j < children.size(); ++j)
            EXPECT_FALSE (bounds.intersects (children[j]->getBounds())) << "overlaps " << editorChildNamesBackToFront()[(size_t) j];

        // The component hit may be a part of the child, such as a slider's text box, hence the
        // isParentOf check.
        auto* hit = editor->getComponentAt (bounds.getCentre());
        EXPECT_TRUE (hit == children[i] || children[i]->isParentOf (hit));

        // The title (y 20 to 56) sits above the panels, which start at y 70, so it is exempt from
        // the panel check.
        if (name != "titleLabel")
        {
            // contains needs the whole of the bounds inside one panel; straddling two panels
            // fails.
            const auto onAPanel = std::any_of (std::begin (panels), std::end (panels),
                                               [bounds] (auto panel) { return panel.contains (bounds); });
            EXPECT_TRUE (onAPanel);
        }
    }
}

// Works on the editor's paint alone, so children cannot hide or fake any panel pixel.
TEST_F (EditorTest, PaintsSixOutlinedPanelsOnTheBackground)
{
    const auto image = paintEditorOnly (*editor);
    // 285 is the panels' vertical middle: 70 + 430 / 2.
    const auto middleY = 285;

    for (const auto& panel : panels)
    {
        SCOPED_TRACE (describe (panel));
        const auto middleX = panel.getCentreX();

        EXPECT_EQ (image.getPixelAt (middleX, middleY), panelColour);
        // X + 1 and Right - 2 are the first pixels inside the 1 px outline. For the first panel
        // those are 21 and 98.
        EXPECT_EQ (image.getPixelAt (panel.getX() + 1, middleY), panelColour);
        EXPECT_EQ (image.getPixelAt (panel.getRight() - 2, middleY), panelColour);
        EXPECT_EQ (image.getPixelAt (middleX, panel.getY() + 1), panelColour);
        EXPECT_EQ (image.getPixelAt (middleX, panel.getBottom() - 2), panelColour);

        // A 1 px outline just inside each edge.
        EXPECT_EQ (image.getPixelAt (panel.getX(), middleY), outlineColour);
        // getRight() is exclusive, so the last column is Right - 1. For the first panel that is
        // 99.
        EXPECT_EQ (image.getPixelAt (panel.getRight() - 1, middleY), outlineColour);
        EXPECT_EQ (image.getPixelAt (middleX, panel.getY()), outlineColour);
        EXPECT_EQ (image.getPixelAt (middleX, panel.getBottom() - 1), outlineColour);

        // Background just outside; between panels that is the 10 px gap.
        EXPECT_EQ (image.getPixelAt (panel.getX() - 1, middleY), backgroundColour);
        // For the first panel, x 19 and x 100 must both be background.
        EXPECT_EQ (image.getPixelAt (panel.getRight(), middleY), backgroundColour);
        EXPECT_EQ (image.getPixelAt (middleX, panel.getY() - 1), backgroundColour);
        EXPECT_EQ (image.getPixelAt (middleX, panel.getBottom()), backgroundColour);

        // Rounded corners leave the corner pixel nearer the background than the panel.
        EXPECT_NE (image.getPixelAt (panel.getX(), panel.getY()), panelColour);
    }

    // Midpoints of the five 10 px gaps (100 to 110 gives 105, and so on), sampled near the panels'
    // top, middle and bottom.
    for (auto gapX : { 105, 235, 395, 705, 945 })
        for (auto y : { 71, 285, 498 })
            EXPECT_EQ (image.getPixelAt (gapX, y), backgroundColour) << gapX << ", " << y;

    // Margins and the title band: only background, no text or image of its own.
    for (auto y : { 0, 19, 38, 63, 69, 500, 519 })
        for (auto x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), backgroundColour) << x << ", " << y;

    // Columns in the left margin (0 and 19) and in the right margin, which runs from 1070, where
    // the last panel ends, to 1089.
    for (auto x : { 0, 19, 1070, 1089 })
        for (auto y = 0; y < image.getHeight(); ++y)
            ASSERT_EQ (image.getPixelAt (x, y), backgroundColour) << x << ", " << y;
}
