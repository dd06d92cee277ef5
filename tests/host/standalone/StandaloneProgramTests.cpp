/*
 * Drives the built standalone program end to end on a private X display. Each test wipes a work
 * folder named after the test and gives the program its own home in it, optionally seeding the
 * settings file with an encoded state block. It then starts the program and polls xdotool until
 * the window is mapped. Next it screenshots the window, finds the editor by its background colour
 * to check size, frame symmetry and a few pixels, clicks the self-drawn close button, and expects
 * exit code 0 and a log without assertion or leak messages. Last, it reads the settings file the
 * program wrote and decodes the filter state to compare the stored parameter values.
 */
#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExpectedParameters.h"
#include "StoredParameterValues.h"
#include "standalone/ChildProcess.h"
#include "standalone/MemoryBlockText.h"
#include "standalone/VirtualDisplay.h"

namespace
{
using namespace std::chrono_literals;

// Screenshot pixels are compared with these values for exact ARGB equality. A screenshot only
// counts as painted once the region of backgroundColour measures exactly editorWidth by
// editorHeight.
constexpr juce::uint32 backgroundColour = 0xFF17191D;
constexpr juce::uint32 panelColour = 0xFF242832;
constexpr int editorWidth = 1090;
constexpr int editorHeight = 520;

// Filled by sscanf from xdotool's output; any field the format fails to match stays 0.
struct WindowGeometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The processor's state block: "VC2!", the text length (32-bit little-endian), the text, a zero.
std::vector<std::uint8_t> stateBlockFor (const std::string& xml)
{
    std::vector<std::uint8_t> block { 'V', 'C', '2', '!' };

    // The length goes out least significant byte first. For example, a 300-character text gives
    // 0x2C, 0x01, 0x00, 0x00. Only the low 32 bits of the size are kept.
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back (static_cast<std::uint8_t> ((xml.size() >> shift) & 0xff));

    block.insert (block.end(), xml.begin(), xml.end());
    // parameterValuesInBlock insists on this terminator: a block is 4 magic bytes, 4 length bytes,
    // the text, then the zero, so its size is always length + 9.
    block.push_back (0);
    return block;
}

// Builds the root element that parameterValuesInBlock requires, with one PARAM element for each
// entry of changedParameterValues in table order.
std::string stateXmlWithChangedValues()
{
    std::ostringstream xml;
    xml << R"(<?xml version="1.0" encoding="UTF-8"?> <MorvaneParameters>)";

    for (const auto& stored : changedParameterValues)
        xml << R"(<PARAM id=")" << stored.id << R"(" value=")" << stored.value << R"("/>)";

    xml << "</MorvaneParameters>";
    return xml.str();
}

// The parameter values of a state block, or nothing when it is no well-formed block.
std::map<std::string, double> parameterValuesInBlock (const std::vector<std::uint8_t>& block)
{
    // Nine bytes is the smallest well-formed block: the 8-byte header plus the terminator around
    // an empty text.
    if (block.size() < 9 || std::string (block.begin(), block.begin() + 4) != "VC2!")
        return {};

    size_t length = 0;

    // Reassembles the little-endian length written by stateBlockFor.
    for (size_t i = 0; i < 4; ++i)
        length |= static_cast<size_t> (block[4 + i]) << (8 * i);

    // Rejects both truncated blocks and blocks with extra bytes; for example, a 100-character text
    // needs a block of exactly 109 bytes ending in 0.
    if (length + 9 != block.size() || block.back() != 0)
        return {};

    // The text starts right after the 8-byte header, and only length bytes are read, so the
    // terminator is left out.
    const auto document = juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (block.data() + 8),
                                                                  static_cast<int> (length)));

    if (document == nullptr || ! document->hasTagName ("MorvaneParameters"))
        return {};

    std::map<std::string, double> values;

    // Every child counts, whatever its tag. A repeated id keeps the last value, and a missing
    // value attribute reads as 0.
    for (auto* child : document->getChildIterator())
        values[child->getStringAttribute ("id").toStdString()] = child->getDoubleAttribute ("value");

    return values;
}

