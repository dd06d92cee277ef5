/*
 * Lays out and paints the editor as a title strip over six side-by-side columns, each a rounded
 * panel with a section label at the top and its controls stacked below. resized() cuts the local
 * bounds in one pass: first the margin, then the title, then five fixed-width columns from left to
 * right, with the Output column taking whatever remains. Each column goes through placeSection,
 * and its controls are then cut from the top of the content area. paint() repeats the margin,
 * title and column arithmetic from the same constants to draw the panels behind the children, so
 * the two agree only while both keep using those constants.
 */
#include "editor/MorvaneAudioProcessorEditor.h"

#include "editor/Palette.h"

namespace
{
// Cut from every side of the window. At the 1090 x 520 size the constructor sets, this leaves 1050
// x 480 inside.
constexpr int margin = 20;
constexpr int titleHeight = 36;
constexpr int titleGap = 14;
constexpr int columnGap = 10;
// A 430 px column loses 24 px to its label and then 8 px on each side, so its content is 390 px
// tall and 16 px narrower than the column.
constexpr int sectionLabelHeight = 24;
constexpr int contentInset = 8;
constexpr int groupGap = 12;
constexpr int switchHeight = 30;
constexpr int captionHeight = 20;

// With five 10 px gaps these columns take 930 px, so at the default size the Output column gets
// 1050 - 930 = 120 px.
constexpr int metersWidth = 80;
constexpr int inputWidth = 120;
constexpr int filtersWidth = 150;
constexpr int eqWidth = 300;
constexpr int dynamicsWidth = 230;

// The Output column takes what is left, so its width is not listed; the panels derive the
// sixth width the same way.
constexpr int fixedColumnWidths[] { metersWidth, inputWidth, filtersWidth, eqWidth, dynamicsWidth };

constexpr float panelCornerSize = 6.0f;
constexpr float panelOutlineInset = 0.5f;
constexpr float panelOutlineThickness = 1.0f;

// Takes the section label's strip off the top of the column and returns the content area.
juce::Rectangle<int> placeSection (juce::Rectangle<int> column, juce::Label& label)
{
    label.setBounds (column.removeFromTop (sectionLabelHeight));
    return column.reduced (contentInset);
}

// Places the components side by side from the left of the row, each the given width.
void placeRow (juce::Rectangle<int> row, int width, std::initializer_list<juce::Component*> components)
{
    for (auto* component : components)
        component->setBounds (row.removeFromLeft (width));
}
} // namespace

