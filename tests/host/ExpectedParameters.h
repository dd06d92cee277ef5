#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

// What a host should see of the plug-in's parameters, written out independently of the code.
struct ExpectedParameter
{
    const char* id;
    const char* title;
    const char* units;
    bool isSwitch;
    double minimum, maximum, skew, defaultValue;
};

inline constexpr ExpectedParameter expectedParameters[] {
    { "inputTrimDb",           "Input Trim",           "dB", false, -24.0, 24.0,    1.0,  0.0 },
    { "outputTrimDb",          "Output Trim",          "dB", false, -24.0, 24.0,    1.0,  0.0 },
    { "polarityInvert",        "Polarity Invert",      "",   true,  0.0,   1.0,     1.0,  0.0 },
    { "bypass",                "Bypass",               "",   true,  0.0,   1.0,     1.0,  0.0 },
    { "highPassEnabled",       "High-Pass Enabled",    "",   true,  0.0,   1.0,     1.0,  0.0 },
    { "highPassFrequency",     "High-Pass Frequency",  "Hz", false, 20.0,  500.0,   0.35, 80.0 },
    { "lowPassEnabled",        "Low-Pass Enabled",     "",   true,  0.0,   1.0,     1.0,  0.0 },
    { "lowPassFrequency",      "Low-Pass Frequency",   "Hz", false, 1000.0, 20000.0, 0.35, 18000.0 },
    { "equalizerEnabled",      "Equalizer Enabled",    "",   true,  0.0,   1.0,     1.0,  0.0 },
    { "lowShelfFrequency",     "Low Shelf Frequency",  "Hz", false, 40.0,  400.0,   0.35, 120.0 },
    { "lowShelfGainDb",        "Low Shelf Gain",       "dB", false, -18.0, 18.0,    1.0,  0.0 },
    { "midFrequency",          "Mid Frequency",        "Hz", false, 150.0, 7000.0,  0.35, 1000.0 },
    { "midGainDb",             "Mid Gain",             "dB", false, -18.0, 18.0,    1.0,  0.0 },
    { "midQ",                  "Mid Q",                "",   false, 0.2,   10.0,    0.35, 1.0 },
    { "highShelfFrequency",    "High Shelf Frequency", "Hz", false, 1500.0, 16000.0, 0.35, 8000.0 },
    { "highShelfGainDb",       "High Shelf Gain",      "dB", false, -18.0, 18.0,    1.0,  0.0 },
    { "compressorEnabled",     "Compressor Enabled",   "",   true,  0.0,   1.0,     1.0,  0.0 },
    { "compressorThresholdDb", "Compressor Threshold", "dB", false, -60.0, 0.0,     1.0,  -18.0 },
    { "compressorRatio",       "Compressor Ratio",     "",   false, 1.0,   20.0,    0.35, 4.0 },
    { "compressorAttackMs",    "Compressor Attack",    "ms", false, 0.1,   100.0,   0.35, 10.0 },
    { "compressorReleaseMs",   "Compressor Release",   "ms", false, 5.0,   500.0,   0.35, 100.0 },
    { "compressorMakeupDb",    "Compressor Makeup",    "dB", false, 0.0,   24.0,    1.0,  0.0 },
};

// JUCE's VST3 wrapper takes its own host-bypass parameter's ID from the characters "byps".
inline constexpr std::uint32_t hostBypassParameterId = 1652125811;

// JUCE's VST3 parameter ID: the identifier's 32-bit string hash (h = 31 h + character), with the
// top bit cleared because JUCE keeps IDs positive for hosts that ignore negative ones.
inline std::uint32_t vst3ParameterIdFor (const std::string& identifier)
{
    std::uint32_t hash = 0;

    for (const auto character : identifier)
        hash = 31u * hash + static_cast<unsigned char> (character);

    return hash & 0x7fffffffu;
}

// The 0-to-1 value a host uses for a plain value: the skewed proportion of the range.
inline double normalisedValueOf (const ExpectedParameter& parameter, double plainValue)
{
    const auto proportion = (plainValue - parameter.minimum) / (parameter.maximum - parameter.minimum);
    return std::pow (proportion, parameter.skew);
}

inline const ExpectedParameter& parameterNamed (const std::string& id)
{
    return *std::find_if (std::begin (expectedParameters), std::end (expectedParameters),
                          [&id] (const ExpectedParameter& p) { return p.id == id; });
}

struct StoredValue
{
    const char* id;
    double value;
};

// A value off its default for every parameter, each on its parameter's 0.01 grid.
inline constexpr StoredValue changedParameterValues[] {
    { "inputTrimDb", -6.02 },        { "outputTrimDb", 3.5 },         { "polarityInvert", 1.0 },
    { "bypass", 1.0 },               { "highPassEnabled", 1.0 },      { "highPassFrequency", 150.0 },
    { "lowPassEnabled", 1.0 },       { "lowPassFrequency", 9000.0 },  { "equalizerEnabled", 1.0 },
    { "lowShelfFrequency", 200.0 },  { "lowShelfGainDb", -4.5 },      { "midFrequency", 2500.0 },
    { "midGainDb", 6.25 },           { "midQ", 2.5 },                 { "highShelfFrequency", 12000.0 },
    { "highShelfGainDb", -7.75 },    { "compressorEnabled", 1.0 },    { "compressorThresholdDb", -30.0 },
    { "compressorRatio", 8.0 },      { "compressorAttackMs", 25.0 },  { "compressorReleaseMs", 250.0 },
    { "compressorMakeupDb", 5.5 },
};

inline double changedValueOf (const ExpectedParameter& parameter)
{
    return std::find_if (std::begin (changedParameterValues), std::end (changedParameterValues),
                         [&parameter] (const StoredValue& v) { return std::string (v.id) == parameter.id; })
        ->value;
}

// Values travel as 32-bit floats through normalised 0-to-1 values: allow a few float steps,
// far below the 0.01 grid.
inline double storedValueTolerance (double expected)
{
    return std::max (1.0e-4, 1.0e-6 * std::abs (expected));
}
