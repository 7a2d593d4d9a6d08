/*
 * Encodes and decodes lists of UTF-16 texts, each as a 32-bit length in two code units, low half
 * first, then its units; the length kNoText marks a missing text with no units following, which
 * ReadTexts reads back as an empty Text.
 */
#include "text_list.h"

namespace web {

std::vector<Text> ReadTexts(std::u16string_view units)
{
    std::vector<Text> texts;
    std::size_t at = 0;
    while (units.size() - at >= 2) {
        const std::uint32_t length = std::uint32_t(units[at]) | (std::uint32_t(units[at + 1]) << 16);
        at += 2;
        if (length == kNoText) {
            texts.emplace_back();
            continue;
        }
        // A length running past the end ends reading, keeping the texts already read.
        if (length > units.size() - at)
            break;
        texts.emplace_back(std::u16string(units.substr(at, length)));
        at += length;
    }
    return texts;
}

void TextWriter::AddLength(std::uint32_t length)
{
    // For example, length 70000 is written as units 4464 then 1.
    units_ += char16_t(length & 0xFFFFu);
    units_ += char16_t(length >> 16);
}

void TextWriter::Add(std::u16string_view text)
{
    AddLength(std::uint32_t(text.size()));
    units_ += text;
}

void TextWriter::AddMissing() { AddLength(kNoText); }

void TextWriter::AddMaybe(const Text &text)
{
    if (text)
        Add(*text);
    else
        AddMissing();
}

}  // namespace web
