/*
 * Host-side VST3 objects for the plug-in under test: the host's identity, a growable byte stream
 * for saving and loading state, and the parameter queues of one audio block. Each queryInterface
 * answers only its object's own interfaces and clears the out pointer otherwise. addRef and
 * release always return 1 and never delete, so each object's lifetime belongs to whoever declared
 * it. MemoryStream's read, write and seek share one position over one byte vector.
 * ParameterChanges owns its queues and hands out raw pointers that stay valid while it exists.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

// The few objects a host hands to a plug-in. They live on the test's stack for longer than any
// plug-in object that holds them, so reference counting never deletes them.

namespace vst3host
{
// Keeps only the low byte of each UTF-16 unit and stops at the first zero unit, so text must be
// non-null and zero-terminated; non-ASCII characters come out as that low byte.
inline std::string toAscii (const Steinberg::Vst::TChar* text)
{
    std::string result;

    for (; *text != 0; ++text)
        result += static_cast<char> (*text);

    return result;
}

// Compares all 16 bytes of the requested TUID with the interface's iid.
template <typename Interface>
bool isInterface (const Steinberg::TUID requested)
{
    return std::memcmp (requested, Interface::iid.toTUID(), sizeof (Steinberg::TUID)) == 0;
}

class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
    // Zeroes all 128 units first so the name is terminated, then widens each char into place; the
    // name must stay under 128 characters.
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override
    {
        const std::string hostName = "Morvane host test";
        std::fill (name, name + 128, Steinberg::Vst::TChar {});
        std::copy (hostName.begin(), hostName.end(), name);
        return Steinberg::kResultOk;
    }

    // Messages are not needed: the component and the controller connect directly.
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID, Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNotImplemented;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** object) override
    {
        // There is a single base class, so the same this pointer serves both FUnknown and
        // IHostApplication.
        if (isInterface<Steinberg::FUnknown> (requested) || isInterface<Steinberg::Vst::IHostApplication> (requested))
        {
            *object = this;
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// A growable memory stream, as hosts use for a plug-in's state.
class MemoryStream final : public Steinberg::IBStream,
                           public Steinberg::ISizeableStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<char> initialBytes) : bytes (std::move (initialBytes)) {}

    const std::vector<char>& getBytes() const { return bytes; }

    // Copies whatever lies between the position and the end, capped at numBytes, and still returns
    // kResultOk on a short read, so callers learn the count from numBytesRead. A negative request,
    // or a position at or past the end, gives zero bytes. Example: with 10 bytes and position 8, a
    // request for 5 copies 2 and leaves position at 10.
    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto available = bytes.size() - std::min (position, bytes.size());
        const auto count = std::min (available, static_cast<size_t> (std::max (numBytes, Steinberg::int32 {})));
        std::memcpy (buffer, bytes.data() + position, count);
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<Steinberg::int32> (count);

        return Steinberg::kResultOk;
    }

    // Grows the vector to cover position + count and never shrinks it, so a write after seeking
    // past the end leaves a zero-filled gap. Example: 4 bytes, position 6, writing 3 gives 9
    // bytes, with bytes 4 and 5 zero.
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return Steinberg::kInvalidArgument;

        const auto count = static_cast<size_t> (numBytes);
        bytes.resize (std::max (bytes.size(), position + count));
        std::memcpy (bytes.data() + position, buffer, count);
        position += count;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return Steinberg::kResultOk;
    }

    // A negative target is rejected and leaves the position unchanged. A target past the end is
    // accepted; reads from there return nothing until a write fills the gap.
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 offset, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        auto target = static_cast<Steinberg::int64> (position);

        if (mode == kIBSeekSet)
            target = offset;
        else if (mode == kIBSeekCur)
            target += offset;
        else if (mode == kIBSeekEnd)
            target = static_cast<Steinberg::int64> (bytes.size()) + offset;
        else
            return Steinberg::kInvalidArgument;

        if (target < 0)
            return Steinberg::kInvalidArgument;

        position = static_cast<size_t> (target);

        if (result != nullptr)
            *result = target;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* result) override
    {
        // Fails only on a null out pointer.
        if (result == nullptr)
            return Steinberg::kInvalidArgument;

        *result = static_cast<Steinberg::int64> (position);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        // Reports the vector's length, not the position.
        size = static_cast<Steinberg::int64> (bytes.size());
        return Steinberg::kResultOk;
    }

    // Resizes without moving the position, which can then lie past the end; a later read returns
    // zero bytes.
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override
    {
        if (size < 0)
            return Steinberg::kInvalidArgument;

        bytes.resize (static_cast<size_t> (size));
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** object) override
    {
        // The object has two base classes, so each answer is cast to the matching base to give
        // that subobject's address; FUnknown is answered through the IBStream base.
        if (isInterface<Steinberg::FUnknown> (requested) || isInterface<Steinberg::IBStream> (requested))
        {
            *object = static_cast<Steinberg::IBStream*> (this);
            return Steinberg::kResultOk;
        }

        if (isInterface<Steinberg::ISizeableStream> (requested))
        {
            *object = static_cast<Steinberg::ISizeableStream*> (this);
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    // Every byte written so far; this is what saveState returns.
    std::vector<char> bytes;
    // Shared by read, write and seek; may lie past the end of bytes.
    size_t position = 0;
};

// The parameter changes of one block, each with its points in sample order.
class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    // All values for one id go into the same queue, and points keep the order of the calls, so
    // callers must add them in sample order. An offset of 0 puts the change at the first sample of
    // the block.
    void add (Steinberg::Vst::ParamID id, double normalisedValue, Steinberg::int32 sampleOffset = 0)
    {
        Steinberg::int32 index = 0;

        if (auto* queue = addParameterData (id, index))
            queue->addPoint (sampleOffset, normalisedValue, index);
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override
    {
        // Counts distinct parameter ids, not points.
        return static_cast<Steinberg::int32> (queues.size());
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        // Out-of-range indices give null instead of throwing.
        if (index < 0 || static_cast<size_t> (index) >= queues.size())
            return nullptr;

        return queues[static_cast<size_t> (index)].get();
    }

    // A linear search finds an existing queue for id and reports its index, so a repeated id never
    // gets a second queue. Otherwise a new queue is appended and index is set to its position.
    // Each queue sits in its own heap allocation, so returned pointers survive later growth of the
    // vector.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
        {
            if (queues[i]->getParameterId() == id)
            {
                index = static_cast<Steinberg::int32> (i);
                return queues[i].get();
            }
        }

        index = static_cast<Steinberg::int32> (queues.size());
        queues.push_back (std::make_unique<Queue> (id));
        return queues.back().get();
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** object) override
    {
        if (isInterface<Steinberg::FUnknown> (requested) || isInterface<Steinberg::Vst::IParameterChanges> (requested))
        {
            *object = this;
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue final : public Steinberg::Vst::IParamValueQueue
    {
    public:
        explicit Queue (Steinberg::Vst::ParamID idToUse) : id (idToUse) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }

        Steinberg::int32 PLUGIN_API getPointCount() override
        {
            return static_cast<Steinberg::int32> (points.size());
        }

        // An out-of-range index returns kResultFalse and leaves both outputs untouched.
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override
        {
            if (index < 0 || static_cast<size_t> (index) >= points.size())
                return Steinberg::kResultFalse;

            sampleOffset = points[static_cast<size_t> (index)].first;
            value = points[static_cast<size_t> (index)].second;
            return Steinberg::kResultTrue;
        }

        // Appends with no check on order or repeated offsets and returns the new point's index.
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override
        {
            index = static_cast<Steinberg::int32> (points.size());
            points.emplace_back (sampleOffset, value);
            return Steinberg::kResultTrue;
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** object) override
        {
            if (isInterface<Steinberg::FUnknown> (requested) || isInterface<Steinberg::Vst::IParamValueQueue> (requested))
            {
                *object = this;
                return Steinberg::kResultOk;
            }

            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        Steinberg::Vst::ParamID id;
        // Each point is a sample offset paired with a normalised value.
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    };

    std::vector<std::unique_ptr<Queue>> queues;
};
} // namespace vst3host
