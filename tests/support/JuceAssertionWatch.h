#pragma once

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

// A failed jassert in a Debug build without a debugger only writes "JUCE Assertion failure ..."
// to std::cerr (juce::Logger::outputDebugString on Linux) and carries on, so a test would pass
// regardless. While a watch exists it stands in front of std::cerr, passes every character on
// and counts those lines, from any thread. Sanitizer reports go to the file descriptor directly
// and are not affected.
class JuceAssertionWatch : private std::streambuf
{
public:
    JuceAssertionWatch() : original (std::cerr.rdbuf (this)) {}

    ~JuceAssertionWatch() override
    {
        std::cerr.rdbuf (original);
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
        return original->sputc (static_cast<char> (character));
    }

    std::streamsize xsputn (const char* text, std::streamsize length) override
    {
        const std::lock_guard<std::mutex> lock (mutex);

        for (std::streamsize i = 0; i < length; ++i)
            take (text[i]);

        return original->sputn (text, length);
    }

    int sync() override
    {
        return original->pubsync();
    }

    void take (char character)
    {
        if (character != '\n')
        {
            line += character;
            return;
        }

        if (line.find ("JUCE Assertion failure") != std::string::npos)
            ++count;

        line.clear();
    }

    std::streambuf* original;
    mutable std::mutex mutex;
    std::string line;
    int count = 0;
};
