#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "pluginterfaces/base/ipluginbase.h"

// The built bundle, found from the module file that the build produced inside it.
inline std::filesystem::path builtVst3Bundle()
{
    return std::filesystem::path (MORVANE_VST3_MODULE_FILE).parent_path().parent_path().parent_path();
}

// Loads a VST3 bundle the way a Linux host does: the shared library from the bundle's platform
// folder, ModuleEntry with the library handle, then GetPluginFactory. Destruction releases the
// factory, calls ModuleExit and closes the library, in that order.
class Vst3Module
{
public:
    explicit Vst3Module (const std::filesystem::path& bundle)
    {
        const auto library = bundle / "Contents" / "x86_64-linux" / (bundle.stem().string() + ".so");
        handle = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            error = dlerror();
            return;
        }

        moduleEntry = reinterpret_cast<ModuleEntryFunction> (dlsym (handle, "ModuleEntry"));
        moduleExit = reinterpret_cast<ModuleExitFunction> (dlsym (handle, "ModuleExit"));
        getPluginFactory = reinterpret_cast<GetFactoryFunction> (dlsym (handle, "GetPluginFactory"));

        if (moduleEntry == nullptr || moduleExit == nullptr || getPluginFactory == nullptr)
        {
            error = "entry points missing";
            return;
        }

        entered = moduleEntry (handle);

        if (! entered)
        {
            error = "ModuleEntry failed";
            return;
        }

        factory = getPluginFactory();

        if (factory == nullptr)
            error = "GetPluginFactory returned null";
    }

    ~Vst3Module()
    {
        if (factory != nullptr)
            factory->release();

        if (entered)
            moduleExit();

        if (handle != nullptr)
            dlclose (handle);
    }

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    bool isLoaded() const { return factory != nullptr; }
    const std::string& getError() const { return error; }
    void* getHandle() const { return handle; }
    Steinberg::IPluginFactory& getFactory() const { return *factory; }

    // Ends the module early, as a host does before unloading; the destructor then only closes it.
    bool exit()
    {
        if (factory != nullptr)
        {
            factory->release();
            factory = nullptr;
        }

        if (! entered)
            return false;

        entered = false;
        return moduleExit();
    }

private:
    using ModuleEntryFunction = bool (*) (void*);
    using ModuleExitFunction = bool (*)();
    using GetFactoryFunction = Steinberg::IPluginFactory* (*)();

    void* handle = nullptr;
    ModuleEntryFunction moduleEntry = nullptr;
    ModuleExitFunction moduleExit = nullptr;
    GetFactoryFunction getPluginFactory = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    bool entered = false;
    std::string error;
};
