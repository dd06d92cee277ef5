/*
 * Creates a plug-in instance and walks the controller's parameter list. The plug-in's own
 * parameters come first, in the order of expectedParameters, each with its id, title, units, step
 * count, flags, unit and default. One extra entry comes last, the host's bypass. The second test
 * also collects every id into a set to prove they are distinct.
 */
#include <iterator>
#include <set>

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include "ExpectedParameters.h"
#include "vst3/Vst3HostFixture.h"

namespace
{
using Vst3ParameterTest = Vst3HostTest;

// The number of table entries; the controller reports one more.
constexpr auto numPluginParameters = static_cast<Steinberg::int32> (std::size (expectedParameters));
} // namespace

// JUCE's wrapper reports a step count only for discrete parameters: a switch has two states,
// so one step; the float parameters are continuous for the host (0), whatever their interval.
TEST_F (Vst3ParameterTest, ControllerListsTheTableInOrderWithJucesHashedIds)
{
    const auto instance = createInstance();
    ASSERT_TRUE (instance->isReady());
    auto& controller = instance->getController();

    // The extra entry is the host bypass, checked in the next test.
    ASSERT_EQ (controller.getParameterCount(), numPluginParameters + 1);

    for (Steinberg::int32 i = 0; i < numPluginParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);

        Steinberg::Vst::ParameterInfo info {};
        ASSERT_EQ (controller.getParameterInfo (i, info), Steinberg::kResultOk);

        EXPECT_EQ (info.id, vst3ParameterIdFor (expected.id));
        EXPECT_EQ (vst3host::toAscii (info.title), expected.title);
        EXPECT_EQ (vst3host::toAscii (info.units), expected.units);
        EXPECT_EQ (info.stepCount, expected.isSwitch ? 1 : 0);
        // Exact equality means no plug-in parameter may carry kIsBypass or any other flag.
        EXPECT_EQ (info.flags, Steinberg::Vst::ParameterInfo::kCanAutomate);
        EXPECT_EQ (info.unitId, Steinberg::Vst::kRootUnitId);

        // Defaults are compared in normalised form within 1e-5, both as declared and as the
        // controller's current value.
        const auto defaultValue = normalisedValueOf (expected, expected.defaultValue);
        EXPECT_NEAR (info.defaultNormalizedValue, defaultValue, 1.0e-5);
        EXPECT_NEAR (controller.getParamNormalized (info.id), defaultValue, 1.0e-5);
    }
}

TEST_F (Vst3ParameterTest, HostBypassComesLastAndIsTheOnlyBypassFlagged)
{
    const auto instance = createInstance();
    ASSERT_TRUE (instance->isReady());
    auto& controller = instance->getController();

    Steinberg::Vst::ParameterInfo info {};
    ASSERT_EQ (controller.getParameterInfo (numPluginParameters, info), Steinberg::kResultOk);

    EXPECT_EQ (info.id, hostBypassParameterId);
    EXPECT_EQ (vst3host::toAscii (info.title), "Bypass");
    EXPECT_EQ (vst3host::toAscii (info.units), "");
    EXPECT_EQ (info.stepCount, 1);
    // Both flags must be set, and no others.
    EXPECT_EQ (info.flags, Steinberg::Vst::ParameterInfo::kCanAutomate | Steinberg::Vst::ParameterInfo::kIsBypass);
    EXPECT_EQ (info.defaultNormalizedValue, 0.0);
    EXPECT_EQ (controller.getParamNormalized (hostBypassParameterId), 0.0);

    std::set<Steinberg::Vst::ParamID> ids;

    // The <= bound includes the bypass entry; a set keeps each id once, so a size equal to the
    // parameter count proves all ids are distinct.
    for (Steinberg::int32 i = 0; i <= numPluginParameters; ++i)
    {
        Steinberg::Vst::ParameterInfo each {};
        ASSERT_EQ (controller.getParameterInfo (i, each), Steinberg::kResultOk);
        ids.insert (each.id);
    }

    EXPECT_EQ (ids.size(), static_cast<size_t> (numPluginParameters + 1));
}
