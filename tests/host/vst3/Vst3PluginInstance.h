/*
 * Owns the component, processor and controller of one plug-in instance and drives them through a
 * host's lifecycle. Each setup step that succeeds sets a flag, and the destructor undoes only the
 * steps whose flags are set, so a setup that failed part-way is unwound exactly as far as it got.
 * An empty error string means every step succeeded. The getters dereference without checking, so
 * they may be used only when isReady is true. process, saveState and restoreState hand the plug-in
 * the host objects from vst3host.
 */
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include "vst3/Vst3HostObjects.h"

// One plug-in instance set up as a host sets it up: the audio module class from the factory,
// initialised with the host context; its edit controller, found through the component;
// both connected, and the controller given the component's state (whose answer hosts ignore). Destruction undoes each
// step in reverse order.
class Vst3PluginInstance
{
public:
    Vst3PluginInstance (Steinberg::IPluginFactory& factory, Steinberg::FUnknown& hostContext)
        : error (setUp (factory, hostContext))
    {
    }

    // Runs in the reverse order of setup and startProcessing; after the body, the IPtr members
    // release their references in reverse declaration order.
    ~Vst3PluginInstance()
    {
        if (processing)
            processor->setProcessing (false);

        if (active)
            component->setActive (false);

        if (connected)
        {
            // Both sides connected, so both are disconnected.
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }

        if (controllerInitialised)
            controller->terminate();

        if (componentInitialised)
            component->terminate();
    }

    Vst3PluginInstance (const Vst3PluginInstance&) = delete;
    Vst3PluginInstance& operator= (const Vst3PluginInstance&) = delete;

    bool isReady() const { return error.empty(); }
    const std::string& getError() const { return error; }

    // These dereference pointers that are null when setUp stopped before creating them.
    Steinberg::Vst::IComponent& getComponent() const { return *component; }
    Steinberg::Vst::IAudioProcessor& getProcessor() const { return *processor; }
    Steinberg::Vst::IEditController& getController() const { return *controller; }

    // Stereo in and out, 32-bit samples, then active and processing.
    bool startProcessing (double sampleRate, Steinberg::int32 maximumBlockSize)
    {
        Steinberg::Vst::SpeakerArrangement inputs = Steinberg::Vst::SpeakerArr::kStereo;
        Steinberg::Vst::SpeakerArrangement outputs = Steinberg::Vst::SpeakerArr::kStereo;

        // This call must answer kResultTrue; any other result means the plug-in refused one stereo
        // input bus and one stereo output bus.
        if (processor->setBusArrangements (&inputs, 1, &outputs, 1) != Steinberg::kResultTrue)
            return false;

        if (component->activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 0, true) != Steinberg::kResultOk
            || component->activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, true) != Steinberg::kResultOk)
            return false;

        // Field order is process mode, sample size, largest block and sample rate.
        Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32,
                                             maximumBlockSize, sampleRate };

        if (processor->setupProcessing (setup) != Steinberg::kResultOk)
            return false;

        // If setActive succeeds but setProcessing fails, this returns false while active stays
        // true, so the destructor still deactivates the component.
        active = component->setActive (true) == Steinberg::kResultOk;
        processing = active && processor->setProcessing (true) == Steinberg::kResultOk;
        return processing;
    }

    // One stereo block from separate input and output buffers, as most hosts pass them.
    bool process (vst3host::ParameterChanges& changes, std::vector<std::vector<float>>& input,
                  std::vector<std::vector<float>>& output)
    {
        // These pointer arrays must outlive the process call below, which reads the channel
        // pointers through them.
        std::vector<float*> inputChannels, outputChannels;

        for (auto& channel : input)
            inputChannels.push_back (channel.data());

        for (auto& channel : output)
            outputChannels.push_back (channel.data());

        Steinberg::Vst::AudioBusBuffers inputBus;
        inputBus.numChannels = static_cast<Steinberg::int32> (inputChannels.size());
        inputBus.channelBuffers32 = inputChannels.data();

        Steinberg::Vst::AudioBusBuffers outputBus;
        outputBus.numChannels = static_cast<Steinberg::int32> (outputChannels.size());
        outputBus.channelBuffers32 = outputChannels.data();

        Steinberg::Vst::ProcessData data;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        // The block length comes from the first input channel, so input must not be empty and
        // every input and output channel must be at least that long.
        data.numSamples = static_cast<Steinberg::int32> (input.front().size());
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &changes;

        return processor->process (data) == Steinberg::kResultOk;
    }

    std::vector<char> saveState() const
    {
        // A failed getState returns an empty vector, which xmlOfStateBlock then treats as
        // malformed.
        vst3host::MemoryStream stream;

        if (component->getState (&stream) != Steinberg::kResultOk)
            return {};

        return stream.getBytes();
    }

    // As a host loads a project: the component first, then the controller with the same bytes.
    // The controller's answer carries nothing for the host (JUCE's passes on the SDK base
    // class's "not implemented" after it has taken the values), so hosts ignore it.
    bool restoreState (const std::vector<char>& bytes)
    {
        // Two streams over separate copies of the bytes, each starting at position 0, so the
        // controller reads from the start however far the component read.
        vst3host::MemoryStream forComponent (bytes);
        vst3host::MemoryStream forController (bytes);

        if (component->setState (&forComponent) != Steinberg::kResultOk)
            return false;

        controller->setComponentState (&forController);
        return true;
    }

