#pragma once
// The pieces of number text that the readers share: spaces, signs, digits.

#include <cstddef>
#include <string_view>

namespace numtext::detail {

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Skips spaces from i on: U+0020 only, a tab is no space here.
inline void skipSpaces(std::u16string_view s, std::size_t &i)
{
    while (i < s.size() && s[i] == u' ')
        ++i;
}

// An optional "+" or "-" at i, skipped; true for "-".
inline bool readSign(std::u16string_view s, std::size_t &i)
{
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        return s[i++] == u'-';
    return false;
}

}  // namespace numtext::detail
