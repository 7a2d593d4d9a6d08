#pragma once
// The one shape in which texts cross between the page's script and the
// module: a run of UTF-16 code units holding texts one after another, each
// led by its length in two units (low half, then high half). A missing text
// (a value cell the calculation leaves as it is, or no error) has the length
// kNoText. UTF-16 all the way keeps every code unit the player typed, lone
// surrogates included, so the rules see exactly what the desktop's would.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

inline constexpr std::uint32_t kNoText = 0xFFFFFFFFu;

using Text = std::optional<std::u16string>;

// Reads texts until the run ends; a length past the end stops the reading,
// as that many units cannot follow.
std::vector<Text> ReadTexts(std::u16string_view units);

class TextWriter {
public:
    void Add(std::u16string_view text);
    void AddMissing();
    void AddMaybe(const Text &text);
    const std::u16string &Units() const { return units_; }

private:
    void AddLength(std::uint32_t length);
    std::u16string units_;
};

}  // namespace web
