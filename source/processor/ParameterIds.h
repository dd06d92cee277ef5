#pragma once

// The identifiers of the plug-in's parameters. They key the saved state and the editor's
// attachments, and hosts derive their parameter IDs from them: never rename one.
namespace ParameterIds
{
inline constexpr char inputTrimDb[] = "inputTrimDb";
inline constexpr char outputTrimDb[] = "outputTrimDb";
inline constexpr char polarityInvert[] = "polarityInvert";
inline constexpr char bypass[] = "bypass";
inline constexpr char highPassEnabled[] = "highPassEnabled";
inline constexpr char highPassFrequency[] = "highPassFrequency";
inline constexpr char lowPassEnabled[] = "lowPassEnabled";
inline constexpr char lowPassFrequency[] = "lowPassFrequency";
inline constexpr char equalizerEnabled[] = "equalizerEnabled";
inline constexpr char lowShelfFrequency[] = "lowShelfFrequency";
inline constexpr char lowShelfGainDb[] = "lowShelfGainDb";
inline constexpr char midFrequency[] = "midFrequency";
inline constexpr char midGainDb[] = "midGainDb";
inline constexpr char midQ[] = "midQ";
inline constexpr char highShelfFrequency[] = "highShelfFrequency";
inline constexpr char highShelfGainDb[] = "highShelfGainDb";
inline constexpr char compressorEnabled[] = "compressorEnabled";
inline constexpr char compressorThresholdDb[] = "compressorThresholdDb";
inline constexpr char compressorRatio[] = "compressorRatio";
inline constexpr char compressorAttackMs[] = "compressorAttackMs";
inline constexpr char compressorReleaseMs[] = "compressorReleaseMs";
inline constexpr char compressorMakeupDb[] = "compressorMakeupDb";
} // namespace ParameterIds