void MorvaneAudioProcessorEditor::resized()
{
    auto inner = getLocalBounds().reduced (margin);

    titleLabel.setBounds (inner.removeFromTop (titleHeight));
    inner.removeFromTop (titleGap);

    // Captures inner by reference and shrinks it, so the order of the calls below sets the
    // left-to-right order. The gap is dropped after every column, including Dynamics, which is why
    // Output starts 10 px after it.
    auto takeColumn = [&inner] (int width)
    {
        auto column = inner.removeFromLeft (width);
        inner.removeFromLeft (columnGap);
        return column;
    };

    const auto metersColumn = takeColumn (metersWidth);
    const auto inputColumn = takeColumn (inputWidth);
    const auto filtersColumn = takeColumn (filtersWidth);
    const auto eqColumn = takeColumn (eqWidth);
    const auto dynamicsColumn = takeColumn (dynamicsWidth);
    // The remainder after the last gap. It is empty if the window is narrower than 970 px.
    const auto outputColumn = inner;

    {
        auto content = placeSection (metersColumn, metersLabel);
        // The two meters and the gap between them take 24 + 10 + 24 = 58 of the 64 px content
        // width.
        inputMeter.setBounds (content.removeFromLeft (24));
        content.removeFromLeft (10);
        outputMeter.setBounds (content.removeFromLeft (24));
    }

    {
        auto content = placeSection (inputColumn, inputLabel);
        // The stack uses 150 + 20 + 30 + 30 = 230 of the 390 px height. If a smaller window leaves
        // too little room, removeFromTop gives later controls zero height.
        inputTrimSlider.setBounds (content.removeFromTop (150));
        inputTrimCaption.setBounds (content.removeFromTop (captionHeight));
        polarityButton.setBounds (content.removeFromTop (switchHeight));
        bypassButton.setBounds (content.removeFromTop (switchHeight));
    }

    {
        // Two groups, each a switch, a 130 px knob and a caption, with a 12 px gap between them:
        // 372 of 390 px.
        auto content = placeSection (filtersColumn, filtersLabel);
        highPassButton.setBounds (content.removeFromTop (switchHeight));
        highPassFrequencySlider.setBounds (content.removeFromTop (130));
        highPassFrequencyCaption.setBounds (content.removeFromTop (captionHeight));
        content.removeFromTop (groupGap);
        lowPassButton.setBounds (content.removeFromTop (switchHeight));
        lowPassFrequencySlider.setBounds (content.removeFromTop (130));
        lowPassFrequencyCaption.setBounds (content.removeFromTop (captionHeight));
    }

    {
        // Three knobs use 3 x 92 = 276 of the 284 px content width.
        constexpr int eqKnobWidth = 92;
        auto content = placeSection (eqColumn, eqLabel);
        equalizerButton.setBounds (content.removeFromTop (switchHeight));
        placeRow (content.removeFromTop (150), eqKnobWidth, { &lowShelfFrequencySlider, &midFrequencySlider, &highShelfFrequencySlider });
        placeRow (content.removeFromTop (captionHeight), eqKnobWidth, { &lowShelfFrequencyCaption, &midFrequencyCaption, &highShelfFrequencyCaption });
        content.removeFromTop (groupGap);
        placeRow (content.removeFromTop (150), eqKnobWidth, { &lowShelfGainSlider, &midGainSlider, &highShelfGainSlider });
        placeRow (content.removeFromTop (captionHeight), eqKnobWidth, { &lowShelfGainCaption, &midGainCaption, &highShelfGainCaption });
    }

    {
        auto content = placeSection (dynamicsColumn, dynamicsLabel);
        compressorButton.setBounds (content.removeFromTop (switchHeight));
        // Three 70 px knobs use 210 of the 214 px content width, and the two 105 px knobs below
        // also use 210.
        placeRow (content.removeFromTop (140), 70, { &thresholdSlider, &ratioSlider, &makeupSlider });
        placeRow (content.removeFromTop (captionHeight), 70, { &thresholdCaption, &ratioCaption, &makeupCaption });
        content.removeFromTop (groupGap);
        placeRow (content.removeFromTop (140), 105, { &attackSlider, &releaseSlider });
        placeRow (content.removeFromTop (captionHeight), 105, { &attackCaption, &releaseCaption });
    }

    {
        auto content = placeSection (outputColumn, outputLabel);
        outputTrimSlider.setBounds (content.removeFromTop (150));
        outputTrimCaption.setBounds (content.removeFromTop (captionHeight));

        // The EQ column is full (its rows leave 8 px), so the Mid Q knob sits in the largest
        // free area, below the output trim, set off from it like the other groups.
        content.removeFromTop (groupGap);
        // The output stack comes to 150 + 20 + 12 + 100 + 20 = 302 of 390 px.
        midQSlider.setBounds (content.removeFromTop (100));
        midQCaption.setBounds (content.removeFromTop (captionHeight));
    }
}

void MorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::backgroundColour);

    auto area = getLocalBounds().reduced (margin);
    area.removeFromTop (titleHeight + titleGap);

    // Each fixed width plus its trailing gap: 880 + 5 x 10 = 930, the same space resized() takes
    // before the Output column.
    auto fixedWidthsTotal = 0;

    for (auto width : fixedColumnWidths)
        fixedWidthsTotal += width + columnGap;

    // At the default size the sixth panel is 1050 - 930 = 120 px wide, matching the Output column.
    const int panelWidths[] { metersWidth, inputWidth, filtersWidth, eqWidth, dynamicsWidth,
                              area.getWidth() - fixedWidthsTotal };

    g.setColour (Palette::panelColour);

    for (auto width : panelWidths)
    {
        const auto panel = area.removeFromLeft (width).toFloat();
        g.fillRoundedRectangle (panel, panelCornerSize);

        // The colour switches to the outline for the stroke and back for the next fill, so each
        // panel is filled before it is outlined.
        g.setColour (Palette::outlineColour);
        // Pulling the path in by half the 1 px thickness keeps the stroke inside the panel instead
        // of half outside it.
        g.drawRoundedRectangle (panel.reduced (panelOutlineInset), panelCornerSize, panelOutlineThickness);

        g.setColour (Palette::panelColour);
        area.removeFromLeft (columnGap);
    }
}
