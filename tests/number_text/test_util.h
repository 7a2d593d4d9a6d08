#pragma once
// Small helpers shared by the number text tests.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "number_text/number_text.h"

namespace numtext::test {

// ASCII only: the tests that need other characters spell them as u"" texts.
inline std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }
inline std::string narrow(std::u16string_view s) { return ToUtf8(s); }

// Compares the 80 bits themselves, so -0 differs from 0.
inline bool bitsEqual(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

inline std::string hexOf(Extended v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

// Sets the process-wide decimal separator for one test.
class SeparatorGuard {
public:
    explicit SeparatorGuard(char16_t separator) : saved_(FormatSettings) { FormatSettings.DecimalSeparator = separator; }
    ~SeparatorGuard() { FormatSettings = saved_; }
    SeparatorGuard(const SeparatorGuard &) = delete;
    SeparatorGuard &operator=(const SeparatorGuard &) = delete;

private:
    TFormatSettings saved_;
};

// Table rows are named by their place in the table ("row7"), so a failure
// names the same row on every run.
struct RowNamer {
    template <class Info>
    std::string operator()(const Info &info) const
    {
        return "row" + std::to_string(info.index);
    }
};
inline constexpr RowNamer RowName{};

}  // namespace numtext::test
