/*
 * Loads the built VST3 module through the Vst3HostTest fixture and checks what its factory
 * reports: the bundle's Linux folder layout and exported entry points, the vendor information, and
 * each class's metadata in both the narrow and the Unicode form. Class ids are compared byte for
 * byte against JUCE's derivation. The last test also creates an instance, to check that the
 * component names the controller's class id. The compatibility class joins the expected list and
 * the id checks only when the SDK headers define kPluginCompatibilityClass.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if __has_include ("pluginterfaces/base/iplugincompatibility.h")
 #include "pluginterfaces/base/iplugincompatibility.h"
#endif
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vsttypes.h"

#include "vst3/Vst3HostFixture.h"

namespace
{
using ClassId = std::array<std::uint8_t, 16>;

// Copies the 16 bytes into an array so that ids compare with == and print readably when a check
// fails.
ClassId toClassId (const Steinberg::TUID id)
{
    ClassId result {};
    std::memcpy (result.data(), id, result.size());
    return result;
}

// JUCE's identifiers for a plug-in that replaces no VST2 version: 0xABCDEF01, a fixed word per
// class, then the manufacturer code "Qlfn" and the plug-in code "Mrvn", each word big-endian.
constexpr ClassId componentClassId { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB,
                                     'Q', 'l', 'f', 'n', 'M', 'r', 'v', 'n' };
// Differs from the component's id only in bytes 4 to 7, the per-class word.
constexpr ClassId controllerClassId { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD,
                                      'Q', 'l', 'f', 'n', 'M', 'r', 'v', 'n' };

// A null subCategories means the test does not compare that field.
struct ExpectedClass
{
    const char* category;
    const char* subCategories;
};

// The compatibility class exists only where the SDK that the module is built with defines it.
const std::vector<ExpectedClass> expectedClasses {
    { kVstAudioEffectClass, "Fx" },
    { kVstComponentControllerClass, "Fx" },
#ifdef kPluginCompatibilityClass
    { kPluginCompatibilityClass, nullptr },
#endif
};

using Vst3ModuleTest = Vst3HostTest;
} // namespace

TEST_F (Vst3ModuleTest, BundleHasTheLinuxLayoutAndExportsTheHostEntryPoints)
{
    const auto bundle = builtVst3Bundle();
    EXPECT_EQ (bundle.filename().string(), "Morvane.vst3");
    EXPECT_TRUE (std::filesystem::is_directory (bundle));

    const auto library = bundle / "Contents" / "x86_64-linux" / "Morvane.so";
    ASSERT_TRUE (std::filesystem::is_regular_file (library));
    // The library inside the bundle must be the very file the build names as the module.
    EXPECT_TRUE (std::filesystem::equivalent (library, MORVANE_VST3_MODULE_FILE));

    for (const auto* symbol : { "ModuleEntry", "ModuleExit", "GetPluginFactory" })
        EXPECT_NE (dlsym (module.getHandle(), symbol), nullptr) << symbol;

    // Unloading through ModuleExit must also report success.
    EXPECT_TRUE (module.exit());
}

TEST_F (Vst3ModuleTest, FactoryNamesTheVendorWithoutUrlOrEmail)
{
    Steinberg::PFactoryInfo info;
    ASSERT_EQ (module.getFactory().getFactoryInfo (&info), Steinberg::kResultOk);

    EXPECT_STREQ (info.vendor, "Quillfen");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    // The factory must flag Unicode support, because the third test reads the class names through
    // getClassInfoUnicode.
    EXPECT_NE (info.flags & Steinberg::PFactoryInfo::kUnicode, 0);
}

TEST_F (Vst3ModuleTest, ClassesDescribeTheEffect)
{
    // FUnknownPtr queries the interface and stays null if the factory does not implement it, hence
    // the ASSERTs below.
    Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2 (&module.getFactory());
    Steinberg::FUnknownPtr<Steinberg::IPluginFactory3> factory3 (&module.getFactory());
    ASSERT_NE (factory2.get(), nullptr);
    ASSERT_NE (factory3.get(), nullptr);

    // The count must match exactly, so an unexpected extra class fails here.
    ASSERT_EQ (module.getFactory().countClasses(), static_cast<Steinberg::int32> (expectedClasses.size()));

    for (size_t i = 0; i < expectedClasses.size(); ++i)
    {
        SCOPED_TRACE (expectedClasses[i].category);
        const auto index = static_cast<Steinberg::int32> (i);

        Steinberg::PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), Steinberg::kResultOk);

        EXPECT_STREQ (info.category, expectedClasses[i].category);
        EXPECT_STREQ (info.name, "Morvane");
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);
        EXPECT_STREQ (info.vendor, "Quillfen");
        EXPECT_STREQ (info.version, "0.1.0");
        EXPECT_STREQ (info.sdkVersion, kVstVersionString);

        // Skipped for the compatibility class, whose entry has no sub-categories.
        if (expectedClasses[i].subCategories != nullptr)
        {
            EXPECT_STREQ (info.subCategories, expectedClasses[i].subCategories);
        }

        Steinberg::PClassInfoW wideInfo;
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &wideInfo), Steinberg::kResultOk);
        EXPECT_EQ (vst3host::toAscii (wideInfo.name), "Morvane");
        // The Unicode record must describe the same class as the narrow one at that index.
        EXPECT_EQ (toClassId (wideInfo.cid), toClassId (info.cid));
    }
}

TEST_F (Vst3ModuleTest, ClassIdentifiersFollowJucesDerivationFromTheFourCharacterCodes)
{
    Steinberg::PClassInfo component, controller;
    // Relies on the component being at index 0 and the controller at index 1, the same order as
    // expectedClasses.
    ASSERT_EQ (module.getFactory().getClassInfo (0, &component), Steinberg::kResultOk);
    ASSERT_EQ (module.getFactory().getClassInfo (1, &controller), Steinberg::kResultOk);

    EXPECT_EQ (toClassId (component.cid), componentClassId);
    EXPECT_EQ (toClassId (controller.cid), controllerClassId);

#ifdef kPluginCompatibilityClass
    Steinberg::PClassInfo compatibility;
    ASSERT_EQ (module.getFactory().getClassInfo (2, &compatibility), Steinberg::kResultOk);
    const auto id = toClassId (compatibility.cid);
    // Only bytes 0 to 3 and 8 to 15 must match the component's id; bytes 4 to 7 are left
    // unchecked.
    EXPECT_TRUE (std::equal (id.begin(), id.begin() + 4, componentClassId.begin()));
    EXPECT_TRUE (std::equal (id.begin() + 8, id.end(), componentClassId.begin() + 8));
#endif

    // The component names its own controller class to the host.
    const auto instance = createInstance();
    ASSERT_TRUE (instance->isReady());

    Steinberg::TUID named {};
    ASSERT_EQ (instance->getComponent().getControllerClassId (named), Steinberg::kResultOk);
    EXPECT_EQ (toClassId (named), controllerClassId);
}
