#pragma once

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

// Stands in front of std::cerr while it exists and counts the lines that contain a pattern, from
// any thread. Other lines pass on unchanged; matching lines pass on too, unless they are to be
// kept back, in which case lines are passed on whole once complete.
class CerrLineCounter : private std::streambuf
{
public:
    CerrLineCounter (std::string patternToCount, bool keepMatchesBack)
        : pattern (std::move (patternToCount)),
          keepBack (keepMatchesBack),
          original (std::cerr.rdbuf (this))
    {
    }

    ~CerrLineCounter() override
    {
        std::cerr.rdbuf (original);

        if (keepBack)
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

        if (! keepBack)
            original->sputc (character);

        if (character != '\n')
            return;

        const auto matches = line.find (pattern) != std::string::npos;

        if (matches)
            ++count;
        else if (keepBack)
            original->sputn (line.data(), static_cast<std::streamsize> (line.size()));

        line.clear();
    }

    const std::string pattern;
    const bool keepBack;
    std::streambuf* original;
    mutable std::mutex mutex;
    std::string line;
    int count = 0;
};