// The smallest rectangle holding every pixel of the colour.
juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::uint32 argb)
{
    // Starts empty and stays empty when the colour never occurs, so callers test the width or
    // isEmpty. For example, matches at (2,3) and (5,1) grow it to x 2, y 1, width 4, height 3.
    juce::Rectangle<int> bounds;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getARGB() == argb)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

// Starts the built standalone program the way a user does, with its own home folder on a
// private display, and checks what it shows and what it leaves behind.
class StandaloneProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // One folder per test name, wiped first, so settings left by an earlier run cannot reach
        // this one.
        work = std::filesystem::path (MORVANE_TEST_OUTPUT_DIR) / testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all (work);
        std::filesystem::create_directories (work / "home");

        display = std::make_unique<VirtualDisplay> (work.string());
        // A fatal failure here skips the test body, because nothing can run without the display.
        ASSERT_TRUE (display->isReady()) << "Xvfb did not start (is it installed?):\n"
                                         << readWholeFile ((work / "xvfb.log").string());
    }

    void TearDown() override
    {
        // The program is released before the display it draws on.
        program.reset();
        display.reset();
    }

    // JUCE's standalone wrapper keeps its settings in ~/.config/<name>.settings on Linux.
    std::filesystem::path settingsFile() const { return work / "home" / ".config" / "Morvane.settings"; }
    std::string programLog() const { return readWholeFile ((work / "program.log").string()); }

    // Writes the PROPERTIES file that the wrapper reads at start. The encoded text uses only the
    // encoder's table and digits, so it can go into the attribute without escaping.
    void writeSettings (const std::string& filterStateText) const
    {
        std::filesystem::create_directories (settingsFile().parent_path());
        std::ofstream (settingsFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                       << "  <VALUE name=\"filterState\" val=\"" << filterStateText << "\"/>\n"
                                       << "</PROPERTIES>\n";
    }

    std::vector<std::pair<std::string, std::string>> environment() const
    {
        // HOME points the program's settings file into the work folder, and DISPLAY points it at
        // the virtual server, so the display must exist before this is called.
        return { { "HOME", (work / "home").string() }, { "DISPLAY", display->getName() } };
    }

    ToolResult tool (const std::vector<std::string>& arguments, std::chrono::milliseconds timeout = 10s) const
    {
        // Every tool run appends to the same tool.log in the work folder.
        return runTool (arguments, environment(), (work / "tool.log").string(), timeout);
    }

    void startProgram()
    {
        program = std::make_unique<ChildProcess> (ChildProcess::Options {
            { MORVANE_STANDALONE_PROGRAM }, environment(), (work / "program.log").string(), {} });
        // Any test that calls this must check for a fatal failure afterwards, because the ASSERT
        // only leaves this helper.
        ASSERT_TRUE (program->hasStarted());
    }

    // The program's main window, once it is mapped: its X window id, or empty.
    std::string waitForWindow()
    {
        // Polls every 100 ms for at most 30 s and stops early when the program exits, so a crash
        // at start yields an empty id quickly.
        const auto deadline = std::chrono::steady_clock::now() + 30s;

        while (program->isRunning() && std::chrono::steady_clock::now() < deadline)
        {
            // The anchored pattern matches only a window whose title is exactly the program name.
            const auto found = tool ({ "xdotool", "search", "--onlyvisible", "--name", "^Morvane$" });

            // xdotool prints one id per line; only the first is taken.
            if (found.finished && found.exitCode == 0 && ! found.output.empty())
                return found.output.substr (0, found.output.find ('\n'));

            std::this_thread::sleep_for (100ms);
        }

        return {};
    }

    // The visible top-level windows with any title, so that dialogs do not go unnoticed.
    int countVisibleNamedWindows() const
    {
        // The pattern "." matches any non-empty title, and each non-empty output line counts as
        // one window.
        const auto found = tool ({ "xdotool", "search", "--onlyvisible", "--name", "." });
        std::istringstream lines (found.output);
        int count = 0;

        for (std::string line; std::getline (lines, line);)
            count += line.empty() ? 0 : 1;

        return count;
    }

    WindowGeometry geometryOf (const std::string& window) const
    {
        const auto result = tool ({ "xdotool", "getwindowgeometry", window });
        WindowGeometry geometry;
        // %*s skips the window id and %*d skips the screen number, leaving position and size.
        std::sscanf (result.output.c_str(), "Window %*s Position: %d,%d (screen: %*d) Geometry: %dx%d",
                     &geometry.x, &geometry.y, &geometry.width, &geometry.height);
        return geometry;
    }

    // Screenshots of the window until the editor's background and an empty stretch of a panel
    // show (the first paint may lag the mapping), or the time is up; the last one is kept.
    juce::Image screenshotOnceEditorShows (const std::string& window) const
    {
        // Every attempt overwrites the same file, so only the last screenshot remains on disk.
        const auto file = juce::File ((work / "morvane-window.png").string());
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        juce::Image image;

        // The deadline is checked only after an attempt, so at least one screenshot is always
        // taken. Since an import may take up to 20 s, the loop can run past 15 s.
        do
        {
            tool ({ "import", "-window", window, file.getFullPathName().toStdString() }, 20s);
            image = juce::ImageFileFormat::loadFrom (file);

            if (image.isValid())
            {
                const auto editor = boundsOfColour (image, backgroundColour);

                // The pixel offset (170, 480) from the editor's corner is the same one the first
                // test checks as the empty foot of a panel.
                if (editor.getWidth() == editorWidth && editor.getHeight() == editorHeight
                    && image.getPixelAt (editor.getX() + 170, editor.getY() + 480).getARGB() == panelColour)
                    break;
            }

            std::this_thread::sleep_for (200ms);
        }
        while (std::chrono::steady_clock::now() < deadline);

        // The last image is returned even if the check never passed, and it may be invalid;
        // callers check.
        return image;
    }

    // With no window manager, JUCE draws the title bar itself: a click on its close button,
    // at the right end of the bar, is what a user does.
    void clickCloseButton (const std::string& window, const WindowGeometry& geometry, int frame) const
    {
        // Coordinates are relative to the window. For example, with a window 1100 pixels wide and
        // a frame of 5, the click lands at (1083, 15): 12 pixels in from the right border and 10
        // down into the title bar.
        const auto result = tool ({ "xdotool", "mousemove", "--window", window,
                                    std::to_string (geometry.width - frame - 12), std::to_string (frame + 10),
                                    "click", "1" });
        EXPECT_TRUE (result.finished && result.exitCode == 0) << result.output;
    }

    // Closes the window as a user would and expects the program to quit cleanly.
    void closeAndExpectCleanExit (const std::string& window, const WindowGeometry& geometry, int frame) const
    {
        clickCloseButton (window, geometry, frame);
        const auto exitCode = program->waitForExit (30s);
        // A program still running after 30 s fails fatally here, which callers catch with
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE (exitCode.has_value()) << "still running after the close button";
        EXPECT_EQ (*exitCode, 0);
        expectCleanLog();
    }

    // The "filterState" that the program left holds all defaults, or all the changed values.
    static void expectSavedFilterState (const std::map<std::string, std::string>& settings, bool changed)
    {
        // Exactly one filterState entry must exist.
        ASSERT_EQ (settings.count ("filterState"), 1u);
        // Decoding gives nothing for text without a leading count and dot, or with a character
        // outside the table.
        const auto block = MemoryBlockText::decode (settings.at ("filterState"));
        ASSERT_TRUE (block.has_value());
        // A malformed block arrives here as an empty map.
        expectStoredParameterValues (parameterValuesInBlock (*block), changed);
    }

    std::map<std::string, std::string> savedSettings() const
    {
        std::map<std::string, std::string> settings;

        // A missing or unparsable file leaves the map empty, so a later count check fails instead
        // of crashing.
        if (const auto document = juce::parseXML (juce::File (settingsFile().string())))
        {
            EXPECT_TRUE (document->hasTagName ("PROPERTIES"));

            // Duplicate names keep the last value.
            for (auto* value : document->getChildWithTagNameIterator ("VALUE"))
                settings[value->getStringAttribute ("name").toStdString()] = value->getStringAttribute ("val").toStdString();
        }

        return settings;
    }

    void expectCleanLog() const
    {
        const auto log = programLog();
        // These are the messages JUCE's assertion handler and leak detector write to the log.
        EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << log;
        EXPECT_EQ (log.find ("Leaked objects detected"), std::string::npos) << log;
    }

    std::filesystem::path work;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<ChildProcess> program;
};
} // namespace

