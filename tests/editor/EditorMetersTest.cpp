#include <cmath>
#include <cstdlib>

#include "EditorTestFixture.h"
#include "MeterImage.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480; // ten whole periods of the 1 kHz test tone
constexpr float meterInnerHeight = 384.0f; // the meters are 390 px high, inset by 3 px

void setPlainValue (MorvaneAudioProcessor& processor, const juce::String& id, float value)
{
    auto& parameter = findParameter (processor, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

// Runs a 1 kHz sine of the given peak amplitude through the processor for a fifth of a second,
// long enough for every gain ramp to settle.
void runSine (MorvaneAudioProcessor& processor, float amplitude)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto phase = 0.0;

    for (auto block = 0; block < 20; ++block)
    {
        for (auto i = 0; i < blockSize; ++i)
        {
            const auto sample = amplitude * (float) std::sin (phase);
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
            phase += juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;
        }

        processor.processBlock (buffer, midi);
    }
}

float sineLevelDb (float amplitude)
{
    return 20.0f * std::log10 (amplitude / std::sqrt (2.0f));
}

void tick (juce::AudioProcessorEditor& editor)
{
    auto& timer = dynamic_cast<juce::Timer&> (editor);
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), 33);
    timer.timerCallback();
}

MeterImage::BarColour colourFor (float levelDb)
{
    if (levelDb <= -60.0f)
        return MeterImage::BarColour::none;

    return levelDb > -3.0f ? MeterImage::BarColour::red : MeterImage::BarColour::green;
}

void expectMeterShows (const juce::Image& image, juce::Component& meter, float levelDb)
{
    const auto bar = MeterImage::readBar (image, meter.getBounds());
    EXPECT_EQ (bar.colour, colourFor (levelDb));
    EXPECT_NEAR (bar.height, MeterImage::expectedBarHeight (levelDb, meterInnerHeight), 0.6f);
}
} // namespace

TEST (EditorMeters, TimerTickShowsTheProcessorsLevelsLimitedToTheMeterRange)
{
    struct Case
    {
        float amplitude;
        float outputTrimDb;
    };

    const Case cases[] {
        { 4.0f, -24.0f },  // input above +6 dBFS: full red bar; output -15 dBFS
        { 0.1f, 12.0f },   // input -23, output -11 dBFS
        { 0.5f, 10.0f },   // input -9 dBFS green, output +1 dBFS red
        { 0.0f, 0.0f },    // silence: -100 shows as an empty bar
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("amplitude " + std::to_string (c.amplitude) + ", output trim " + std::to_string (c.outputTrimDb));

        MorvaneAudioProcessor processor;
        setPlainValue (processor, "outputTrimDb", c.outputTrimDb);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto& inputMeter = findEditorChild (*editor, "inputMeter");
        auto& outputMeter = findEditorChild (*editor, "outputMeter");

        runSine (processor, c.amplitude);

        const auto inputLevel = processor.getInputLevelDb();
        const auto outputLevel = processor.getOutputLevelDb();

        if (c.amplitude > 0.0f)
        {
            // The scene is the intended one: the chain's stages are off by default.
            ASSERT_NEAR (inputLevel, sineLevelDb (c.amplitude), 0.05f);
            ASSERT_NEAR (outputLevel, sineLevelDb (c.amplitude) + c.outputTrimDb, 0.05f);
        }
        else
        {
            ASSERT_EQ (inputLevel, -100.0f);
            ASSERT_EQ (outputLevel, -100.0f);
        }

        // Until a tick the meters hold their initial, empty state.
        const auto before = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (MeterImage::readBar (before, inputMeter.getBounds()).colour, MeterImage::BarColour::none);
        EXPECT_EQ (MeterImage::readBar (before, outputMeter.getBounds()).colour, MeterImage::BarColour::none);

        tick (*editor);

        const auto after = editor->createComponentSnapshot (editor->getLocalBounds());
        {
            SCOPED_TRACE ("input meter");
            expectMeterShows (after, inputMeter, inputLevel);
        }
        {
            SCOPED_TRACE ("output meter");
            expectMeterShows (after, outputMeter, outputLevel);
        }
    }
}

// Renders the whole editor as a host would show it; the picture goes to the file named by
// MORVANE_EDITOR_SNAPSHOT, for a look by eye.
TEST (EditorSnapshot, WholeEditorLeavesFreePanelAreasEmpty)
{
    MorvaneAudioProcessor processor;
    setPlainValue (processor, "outputTrimDb", 8.0f);
    setPlainValue (processor, "highPassEnabled", 1.0f);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    runSine (processor, 0.5f);
    tick (*editor);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    ASSERT_EQ (image.getWidth(), 1090);
    ASSERT_EQ (image.getHeight(), 520);

    if (const auto* path = std::getenv ("MORVANE_EDITOR_SNAPSHOT"))
    {
        juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    const juce::Colour panelColour { 0xFF242832 };
    const juce::Point<int> freePlaces[] {
        { 89, 300 },   // right of the output meter
        { 170, 420 },  // below the bypass switch
        { 315, 485 },  // below the low-pass caption
        { 688, 220 },  // right of the EQ knob rows
        { 550, 488 },  // below the EQ gain captions
        { 825, 480 },  // below the attack and release captions
        { 930, 380 },  // right of the dynamics rows
        { 1010, 450 }, // below the Mid Q caption
    };

    for (const auto& place : freePlaces)
        EXPECT_EQ (image.getPixelAt (place.x, place.y), panelColour) << place.toString();
}
