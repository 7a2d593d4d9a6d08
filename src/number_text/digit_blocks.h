#pragma once
// Decimal digits read four UTF-16 code units at a time: one step finds how
// many of the four are digits and folds those into the value, with no
// branch per character. The readers take the common shape of a number this
// way, inline at the caller, and fall back to their general loops (out of
// line) for everything else.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "extended.h"
#include "pow10_tables.h"

namespace numtext::detail {

constexpr std::uint64_t kLanes = 0x0001000100010001;  // one in each 16-bit lane

// Four code units from position i < size on; lanes past the end read as
// zero. In a text of four units or more the window is slid back to stay
// inside instead of reading past the end; a shorter one is taken unit by
// unit.
inline std::uint64_t window(std::u16string_view s, std::size_t i)
{
    const std::size_t n = s.size();
    if (n < 4) {
        std::uint64_t v = s[i];
        if (i + 1 < n)
            v |= std::uint64_t{s[i + 1]} << 16;
        if (i + 2 < n)
            v |= std::uint64_t{s[i + 2]} << 32;
        return v;
    }
    const std::size_t start = std::min(i, n - 4);
    std::uint64_t v;
    std::memcpy(&v, s.data() + start, sizeof v);
    return v >> (16 * (i - start));
}

// How many of the four code units lead with digits, and their value.
inline int leadingDigits(std::uint64_t units, std::uint64_t &value)
{
    const std::uint64_t x = units ^ (0x30 * kLanes);  // a digit is now 0 ... 9
    const std::uint64_t notDigit = (((x & (0x7FFF * kLanes)) + (0x7FF6 * kLanes)) | x) & (0x8000 * kLanes);
    const int count = std::countr_zero(notDigit) / 16;
    // The digits moved to the top lanes, with zeros before them, make one
    // four-digit number; the first lane is the most significant.
    const std::uint64_t y = count ? x << (64 - 16 * count) : 0;
    const std::uint64_t pairs = (y * 10 + (y >> 16)) & 0x0000FFFF0000FFFF;
    value = (pairs * (1 + (std::uint64_t{100} << 32))) >> 32;
    return count;
}

// Reads digits from position i on; they are added to acc and counted in
// digits, and i is left on the first unit that is not one. acc wraps past
// 19 digits: callers take no more.
inline void readDigits(std::u16string_view s, std::size_t &i, std::uint64_t &acc, int &digits)
{
    static constexpr std::uint64_t kScale[5] = {1, 10, 100, 1000, 10000};
    while (i < s.size()) {
        std::uint64_t value;
        const int count = leadingDigits(window(s, i), value);
        acc = acc * kScale[count] + value;
        digits += count;
        i += static_cast<std::size_t>(count);
        if (count < 4)
            break;
    }
}

// The start both readers share: an optional sign, then digits (false for
// an empty text, with nothing read).
struct SignedDigits {
    bool negative = false;
    std::size_t next = 0;  // the first unit after the digits
    std::uint64_t value = 0;
    int digits = 0;
};

inline bool readSignedDigits(std::u16string_view s, SignedDigits &r)
{
    if (s.empty())
        return false;
    r.negative = s[0] == u'-';
    r.next = r.negative || s[0] == u'+';
    readDigits(s, r.next, r.value, r.digits);
    return true;
}

// The common shape of a number, [sign] digits [separator digits], with at
// most 19 digits, read a block at a time. On true, out is exactly what the
// general reader gives: the digits fit one integer, scaled by a single
// division. False sends the text to the general reader.
inline bool parseFloatCommonShape(std::u16string_view s, char16_t separator, Extended &out)
{
    SignedDigits r;
    if (!readSignedDigits(s, r))
        return false;
    const int integerDigits = r.digits;
    if (r.next < s.size() && s[r.next] == separator) {
        ++r.next;
        readDigits(s, r.next, r.value, r.digits);
    }
    if (r.next != s.size() || r.digits == 0 || r.digits > 19)
        return false;
    Extended value = static_cast<Extended>(r.value);
    if (const int fractionDigits = r.digits - integerDigits)
        value = value / kPow10[fractionDigits];
    out = r.negative ? -value : value;
    return true;
}

// [sign] decimal digits, at most 19, read a block at a time; the result is
// the general loop's. False sends the text to the general loop, which also
// gives the refusals.
inline bool parseIntCommonShape(std::u16string_view s, std::int32_t &out)
{
    SignedDigits r;
    if (!readSignedDigits(s, r) || r.next != s.size() || r.digits == 0 || r.digits > 19 ||
        r.value > (r.negative ? 0x80000000u : 0x7FFFFFFFu))
        return false;
    const auto magnitude = static_cast<std::uint32_t>(r.value);
    out = static_cast<std::int32_t>(r.negative ? 0u - magnitude : magnitude);
    return true;
}

}  // namespace numtext::detail