private:
    // Takes the first class whose category matches exactly and copies its class id; no match
    // leaves classId untouched.
    static bool findClass (Steinberg::IPluginFactory& factory, const char* category, Steinberg::TUID classId)
    {
        for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
        {
            Steinberg::PClassInfo info;

            if (factory.getClassInfo (i, &info) == Steinberg::kResultOk && std::strcmp (info.category, category) == 0)
            {
                std::memcpy (classId, info.cid, sizeof (Steinberg::TUID));
                return true;
            }
        }

        return false;
    }

    template <typename Interface>
    static Steinberg::IPtr<Interface> createInstance (Steinberg::IPluginFactory& factory, const Steinberg::TUID classId)
    {
        void* object = nullptr;

        // The factory hands back an object that already holds one reference; owned adopts it
        // without another addRef, so the IPtr's release balances it.
        if (factory.createInstance (classId, Interface::iid.toTUID(), &object) != Steinberg::kResultOk)
            return {};

        return Steinberg::owned (static_cast<Interface*> (object));
    }

    // Returns an error message at the first failing step, with the flags showing how far setup
    // got, or an empty string when every step succeeded.
    std::string setUp (Steinberg::IPluginFactory& factory, Steinberg::FUnknown& hostContext)
    {
        Steinberg::TUID componentClass {};

        if (! findClass (factory, kVstAudioEffectClass, componentClass))
            return "no audio module class";

        component = createInstance<Steinberg::Vst::IComponent> (factory, componentClass);

        if (component == nullptr || component->initialize (&hostContext) != Steinberg::kResultOk)
            return "component not created or not initialised";

        componentInitialised = true;
        // Queries the component for IAudioProcessor; the result is null if the component does not
        // implement it.
        processor = Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> (component);

        Steinberg::TUID controllerClass {};

        if (processor == nullptr || component->getControllerClassId (controllerClass) != Steinberg::kResultOk)
            return "no audio processor or controller class";

        controller = createInstance<Steinberg::Vst::IEditController> (factory, controllerClass);

        if (controller == nullptr || controller->initialize (&hostContext) != Steinberg::kResultOk)
            return "controller not created or not initialised";

        controllerInitialised = true;
        componentConnection = Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> (component);
        controllerConnection = Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> (controller);

        if (componentConnection == nullptr || controllerConnection == nullptr
            || componentConnection->connect (controllerConnection) != Steinberg::kResultOk
            || controllerConnection->connect (componentConnection) != Steinberg::kResultOk)
            return "component and controller not connected";

        connected = true;

        vst3host::MemoryStream state;

        if (component->getState (&state) != Steinberg::kResultOk)
            return "no component state";

        // getState left the position at the end of the stream; without this rewind the controller
        // would read nothing.
        state.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        controller->setComponentState (&state);

        return {};
    }

    // processor and component are the same plug-in object reached through different interfaces.
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool componentInitialised = false, controllerInitialised = false, connected = false;
    bool active = false, processing = false;
    std::string error; // last: the constructor sets up the instance while initialising it
};
