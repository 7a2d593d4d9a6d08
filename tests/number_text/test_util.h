#pragma once
// Small helpers shared by the number text tests.
//
// Expected values are written as long double hex literals, which hold every
// extended value exactly wherever long double has a 64-bit significand or
// more (the x87 format on x86, binary128 on aarch64), so the same tables run
// on every processor: X() turns such a literal into our Extended.

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "number_text/extended_detail.h"
#include "number_text/number_text.h"

static_assert(LDBL_MANT_DIG >= 64, "the test tables need a long double that holds every extended value");

namespace numtext {

// How GoogleTest shows an Extended: its value and its bits.
void PrintTo(Extended v, std::ostream *os);

}  // namespace numtext

namespace numtext::test {

// The x87 unit itself, where there is one: the reference of the
// differential tests.
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
#define CPC_HAVE_X87 1
#endif

// ASCII only: the tests that need other characters spell them as u"" texts.
inline std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }
inline std::string narrow(std::u16string_view s) { return ToUtf8(s); }

// A long double as an Extended: exact for every value the format holds,
// otherwise rounded to nearest, ties to even.
inline Extended X(long double v)
{
    if (std::isnan(v))
        return detail::kDefaultNaN;
    if (std::isinf(v))
        return Extended::Infinity(std::signbit(v));
    if (v == 0)
        return std::signbit(v) ? -Extended() : Extended();
    int e = 0;
    const long double f = std::frexp(std::fabs(v), &e);        // [0.5, 1)
    const long double top = std::floor(std::ldexp(f, 64));     // the first 64 bits
    const long double rest = std::ldexp(f, 64) - top;          // the bits after them, exactly
    const auto hi = static_cast<std::uint64_t>(top);
    const auto lo = static_cast<std::uint64_t>(std::ldexp(rest, 64));
    return detail::RoundToExtended(std::signbit(v), e - 128, {hi, lo}, false);
}

// The extended value nearest to a decimal text, ties to even, as the C
// library reads it. Where long double is the x87 format that is strtold
// itself. Where it is wider (binary128), strtold's nearest value could land
// on a tie of the 64-bit format and round a second time the wrong way, so
// the text is read rounded to odd instead: the two neighbours around it, and
// of them the one whose last bit is 1. A value rounded to odd at 66 bits or
// more rounds to nearest at 64 bits as the exact value would.
// Ex: nearestExtended("0.1") is 0xC.CCCCCCCCCCCCCCDp-7 on every processor.
inline Extended nearestExtended(const char *text)
{
#if LDBL_MANT_DIG == 64
    return X(std::strtold(text, nullptr));
#else
    static_assert(LDBL_MANT_DIG >= 66);
    const int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    const long double down = std::strtold(text, nullptr);
    std::fesetround(FE_UPWARD);
    const long double up = std::strtold(text, nullptr);
    std::fesetround(mode);
    if (down == up || !std::isfinite(down) || !std::isfinite(up))
        return X(std::strtold(text, nullptr));
    // Neighbours: exactly one has an odd significand (for the normal values
    // the tests read; a subnormal would need its own scale).
    int e = 0;
    const long double m = std::ldexp(std::frexp(std::fabs(down), &e), LDBL_MANT_DIG);
    return X(std::fmod(m, 2.0L) != 0 ? down : up);
#endif
}

// An Extended as a long double, exactly (finite values; infinities and NaN
// as such).
inline long double L(Extended v)
{
    if (v.IsNaN())
        return NAN;
    if (v.IsInfinite())
        return v.SignBit() ? -HUGE_VALL : HUGE_VALL;
    const int biased = v.BiasedExponent() == 0 ? 1 : v.BiasedExponent();
    const long double m = std::ldexp(static_cast<long double>(v.Significand()), biased - 16383 - 63);
    return v.SignBit() ? -m : m;
}

// Compares the 80 bits themselves, so -0 differs from 0.
inline bool bitsEqual(Extended a, Extended b) { return a.SameBits(b); }

// The bits as a hex float with the integer bit before the point, the way
// the x87 format reads: 0xC.CCCCCCCCCCCCCCDp-7.
inline std::string hexOf(Extended v)
{
    char buf[64];
    const std::uint64_t m = v.Significand();
    std::snprintf(buf, sizeof buf, "%s0x%X.%015llXp%+d", v.SignBit() ? "-" : "", static_cast<unsigned>(m >> 60),
                  static_cast<unsigned long long>(m & 0x0FFFFFFFFFFFFFFF),
                  (v.BiasedExponent() == 0 ? 1 : v.BiasedExponent()) - 16383 - 3);
    return buf;
}

// The encoding as it is, sign and exponent then significand: 3FFF:8000000000000000
// is 1. For the encodings hexOf would read as something else.
inline std::string bitsOf(Extended v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04X:%016llX", v.SignExponent(),
                  static_cast<unsigned long long>(v.Significand()));
    return buf;
}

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

inline void numtext::PrintTo(Extended v, std::ostream *os)
{
    *os << test::hexOf(v) << " (" << std::string(ToUtf8(FloatToStr(v, TFormatSettings{}))) << ")";
}
