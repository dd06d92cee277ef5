#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// JUCE's text form of a memory block (MemoryBlock::toBase64Encoding), which is not standard
// base64: the byte count in decimal, a dot, then one character per 6 bits from this table, the
// bits taken from the lowest of the first byte upwards.
namespace MemoryBlockText
{
inline const std::string characters = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

inline std::string encode (const std::vector<std::uint8_t>& bytes)
{
    const auto numBits = bytes.size() * 8;
    auto text = std::to_string (bytes.size()) + ".";

    for (size_t firstBit = 0; firstBit < numBits; firstBit += 6)
    {
        size_t index = 0;

        for (size_t bit = 0; bit < 6 && firstBit + bit < numBits; ++bit)
            index |= static_cast<size_t> ((bytes[(firstBit + bit) / 8] >> ((firstBit + bit) % 8)) & 1) << bit;

        text += characters[index];
    }

    return text;
}

inline std::optional<std::vector<std::uint8_t>> decode (const std::string& text)
{
    const auto dot = text.find ('.');

    if (dot == std::string::npos || dot == 0)
        return std::nullopt;

    std::vector<std::uint8_t> bytes (std::stoul (text.substr (0, dot)));
    size_t bitPosition = 0;

    for (auto i = dot + 1; i < text.size(); ++i)
    {
        const auto index = characters.find (text[i]);

        if (index == std::string::npos)
            return std::nullopt;

        for (size_t bit = 0; bit < 6; ++bit, ++bitPosition)
            if (bitPosition / 8 < bytes.size() && ((index >> bit) & 1) != 0)
                bytes[bitPosition / 8] = static_cast<std::uint8_t> (bytes[bitPosition / 8] | (1u << (bitPosition % 8)));
    }

    return bytes;
}
} // namespace MemoryBlockText
