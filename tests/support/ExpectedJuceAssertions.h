#pragma once

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

// JUCE asserts in some places on input that only a misbehaving host sends, such as a normalised
// value that is not a number, and then carries on. A test that sends such input on purpose
// names the JUCE source file whose assertions it expects: while this exists, those assertion
// lines are counted and kept out of std::cerr, and so out of the run's assertion watch and the
// test's output; every other line passes through unchanged.
class ExpectedJuceAssertions : private std::streambuf
{
public:
    explicit ExpectedJuceAssertions (std::string sourceFileName)
        : expectedLine ("JUCE Assertion failure in " + std::move (sourceFileName) + ":"),
          original (std::cerr.rdbuf (this))
    {
    }

    ~ExpectedJuceAssertions() override
    {
        std::cerr.rdbuf (original);
        original->sputn (line.data(), static_cast<std::streamsize> (line.size()));
    }

    int getCount() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return count;
    }

private:
    int overflow (int character) override
    {
        if (character == traits_type::eof())
            return traits_type::not_eof (character);

        const std::lock_guard<std::mutex> lock (mutex);
        take (static_cast<char> (character));
        return character;
    }

    std::streamsize xsputn (const char* text, std::streamsize length) override
    {
        const std::lock_guard<std::mutex> lock (mutex);

        for (std::streamsize i = 0; i < length; ++i)
            take (text[i]);

        return length;
    }

    int sync() override
    {
        return original->pubsync();
    }

    void take (char character)
    {
        line += character;

        if (character != '\n')
            return;

        if (line.find (expectedLine) != std::string::npos)
            ++count;
        else
            original->sputn (line.data(), static_cast<std::streamsize> (line.size()));

        line.clear();
    }

    const std::string expectedLine;
    std::streambuf* original;
    mutable std::mutex mutex;
    std::string line;
    int count = 0;
};
