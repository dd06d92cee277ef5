#pragma once

#include "CerrLineCounter.h"

// JUCE asserts in some places on input that only a misbehaving host sends, such as a normalised
// value that is not a number, and then carries on. A test that sends such input on purpose
// names the JUCE source file whose assertions it expects: while this exists, those assertion
// lines are counted and kept out of std::cerr, and so out of the run's assertion watch and the
// test's output; every other line passes through unchanged.
class ExpectedJuceAssertions : public CerrLineCounter
{
public:
    explicit ExpectedJuceAssertions (const std::string& sourceFileName)
        : CerrLineCounter ("JUCE Assertion failure in " + sourceFileName + ":", true)
    {
    }
};
