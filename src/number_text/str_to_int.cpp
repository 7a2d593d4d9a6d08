#include <cstdint>

#include "number_text/number_text.h"
#include "number_text/scan.h"

namespace numtext {

namespace {

inline int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool parseInt(std::u16string_view s, std::int32_t &out)
{
    const std::size_t n = s.size();
    std::size_t i = 0;
    detail::skipSpaces(s, i);
    const bool negative = detail::readSign(s, i);
    if (i == n)
        return false;

    bool hex = false;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
        hex = true;
        i += 1;
    } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return false;

    // Unsigned arithmetic throughout: "-$80000000" negates the most negative
    // value, which wraps to itself instead of overflowing.
    std::uint32_t magnitude = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int h = hexValue(s[i]);
            if (h < 0 || magnitude > 0x0FFFFFFFu)
                return false;
            magnitude = magnitude << 4 | static_cast<std::uint32_t>(h);
        }
    } else {
        // Wide enough that one more digit cannot wrap once the running value
        // is within the limit; a compare per digit instead of a division.
        const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        std::uint64_t wide = 0;
        for (; i < n; ++i) {
            const unsigned d = s[i] - u'0';
            if (d > 9)
                return false;
            wide = wide * 10 + d;
            if (wide > limit)
                return false;
        }
        magnitude = static_cast<std::uint32_t>(wide);
    }
    out = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

}  // namespace

bool TryStrToInt(std::u16string_view text, std::int32_t &value)
{
    return parseInt(text, value);
}

std::int32_t StrToInt(std::u16string_view text)
{
    std::int32_t value;
    if (!parseInt(text, value))
        throw EConvertError(text, u" is not a valid integer value");
    return value;
}

}  // namespace numtext
