#pragma once

#include "CerrLineCounter.h"

// A failed jassert in a Debug build without a debugger only writes "JUCE Assertion failure ..."
// to std::cerr (juce::Logger::outputDebugString on Linux) and carries on, so a test would pass
// regardless. While a watch exists it stands in front of std::cerr, passes every character on
// and counts those lines, from any thread. Sanitizer reports go to the file descriptor directly
// and are not affected.
class JuceAssertionWatch : public CerrLineCounter
{
public:
    JuceAssertionWatch() : CerrLineCounter ("JUCE Assertion failure", false) {}
};
