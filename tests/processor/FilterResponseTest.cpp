/*
 * Measures the processor's filter stages with steady-state sine probes and compares each gain in
 * dB with second-order designs computed here. Biquad holds one design's coefficients and evaluates
 * its magnitude; the lowPass, highPass, peak, lowShelf and highShelf factories build designs from
 * sample rate, frequency, Q and gain. measureResponseDb sets parameters, prepares a fresh
 * processor and returns the measured gain per probe frequency, and checkResponse compares those
 * with the cascaded expected designs. The tests cover each band, high sample rates, transparency,
 * the ends of the Q range, the shelves' exact Q, and the clamping of frequencies to the sample
 * rate.
 */
#include <vector>

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

// The filter stages are measured from the audio (impulse response, then its spectrum at a few
// frequencies) and compared with second-order designs worked out here from the audio-EQ
// cookbook, in double precision.

namespace
{
using namespace ProcessorHarness;

// One second-order section, coefficients unnormalised: b are the feedforward and a the feedback
// terms.
struct Biquad
{
    double b0, b1, b2, a0, a1, a2;

    double magnitudeDb (double frequency, double sampleRate) const
    {
        // z1 is e^(-jw), the unit delay evaluated at the probe frequency, so the ratio below is
        // the transfer function H at that frequency.
        const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
        const auto z2 = z1 * z1;
        // 20 log10 of the modulus gives the gain in dB; scaling all six coefficients by one factor
        // leaves it unchanged.
        return 20.0 * std::log10 (std::abs ((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2)));
    }
};

// About 0.7071068, the Q that gives the low- and high-pass designs a maximally flat response.
const auto butterworthQ = 1.0 / std::sqrt (2.0);

// The shelves' Q is the float 0.707, not 1/sqrt 2.
const auto shelfQ = static_cast<double> (0.707f);

// The normalised angular frequency in radians per sample; 1 kHz at 48 kHz gives about 0.1309.
double omega (double sampleRate, double frequency)
{
    return juce::MathConstants<double>::twoPi * frequency / sampleRate;
}

Biquad lowPass (double sampleRate, double frequency)
{
    const auto w = omega (sampleRate, frequency);
    // alpha sets the bandwidth from Q; at 80 Hz and 48 kHz it is about 0.0074.
    const auto alpha = std::sin (w) / (2.0 * butterworthQ);
    const auto c = std::cos (w);
    // The numerator (1 - c)/2, 1 - c, (1 - c)/2 puts a double zero at z = -1, so the gain falls to
    // nothing at half the sample rate.
    return { (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
}

Biquad highPass (double sampleRate, double frequency)
{
    const auto w = omega (sampleRate, frequency);
    const auto alpha = std::sin (w) / (2.0 * butterworthQ);
    const auto c = std::cos (w);
    // The numerator (1 + c)/2, -(1 + c), (1 + c)/2 puts a double zero at z = 1, which blocks DC.
    return { (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
}

// A = 10^(gain/40), the square root of the linear gain factor.
double shelfA (double gainDb)
{
    // A gain of 12 dB gives A = 10^0.3, about 1.995.
    return std::pow (10.0, gainDb / 40.0);
}

Biquad peak (double sampleRate, double frequency, double q, double gainDb)
{
    const auto a = shelfA (gainDb);
    const auto w = omega (sampleRate, frequency);
    const auto alpha = std::sin (w) / (2.0 * q);
    const auto c = std::cos (w);
    // Scaling alpha by A in the numerator and by 1/A in the denominator gives a gain of A squared,
    // the full gain in dB, at the centre frequency and unity far from it.
    return { 1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a };
}

Biquad lowShelf (double sampleRate, double frequency, double q, double gainDb)
{
    const auto a = shelfA (gainDb);
    const auto w = omega (sampleRate, frequency);
    const auto alpha = std::sin (w) / (2.0 * q);
    const auto c = std::cos (w);
    // k is the shared 2 sqrt(A) alpha term of both shelves.
    const auto k = 2.0 * std::sqrt (a) * alpha;
    // At DC c is 1 and the response comes to A squared, the full shelf gain; at half the sample
    // rate it comes to 1.
    return { a * ((a + 1.0) - (a - 1.0) * c + k),
             2.0 * a * ((a - 1.0) - (a + 1.0) * c),
             a * ((a + 1.0) - (a - 1.0) * c - k),
             (a + 1.0) + (a - 1.0) * c + k,
             -2.0 * ((a - 1.0) + (a + 1.0) * c),
             (a + 1.0) + (a - 1.0) * c - k };
}

Biquad highShelf (double sampleRate, double frequency, double q, double gainDb)
{
    const auto a = shelfA (gainDb);
    const auto w = omega (sampleRate, frequency);
    const auto alpha = std::sin (w) / (2.0 * q);
    const auto c = std::cos (w);
    const auto k = 2.0 * std::sqrt (a) * alpha;
    // The mirror of lowShelf: unity at DC and the full gain towards half the sample rate.
    return { a * ((a + 1.0) + (a - 1.0) * c + k),
             -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
             a * ((a + 1.0) + (a - 1.0) * c - k),
             (a + 1.0) - (a - 1.0) * c + k,
             2.0 * ((a - 1.0) - (a + 1.0) * c),
             (a + 1.0) - (a - 1.0) * c - k };
}

// The design as single-precision coefficients hold it: normalised, then each value rounded once.
Biquad heldInSinglePrecision (const Biquad& design)
{
    // Dividing by a0 alone would leave the magnitude unchanged; the only effect is rounding each
    // normalised value to float once.
    const auto held = [&design] (double value) { return static_cast<double> (static_cast<float> (value / design.a0)); };
    return { held (design.b0), held (design.b1), held (design.b2), 1.0, held (design.a1), held (design.a2) };
}

// Magnitudes of sections in series multiply, so their dB values add: +6 and -9 dB give -3 dB.
double cascadeDb (const std::vector<Biquad>& cascade, double frequency, double sampleRate)
{
    auto total = 0.0;

    for (const auto& section : cascade)
        total += section.magnitudeDb (frequency, sampleRate);

    return total;
}

struct Setting
{
    // The parameter's value in its own units, such as Hz, dB, or 1.0 to switch a stage on.
    const char* parameterId;
    float value;
};

// Steady-state sines: each probe tone runs for a second, so that the slowest design here (a
// 20 Hz high-pass, a Q of 10 at 150 Hz) has settled, and is then measured over a window of
// 2^16 samples. An impulse response would be quicker but carries the float recursion's own
// rounding, which for low corner frequencies is larger than the tolerance.
constexpr int windowLength = 1 << 16;

// The magnitude response of the processor, set up with the settings, at each probe frequency.
std::vector<double> measureResponseDb (double sampleRate, const std::vector<Setting>& settings,
                                       const std::vector<double>& probes)
{
    MorvaneAudioProcessor processor;

    for (const auto& setting : settings)
    {
        // setParameter returns the value the parameter holds, which must be the one asked for, or
        // the expected design would be using other numbers.
        const auto held = setParameter (processor, setting.parameterId, setting.value);
        EXPECT_NEAR (held, setting.value, 1.0e-3f) << setting.parameterId;
    }

    // At least 4096 samples, otherwise one second: at 48 kHz that is 48000 settling plus 65536
    // measured samples, 113536 in all.
    const auto settleLength = juce::jmax (4096, static_cast<int> (sampleRate));
    const auto length = settleLength + windowLength;
    // Prepared for the whole length, so each probe is a single block within what was announced.
    processor.prepareToPlay (sampleRate, length);

    std::vector<double> result;

    // The processor is not prepared again between probes, so the settling part also has to absorb
    // whatever the previous probe left behind.
    for (auto frequency : probes)
    {
        const auto input = makeSine (2, length, frequency, sampleRate, 0.5f);
        auto output = input;
        processBlock (processor, output);

        EXPECT_TRUE (channelsIdentical (output, 0, output, 1)) << "both channels get the same filter";

        // Only the samples after the settling part go into the measurement.
        const auto in = windowedMagnitudeAt (input.getReadPointer (0, settleLength), windowLength, frequency, sampleRate);
        const auto out = windowedMagnitudeAt (output.getReadPointer (0, settleLength), windowLength, frequency, sampleRate);
        // Dividing by the input's magnitude at the same frequency cancels the 0.5 amplitude and
        // the window's own effect, leaving the processor's gain.
        result.push_back (20.0 * std::log10 (out / in));
    }

    return result;
}

struct ResponseCase
{
    const char* name;
    double sampleRate;
    std::vector<Setting> settings;
    // Sections of the expected design, combined in series by cascadeDb.
    std::vector<Biquad> expected;
    std::vector<double> probes;
};

// The filters run in single precision, which moves the response of the lowest corner frequencies
// by up to about 0.01 dB; any design fault shows far above this.
constexpr double toleranceDb = 0.02;

// Each probe's measured gain must lie within tolerance of the cascaded expected designs at that
// frequency and sample rate.
void checkResponse (const ResponseCase& c, double tolerance = toleranceDb)
{
    SCOPED_TRACE (c.name);
    const auto measured = measureResponseDb (c.sampleRate, c.settings, c.probes);

    for (size_t i = 0; i < c.probes.size(); ++i)
        EXPECT_NEAR (measured[i], cascadeDb (c.expected, c.probes[i], c.sampleRate), tolerance)
            << "at " << c.probes[i] << " Hz";
}

using namespace ParameterIds;

TEST (FilterResponse, EachBandMatchesItsCookbookDesign)
{
    constexpr double fs = 48000.0;

    // Parameters left unset take their defaults, which these designs pin down: high-pass 80 Hz,
    // low-pass 18 kHz, low shelf 120 Hz, mid 1 kHz with Q 1, high shelf 8 kHz.
    const ResponseCase cases[] = {
        { "high-pass at its default", fs, { { highPassEnabled, 1.0f } },
          { highPass (fs, 80.0) }, { 20.0, 40.0, 80.0, 160.0, 1000.0 } },
        { "high-pass at its lowest", fs, { { highPassEnabled, 1.0f }, { highPassFrequency, 20.0f } },
          { highPass (fs, 20.0) }, { 20.0, 30.0, 40.0, 200.0 } },
        { "high-pass at its highest", fs, { { highPassEnabled, 1.0f }, { highPassFrequency, 500.0f } },
          { highPass (fs, 500.0) }, { 125.0, 250.0, 500.0, 1000.0, 5000.0 } },
        { "low-pass at its default", fs, { { lowPassEnabled, 1.0f } },
          { lowPass (fs, 18000.0) }, { 1000.0, 9000.0, 18000.0, 21000.0 } },
        { "low-pass at 1 kHz", fs, { { lowPassEnabled, 1.0f }, { lowPassFrequency, 1000.0f } },
          { lowPass (fs, 1000.0) }, { 250.0, 500.0, 1000.0, 2000.0, 4000.0 } },
        { "low shelf boost", fs, { { equalizerEnabled, 1.0f }, { lowShelfGainDb, 12.0f } },
          { lowShelf (fs, 120.0, shelfQ, 12.0) }, { 30.0, 60.0, 120.0, 240.0, 480.0, 5000.0 } },
        { "low shelf cut at 400 Hz", fs,
          { { equalizerEnabled, 1.0f }, { lowShelfFrequency, 400.0f }, { lowShelfGainDb, -18.0f } },
          { lowShelf (fs, 400.0, shelfQ, -18.0) }, { 50.0, 200.0, 400.0, 800.0, 1600.0 } },
        { "mid peak boost", fs, { { equalizerEnabled, 1.0f }, { midGainDb, 9.0f } },
          { peak (fs, 1000.0, 1.0, 9.0) }, { 250.0, 500.0, 1000.0, 2000.0, 4000.0 } },
        { "narrow mid cut", fs,
          { { equalizerEnabled, 1.0f }, { midFrequency, 3000.0f }, { midQ, 4.0f }, { midGainDb, -15.0f } },
          { peak (fs, 3000.0, 4.0, -15.0) }, { 1500.0, 2800.0, 3000.0, 3300.0, 6000.0 } },
        { "high shelf boost", fs, { { equalizerEnabled, 1.0f }, { highShelfGainDb, 18.0f } },
          { highShelf (fs, 8000.0, shelfQ, 18.0) }, { 1000.0, 4000.0, 8000.0, 12000.0, 20000.0 } },
        { "high shelf cut at 1.5 kHz", fs,
          { { equalizerEnabled, 1.0f }, { highShelfFrequency, 1500.0f }, { highShelfGainDb, -6.0f } },
          { highShelf (fs, 1500.0, shelfQ, -6.0) }, { 375.0, 750.0, 1500.0, 3000.0, 6000.0 } },
        { "three bands together", fs,
          { { equalizerEnabled, 1.0f }, { lowShelfGainDb, -6.0f }, { midGainDb, 6.0f }, { highShelfGainDb, 3.0f } },
          { lowShelf (fs, 120.0, shelfQ, -6.0), peak (fs, 1000.0, 1.0, 6.0), highShelf (fs, 8000.0, shelfQ, 3.0) },
          { 50.0, 120.0, 500.0, 1000.0, 3000.0, 8000.0, 15000.0 } },
        { "every filter stage in series", fs,
          { { highPassEnabled, 1.0f }, { highPassFrequency, 100.0f }, { lowPassEnabled, 1.0f },
            { lowPassFrequency, 10000.0f }, { equalizerEnabled, 1.0f }, { midGainDb, -9.0f } },
          { highPass (fs, 100.0), lowPass (fs, 10000.0), peak (fs, 1000.0, 1.0, -9.0) },
          { 50.0, 100.0, 1000.0, 10000.0, 15000.0 } },
        { "at 96 kHz", 96000.0,
          { { highPassEnabled, 1.0f }, { equalizerEnabled, 1.0f }, { highShelfGainDb, -12.0f } },
          { highPass (96000.0, 80.0), highShelf (96000.0, 8000.0, shelfQ, -12.0) },
          { 40.0, 80.0, 8000.0, 30000.0 } },
    };

    for (const auto& c : cases)
        checkResponse (c);
}

// The designs are worked out in double precision. At 96 kHz single-precision coefficients hold
// even the lowest corners; at higher rates they hold all but those.
TEST (FilterResponse, CornersHoldAtHighSampleRates)
{
    // Every case here meets the normal tolerance with the unrounded double-precision design.
    const ResponseCase cases[] = {
        { "96 kHz: high-pass at 20 Hz", 96000.0, { { highPassEnabled, 1.0f }, { highPassFrequency, 20.0f } },
          { highPass (96000.0, 20.0) }, { 20.0, 40.0, 200.0 } },
        { "96 kHz: high-pass at 40 Hz", 96000.0, { { highPassEnabled, 1.0f }, { highPassFrequency, 40.0f } },
          { highPass (96000.0, 40.0) }, { 20.0, 40.0, 80.0 } },
        { "96 kHz: low shelf at 40 Hz, +18 dB", 96000.0,
          { { equalizerEnabled, 1.0f }, { lowShelfFrequency, 40.0f }, { lowShelfGainDb, 18.0f } },
          { lowShelf (96000.0, 40.0, shelfQ, 18.0) }, { 20.0, 40.0, 80.0, 1000.0 } },
        { "96 kHz: low shelf at 80 Hz, -18 dB", 96000.0,
          { { equalizerEnabled, 1.0f }, { lowShelfFrequency, 80.0f }, { lowShelfGainDb, -18.0f } },
          { lowShelf (96000.0, 80.0, shelfQ, -18.0) }, { 40.0, 80.0, 160.0 } },
        { "192 kHz: high-pass at 80 Hz", 192000.0, { { highPassEnabled, 1.0f } },
          { highPass (192000.0, 80.0) }, { 40.0, 80.0, 160.0 } },
        { "192 kHz: low shelf at 120 Hz, +18 dB", 192000.0, { { equalizerEnabled, 1.0f }, { lowShelfGainDb, 18.0f } },
          { lowShelf (192000.0, 120.0, shelfQ, 18.0) }, { 60.0, 120.0, 240.0 } },
        { "192 kHz: mid at 400 Hz, Q 4", 192000.0,
          { { equalizerEnabled, 1.0f }, { midFrequency, 400.0f }, { midQ, 4.0f }, { midGainDb, 12.0f } },
          { peak (192000.0, 400.0, 4.0, 12.0) }, { 350.0, 400.0, 450.0 } },
        { "192 kHz: low-pass at 1 kHz", 192000.0, { { lowPassEnabled, 1.0f }, { lowPassFrequency, 1000.0f } },
          { lowPass (192000.0, 1000.0) }, { 500.0, 1000.0, 2000.0 } },
        { "384 kHz: low-pass at 1 kHz", 384000.0, { { lowPassEnabled, 1.0f }, { lowPassFrequency, 1000.0f } },
          { lowPass (384000.0, 1000.0) }, { 500.0, 1000.0, 2000.0 } },
        { "384 kHz: high shelf at 1.5 kHz, -18 dB", 384000.0,
          { { equalizerEnabled, 1.0f }, { highShelfFrequency, 1500.0f }, { highShelfGainDb, -18.0f } },
          { highShelf (384000.0, 1500.0, shelfQ, -18.0) }, { 750.0, 1500.0, 3000.0 } },
        { "384 kHz: high-pass at 500 Hz", 384000.0, { { highPassEnabled, 1.0f }, { highPassFrequency, 500.0f } },
          { highPass (384000.0, 500.0) }, { 250.0, 500.0, 1000.0 } },
    };

    for (const auto& c : cases)
        checkResponse (c);
}

// Below about 80 Hz at 192 and 384 kHz the poles lie so close to z = 1 that rounding the
// coefficients to single precision moves the response by up to 0.7 dB whatever computes them;
// designs computed in single precision miss by up to 1.8 dB. Here the response is that of the
// double-precision design rounded once; the filters' own single-precision recursion adds up to
// 0.1 dB below 40 Hz at 384 kHz.
TEST (FilterResponse, LowestCornersAtHighSampleRatesAreTheDoubleDesignsRounded)
{
    // A vector, since the same four cases are added once for each sample rate.
    std::vector<ResponseCase> cases;

    for (const auto fs : { 192000.0, 384000.0 })
    {
        // The expected design is rounded to single precision before comparison.
        cases.push_back ({ "high-pass at 20 Hz", fs, { { highPassEnabled, 1.0f }, { highPassFrequency, 20.0f } },
                           { heldInSinglePrecision (highPass (fs, 20.0)) }, { 20.0, 40.0, 200.0 } });
        cases.push_back ({ "high-pass at 40 Hz", fs, { { highPassEnabled, 1.0f }, { highPassFrequency, 40.0f } },
                           { heldInSinglePrecision (highPass (fs, 40.0)) }, { 20.0, 40.0, 80.0 } });
        cases.push_back ({ "low shelf at 40 Hz, +18 dB", fs,
                           { { equalizerEnabled, 1.0f }, { lowShelfFrequency, 40.0f }, { lowShelfGainDb, 18.0f } },
                           { heldInSinglePrecision (lowShelf (fs, 40.0, shelfQ, 18.0)) }, { 20.0, 40.0, 80.0 } });
        cases.push_back ({ "narrow mid cut at 150 Hz", fs,
                           { { equalizerEnabled, 1.0f }, { midFrequency, 150.0f }, { midQ, 10.0f }, { midGainDb, -18.0f } },
                           { heldInSinglePrecision (peak (fs, 150.0, 10.0, -18.0)) }, { 140.0, 150.0, 160.0 } });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        // 0.1 dB, the largest deviation the comment above allows for the single-precision
        // recursion.
        checkResponse (c, 0.1);
    }
}

TEST (FilterResponse, BandsWithZeroGainAndStagesOffAreTransparent)
{
    // The first setting turns the equalizer on and touches no band gain; the second changes
    // frequencies and a gain while leaving every stage off.
    for (const auto& settings : { std::vector<Setting> { { equalizerEnabled, 1.0f } },
                                  std::vector<Setting> { { highPassFrequency, 500.0f }, { lowPassFrequency, 1000.0f },
                                                         { midGainDb, 12.0f } } })
    {
        MorvaneAudioProcessor processor;

        for (const auto& setting : settings)
            setParameter (processor, setting.parameterId, setting.value);

        processor.prepareToPlay (48000.0, 4096);
        const auto input = makeNoise (2, 4096, 0.5f);
        auto output = input;
        processBlock (processor, output);

        // 1e-5 leaves room only for float rounding, so any filtering would fail here.
        EXPECT_LT (maxAbsDifference (input, output), 1.0e-5f);
    }
}

TEST (FilterResponse, MidQAtTheEndsOfItsRangeIsUsedUnchanged)
{
    constexpr double fs = 48000.0;

    // At Q 10 and 1 kHz the band is about 100 Hz wide, so those probes sit within 100 Hz of the
    // centre; at Q 0.2 they spread over two decades.
    const ResponseCase cases[] = {
        { "Q 0.2", fs, { { equalizerEnabled, 1.0f }, { midQ, 0.2f }, { midGainDb, 12.0f } },
          { peak (fs, 1000.0, 0.2, 12.0) }, { 100.0, 300.0, 1000.0, 3000.0, 10000.0 } },
        { "Q 10", fs, { { equalizerEnabled, 1.0f }, { midQ, 10.0f }, { midGainDb, 12.0f } },
          { peak (fs, 1000.0, 10.0, 12.0) }, { 900.0, 960.0, 1000.0, 1040.0, 1100.0 } },
        { "Q 10 at 150 Hz", fs,
          { { equalizerEnabled, 1.0f }, { midFrequency, 150.0f }, { midQ, 10.0f }, { midGainDb, -18.0f } },
          { peak (fs, 150.0, 10.0, -18.0) }, { 140.0, 147.0, 150.0, 153.0, 160.0 } },
    };

    for (const auto& c : cases)
        checkResponse (c);
}

// 0.707 and 1/sqrt 2 differ by 1e-4; at most about 0.001 dB shows in a shelf's response,
// near twice its frequency for a high shelf. That is still far above the measurement's error.
TEST (FilterResponse, ShelvesUseQOf0707Exactly)
{
    constexpr double fs = 48000.0;

    struct ShelfCase
    {
        const char* name;
        std::vector<Setting> settings;
        Biquad withQ0707;
        Biquad withButterworthQ;
        double probe;
    };

    const ShelfCase cases[] = {
        { "high shelf",
          { { equalizerEnabled, 1.0f }, { highShelfFrequency, 1500.0f }, { highShelfGainDb, 18.0f } },
          highShelf (fs, 1500.0, shelfQ, 18.0), highShelf (fs, 1500.0, butterworthQ, 18.0), 2770.0 },
        { "low shelf",
          { { equalizerEnabled, 1.0f }, { lowShelfFrequency, 400.0f }, { lowShelfGainDb, -18.0f } },
          lowShelf (fs, 400.0, shelfQ, -18.0), lowShelf (fs, 400.0, butterworthQ, -18.0), 740.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto measured = measureResponseDb (fs, c.settings, { c.probe }).front();
        const auto expected = c.withQ0707.magnitudeDb (c.probe, fs);
        const auto alternative = c.withButterworthQ.magnitudeDb (c.probe, fs);

        // Checks first that the probe frequency separates the two designs by more than 0.0009 dB.
        ASSERT_GT (std::abs (expected - alternative), 0.0009) << "the probe must tell the two apart";
        // The measurement must lie within 0.0002 dB of the 0.707 design and more than 0.0007 dB
        // from the Butterworth one.
        EXPECT_NEAR (measured, expected, 0.0002);
        EXPECT_GT (std::abs (measured - alternative), 0.0007);
    }
}

// The upper frequency limit is 0.45 of the sample rate (single precision), the lower 20 Hz;
// the lower bound is tested first, so an upper limit below 20 Hz applies to every frequency.
TEST (FilterResponse, FrequenciesAreLimitedForTheSampleRate)
{
    // The limits work out as 0.45 times 44100 = 19845 Hz, 32000 gives 14400, 8000 gives 3600, and
    // 40 gives 18, which is below the 20 Hz floor and so takes precedence; frequencies already
    // below the limit, such as 500 Hz at 8 kHz, stay unchanged.
    const ResponseCase cases[] = {
        { "44.1 kHz: low-pass 20000 becomes 19845", 44100.0,
          { { lowPassEnabled, 1.0f }, { lowPassFrequency, 20000.0f } },
          { lowPass (44100.0, 19845.0) }, { 5000.0, 15000.0, 19000.0, 19845.0, 21000.0 } },
        { "44.1 kHz: low-pass default 18000 unchanged", 44100.0, { { lowPassEnabled, 1.0f } },
          { lowPass (44100.0, 18000.0) }, { 5000.0, 15000.0, 18000.0, 21000.0 } },
        { "48 kHz: low-pass 20000 unchanged", 48000.0,
          { { lowPassEnabled, 1.0f }, { lowPassFrequency, 20000.0f } },
          { lowPass (48000.0, 20000.0) }, { 5000.0, 15000.0, 20000.0, 22000.0 } },
        { "48 kHz: high shelf 16000 unchanged", 48000.0,
          { { equalizerEnabled, 1.0f }, { highShelfFrequency, 16000.0f }, { highShelfGainDb, 12.0f } },
          { highShelf (48000.0, 16000.0, shelfQ, 12.0) }, { 4000.0, 12000.0, 16000.0, 20000.0 } },
        { "32 kHz: low-pass default becomes 14400", 32000.0, { { lowPassEnabled, 1.0f } },
          { lowPass (32000.0, 14400.0) }, { 4000.0, 10000.0, 14400.0, 15500.0 } },
        { "32 kHz: high shelf 16000 becomes 14400", 32000.0,
          { { equalizerEnabled, 1.0f }, { highShelfFrequency, 16000.0f }, { highShelfGainDb, 12.0f } },
          { highShelf (32000.0, 14400.0, shelfQ, 12.0) }, { 4000.0, 10000.0, 14400.0, 15500.0 } },
        { "32 kHz: high shelf 14000 unchanged", 32000.0,
          { { equalizerEnabled, 1.0f }, { highShelfFrequency, 14000.0f }, { highShelfGainDb, 12.0f } },
          { highShelf (32000.0, 14000.0, shelfQ, 12.0) }, { 4000.0, 10000.0, 14000.0, 15500.0 } },
        { "8 kHz: low-pass default becomes 3600", 8000.0, { { lowPassEnabled, 1.0f } },
          { lowPass (8000.0, 3600.0) }, { 500.0, 2000.0, 3600.0, 3900.0 } },
        { "8 kHz: mid 7000 becomes 3600", 8000.0,
          { { equalizerEnabled, 1.0f }, { midFrequency, 7000.0f }, { midGainDb, 12.0f } },
          { peak (8000.0, 3600.0, 1.0, 12.0) }, { 500.0, 2000.0, 3600.0, 3900.0 } },
        { "8 kHz: high shelf default becomes 3600", 8000.0, { { equalizerEnabled, 1.0f }, { highShelfGainDb, -12.0f } },
          { highShelf (8000.0, 3600.0, shelfQ, -12.0) }, { 500.0, 2000.0, 3600.0, 3900.0 } },
        { "8 kHz: high-pass 500 untouched", 8000.0,
          { { highPassEnabled, 1.0f }, { highPassFrequency, 500.0f } },
          { highPass (8000.0, 500.0) }, { 125.0, 250.0, 500.0, 1000.0, 3000.0 } },
        { "40 Hz: the limit of 18 Hz lies below 20 Hz and wins", 40.0,
          { { highPassEnabled, 1.0f }, { highPassFrequency, 20.0f }, { lowPassEnabled, 1.0f } },
          { highPass (40.0, 18.0), lowPass (40.0, 18.0) }, { 5.0, 10.0, 15.0, 18.0 } },
    };

    for (const auto& c : cases)
        checkResponse (c);
}
} // namespace
