#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ExpectedParameters.h"
#include "StoredParameterValues.h"
#include "support/ExpectedJuceAssertions.h"
#include "vst3/Vst3HostFixture.h"

namespace
{
using Vst3StateTest = Vst3HostTest;

constexpr char jucePrivateDataMarker[] = "JUCEPrivateData";
constexpr size_t markerLength = sizeof (jucePrivateDataMarker) - 1;

std::uint64_t readLittleEndian (const std::vector<char>& bytes, size_t offset, size_t size)
{
    std::uint64_t value = 0;

    for (size_t i = size; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char> (bytes[offset + i]);

    return value;
}

// The processor's block at the start of a VST3 state: "VC2!", the text length, the XML text
// and a zero byte. Returns the text, or nothing when the block is malformed.
std::string xmlOfStateBlock (const std::vector<char>& state)
{
    if (state.size() < 9 || std::memcmp (state.data(), "VC2!", 4) != 0)
        return {};

    const auto length = static_cast<size_t> (readLittleEndian (state, 4, 4));

    if (8 + length + 1 > state.size() || state[8 + length] != 0)
        return {};

    return { state.data() + 8, length };
}

std::map<std::string, double> parameterValuesIn (const std::string& xml)
{
    static const std::regex parameter (R"re(<PARAM id="([^"]+)" value="([^"]+)"/>)re");
    std::map<std::string, double> values;

    for (std::sregex_iterator it (xml.begin(), xml.end(), parameter), end; it != end; ++it)
        values[(*it)[1].str()] = std::stod ((*it)[2].str());

    return values;
}

} // namespace

TEST_F (Vst3StateTest, StateStartsWithTheProcessorsBlockAndEndsWithJucesTrailer)
{
    const auto instance = createInstance();
    ASSERT_TRUE (instance->isReady());

    const auto state = instance->saveState();
    const auto xml = xmlOfStateBlock (state);
    ASSERT_FALSE (xml.empty());

    const std::string start = R"(<?xml version="1.0" encoding="UTF-8"?> <MorvaneParameters>)";
    const std::string end = "</MorvaneParameters>";
    EXPECT_EQ (xml.compare (0, start.size(), start), 0) << xml;
    ASSERT_GE (xml.size(), end.size());
    EXPECT_EQ (xml.compare (xml.size() - end.size(), end.size(), end), 0) << xml;
    EXPECT_EQ (xml.find ('\n'), std::string::npos);

    expectStoredParameterValues (parameterValuesIn (xml), false);

    // After the block: eight zero bytes, the private data, its size and the marker.
    const auto trailerStart = 8 + xml.size() + 1;
    ASSERT_GE (state.size(), trailerStart + 16 + markerLength);
    EXPECT_EQ (readLittleEndian (state, trailerStart, 8), 0u);
    EXPECT_EQ (std::string (state.end() - static_cast<long> (markerLength), state.end()), jucePrivateDataMarker);

    const auto privateDataSize = readLittleEndian (state, state.size() - markerLength - 8, 8);
    EXPECT_EQ (privateDataSize, state.size() - trailerStart - 16 - markerLength);
}

TEST_F (Vst3StateTest, StateSavedFromOneInstanceRestoresEveryParameterInAnother)
{
    std::vector<char> saved;

    {
        const auto source = createInstance();
        ASSERT_TRUE (source->isReady());
        ASSERT_TRUE (source->startProcessing (48000.0, 512));

        // As a host's automation: every change at the start of one block.
        vst3host::ParameterChanges changes;

        for (const auto& stored : changedParameterValues)
            changes.add (vst3ParameterIdFor (stored.id), normalisedValueOf (parameterNamed (stored.id), stored.value));

        changes.add (hostBypassParameterId, 1.0);

        auto input = std::vector<std::vector<float>> (2, std::vector<float> (512, 0.25f));
        auto output = input;
        ASSERT_TRUE (source->process (changes, input, output));

        saved = source->saveState();
        expectStoredParameterValues (parameterValuesIn (xmlOfStateBlock (saved)), true);
    }

    const auto restored = createInstance();
    ASSERT_TRUE (restored->isReady());
    ASSERT_TRUE (restored->restoreState (saved));

    auto& controller = restored->getController();

    for (const auto& stored : changedParameterValues)
    {
        SCOPED_TRACE (stored.id);
        EXPECT_NEAR (controller.getParamNormalized (vst3ParameterIdFor (stored.id)),
                     normalisedValueOf (parameterNamed (stored.id), stored.value), 1.0e-5);
    }

    EXPECT_EQ (controller.getParamNormalized (hostBypassParameterId), 1.0);

    const auto restoredXml = xmlOfStateBlock (restored->saveState());
    expectStoredParameterValues (parameterValuesIn (restoredXml), true);
    EXPECT_EQ (restoredXml, xmlOfStateBlock (saved));
}

// A host may send NaN as a normalised value, inside process or through the edit controller.
// Every parameter keeps its value, the audio stays finite, and the next save holds the values.
TEST_F (Vst3StateTest, NotANumberFromTheHostLeavesEveryParameterAsItWas)
{
    // JUCE's range conversion asserts on NaN before the parameter's own range sees it.
    ExpectedJuceAssertions expectedAssertions ("juce_NormalisableRange.h");

    const auto instance = createInstance();
    ASSERT_TRUE (instance->isReady());
    ASSERT_TRUE (instance->startProcessing (48000.0, 512));

    vst3host::ParameterChanges changes;

    for (const auto& stored : changedParameterValues)
        changes.add (vst3ParameterIdFor (stored.id), normalisedValueOf (parameterNamed (stored.id), stored.value));

    auto input = std::vector<std::vector<float>> (2, std::vector<float> (512, 0.25f));
    auto output = input;
    ASSERT_TRUE (instance->process (changes, input, output));

    const auto notANumber = std::numeric_limits<double>::quiet_NaN();
    vst3host::ParameterChanges nans;

    for (const auto& parameter : expectedParameters)
        nans.add (vst3ParameterIdFor (parameter.id), notANumber);

    ASSERT_TRUE (instance->process (nans, input, output));

    for (const auto& parameter : expectedParameters)
        instance->getController().setParamNormalized (vst3ParameterIdFor (parameter.id), notANumber);

    for (int block = 0; block < 4; ++block)
    {
        vst3host::ParameterChanges none;
        ASSERT_TRUE (instance->process (none, input, output));

        for (const auto& channel : output)
            EXPECT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float sample) { return std::isfinite (sample); }));
    }

    expectStoredParameterValues (parameterValuesIn (xmlOfStateBlock (instance->saveState())), true);

    // A host's text entry: "nan" reads as the value that a knob holds (a switch reads text
    // without a number as off, as JUCE's switches do).
    Steinberg::Vst::TChar text[] = u"nan";

    for (const auto& parameter : expectedParameters)
    {
        if (parameter.isSwitch)
            continue;

        SCOPED_TRACE (parameter.id);
        Steinberg::Vst::ParamValue value = -1.0;
        ASSERT_EQ (instance->getController().getParamValueByString (vst3ParameterIdFor (parameter.id), text, value),
                   Steinberg::kResultOk);
        EXPECT_NEAR (value, normalisedValueOf (parameter, changedValueOf (parameter)), 1.0e-5);
    }
}