TEST_F (StandaloneProgramTest, RestoresItsStoredStateShowsTheEditorAndSavesTheStateWhenClosed)
{
    // Seeds the settings with the changed values, so a program that ignored them would save
    // defaults and fail the check at the end.
    writeSettings (MemoryBlockText::encode (stateBlockFor (stateXmlWithChangedValues())));
    startProgram();

    const auto window = waitForWindow();
    ASSERT_FALSE (window.empty()) << "no window; program log:\n" << programLog();
    // Exactly one titled window is allowed, so a dialog at start shows up as a count of 2.
    EXPECT_EQ (countVisibleNamedWindows(), 1) << "another window (an alert?) is showing";

    const auto geometry = geometryOf (window);
    const auto image = screenshotOnceEditorShows (window);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), geometry.width);
    EXPECT_EQ (image.getHeight(), geometry.height);

    // The editor is the one area of its background colour; JUCE's frame, title bar and
    // notification bar surround it, and the frame is as wide on the left as on the right.
    const auto editor = boundsOfColour (image, backgroundColour);
    EXPECT_EQ (editor.getWidth(), editorWidth);
    EXPECT_EQ (editor.getHeight(), editorHeight);
    // The left margin of the editor (its x) must equal the right margin (window width minus its
    // right edge).
    EXPECT_EQ (geometry.width - editor.getRight(), editor.getX());
    EXPECT_LE (editor.getBottom(), geometry.height);

    // Offsets are measured from the editor's top-left corner, not the window's.
    const auto pixel = [&] (int x, int y) { return image.getPixelAt (editor.getX() + x, editor.getY() + y).getARGB(); };
    EXPECT_EQ (pixel (5, 5), backgroundColour) << "margin";
    EXPECT_EQ (pixel (105, 300), backgroundColour) << "gap between the Meters and Input panels";
    EXPECT_EQ (pixel (170, 480), panelColour) << "empty foot of the Input panel";

    // The editor's x is passed on as the frame width, which places the close-button click.
    ASSERT_NO_FATAL_FAILURE (closeAndExpectCleanExit (window, geometry, editor.getX()));

    const auto settings = savedSettings();
    ASSERT_NO_FATAL_FAILURE (expectSavedFilterState (settings, true));

    ASSERT_EQ (settings.count ("windowX"), 1u);
    ASSERT_EQ (settings.count ("windowY"), 1u);
    // The position the window had while open must be the one saved on close.
    EXPECT_EQ (settings.at ("windowX"), std::to_string (geometry.x));
    EXPECT_EQ (settings.at ("windowY"), std::to_string (geometry.y));
    ASSERT_EQ (settings.count ("shouldMuteInput"), 1u);
    EXPECT_EQ (settings.at ("shouldMuteInput"), "1");
}

TEST_F (StandaloneProgramTest, FirstStartWithoutSettingsQuitsCleanlyAndSavesTheDefaults)
{
    // No settings file is written, so the program starts from its defaults.
    startProgram();

    const auto window = waitForWindow();
    ASSERT_FALSE (window.empty()) << "no window; program log:\n" << programLog();

    const auto geometry = geometryOf (window);
    const auto editor = boundsOfColour (screenshotOnceEditorShows (window), backgroundColour);
    ASSERT_FALSE (editor.isEmpty());

    ASSERT_NO_FATAL_FAILURE (closeAndExpectCleanExit (window, geometry, editor.getX()));

    const auto settings = savedSettings();
    ASSERT_NO_FATAL_FAILURE (expectSavedFilterState (settings, false));

    // Plain EXPECTs are enough here, because the values are not read.
    EXPECT_EQ (settings.count ("windowX"), 1u);
    EXPECT_EQ (settings.count ("windowY"), 1u);
    EXPECT_EQ (settings.count ("shouldMuteInput"), 1u);
}
