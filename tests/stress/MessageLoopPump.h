#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own message-loop step, which its Linux plug-in wrappers also declare and call this way;
// the public runDispatchLoopUntil exists only with modal loops enabled.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the message loop on the calling (message) thread for the given time, as a host's UI
// thread would: timers fire and asynchronous updates are delivered.
inline void pumpMessageLoop (int milliseconds)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
