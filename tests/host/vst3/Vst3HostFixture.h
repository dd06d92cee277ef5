#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "vst3/Vst3HostObjects.h"
#include "vst3/Vst3Module.h"
#include "vst3/Vst3PluginInstance.h"

// Each test loads the built module afresh, gives the factory the host context, and unloads
// the module after its instances are gone.
class Vst3HostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.isLoaded()) << module.getError();

        Steinberg::FUnknownPtr<Steinberg::IPluginFactory3> factory3 (&module.getFactory());
        ASSERT_NE (factory3.get(), nullptr);
        EXPECT_EQ (factory3->setHostContext (&host), Steinberg::kResultTrue);
    }

    std::unique_ptr<Vst3PluginInstance> createInstance()
    {
        auto instance = std::make_unique<Vst3PluginInstance> (module.getFactory(), host);
        EXPECT_TRUE (instance->isReady()) << instance->getError();
        return instance;
    }

    vst3host::HostApplication host;
    Vst3Module module { builtVst3Bundle() };
};
