#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "number_text/number_text.h"
#include "reference_text.h"
#include "test_util.h"

using namespace numtext;
using numtext::test::hexOf;
using numtext::test::L;
using numtext::test::X;
using numtext::test::narrow;
using numtext::test::referenceText;

namespace {

const TFormatSettings kDot{u'.'};
const TFormatSettings kComma{u','};

struct FormatRow {
    long double value;  // held exactly: see test_util.h
    const char *text;
};

const FormatRow kExamples[] = {
    {12.5L, "12.5"},
    {-2.5L, "-2.5"},
    {999999999999999.0L, "999999999999999"},
    {1e15L, "1E15"},
    {123456789012345678.0L, "1.23456789012346E17"},
    {0.0001L, "0.0001"},
    {0.00001L, "1E-5"},
    {1.0L / 3, "0.333333333333333"},
    {2.0L / 3, "0.666666666666667"},
    {0.0L, "0"},
    {-0.0L, "0"},
    {1.0L, "1"},
    {100.0L, "100"},
    {0.1L, "0.1"},
    {12884901.882L, "12884901.882"},
    {-61.725L, "-61.725"},
    {1e14L, "100000000000000"},
    {123456789012345.6L, "123456789012346"},
    {-0.001234L, "-0.001234"},
    {1.5e-100L, "1.5E-100"},
    {-1e100L, "-1E100"},
    // Rounding carries into the next power of ten, and may change notation.
    {99999999999999.99L, "100000000000000"},
    {999999999999999.9L, "1E15"},
    {0.00009999999999999999L, "0.0001"},
    {9.9999999999999999e-6L, "1E-5"},
    // The 18-digit step makes ...4549|96 into ...455, which the 16th digit
    // then rounds up: one direct rounding to 15 digits would give ...45.
    {1.234567890123454996L, "1.23456789012346"},
    {1.234567890123454994L, "1.23456789012345"},
    {1.234567890123455L, "1.23456789012346"},  // the 16th digit alone decides
    // An exact tie at 18 digits: ...499|5 becomes ...500 and then rounds up.
    {1234567890123454995.0L, "1.23456789012346E18"},
    {0x1p-16382L, "3.36210314311209E-4932"},  // the smallest normal
    {0x1p-16445L, "3.64519953188247E-4951"},  // the smallest subnormal
    {0xF.FFFFFFFFFFFFFFFp+16380L, "1.18973149535723E4932"},  // the largest
    {-0xF.FFFFFFFFFFFFFFFp+16380L, "-1.18973149535723E4932"},
    {HUGE_VALL, "INF"},
    {-HUGE_VALL, "-INF"},
    {NAN, "NAN"},
};

class FloatToStrFormats : public ::testing::TestWithParam<FormatRow> {};

TEST_P(FloatToStrFormats, GivesTheText)
{
    const FormatRow &row = GetParam();
    EXPECT_EQ(narrow(FloatToStr(X(row.value), kDot)), row.text) << hexOf(X(row.value));
}

INSTANTIATE_TEST_SUITE_P(Table, FloatToStrFormats, ::testing::ValuesIn(kExamples), test::RowName);

TEST(FloatToStr, WritesTheSeparatorOfTheSettings)
{
    EXPECT_EQ(FloatToStr(X(12.5L), kComma), u"12,5");
    EXPECT_EQ(FloatToStr(X(-0.00125L), kComma), u"-0,00125");
    EXPECT_EQ(FloatToStr(X(1.5e20L), kComma), u"1,5E20");
    EXPECT_EQ(FloatToStr(X(1e20L), kComma), u"1E20");
}

Extended fromBits(std::uint64_t significand, std::uint16_t signExponent)
{
    return Extended::FromBits(signExponent, significand);
}

// The neighbours of a positive finite value, one unit in the last place away.
Extended nextUp(Extended v)
{
    std::uint64_t m = v.Significand() + 1;
    int e = v.BiasedExponent();
    if (m == 0) {
        m = Extended::kIntegerBit;
        ++e;
    } else if (e == 0 && (m & Extended::kIntegerBit)) {
        e = 1;
    }
    return Extended::FromBits(static_cast<std::uint16_t>(e), m);
}

Extended nextDown(Extended v)
{
    std::uint64_t m = v.Significand() - 1;
    int e = v.BiasedExponent();
    if (e > 1 && !(m & Extended::kIntegerBit)) {
        m = ~std::uint64_t{0};
        --e;
    } else if (e == 1 && !(m & Extended::kIntegerBit)) {
        e = 0;
    }
    return Extended::FromBits(static_cast<std::uint16_t>(e), m);
}

// Encodings the arithmetic never produces still get a defined text.
TEST(FloatToStr, NonCanonicalEncodings)
{
    EXPECT_EQ(FloatToStr(fromBits(0x4000000000000000, 0x3FFF), kDot), u"NAN");  // unnormal
    EXPECT_EQ(FloatToStr(fromBits(0, 0x7FFF), kDot), u"NAN");                    // pseudo-infinity
    EXPECT_EQ(FloatToStr(fromBits(0x8000000000000000, 0x0000), kDot), u"3.36210314311209E-4932");  // pseudo-denormal
    EXPECT_EQ(FloatToStr(fromBits(0, 0x8000), kDot), u"0");
}

#ifdef CPC_LONG_SWEEPS
constexpr int kSweepScale = 20;
#else
constexpr int kSweepScale = 1;
#endif

void expectMatchesReference(Extended v, long &mismatches, char16_t separator = u'.')
{
    const std::string want = referenceText(L(v), static_cast<char>(separator));
    const std::string got = narrow(FloatToStr(v, TFormatSettings{separator}));
    if (got != want && ++mismatches <= 10)
        ADD_FAILURE() << hexOf(v) << ": got " << got << ", want " << want;
}

TEST(FloatToStr, MatchesTheReferenceAcrossTheWholeRange)
{
    std::mt19937_64 rng(1234);
    long mismatches = 0;
    for (int i = 0; i < 300'000 * kSweepScale; ++i) {
        const std::uint64_t r = rng();
        const auto signExponent = static_cast<std::uint16_t>((rng() % 0x7FFF) | (r & 0x8000));  // any finite exponent
        const bool subnormal = (signExponent & 0x7FFF) == 0;
        const std::uint64_t significand = subnormal ? r >> 1 : r | 0x8000000000000000;
        // Also values with few significand bits, which hit exact ties more often.
        const std::uint64_t mask = (i & 3) == 0 ? ~std::uint64_t{0} << (rng() % 64) : ~std::uint64_t{0};
        expectMatchesReference(fromBits((significand & mask) | (subnormal ? 0 : 0x8000000000000000), signExponent),
                               mismatches, (i & 7) == 7 ? u',' : u'.');
    }
    EXPECT_EQ(mismatches, 0);
}

// Values at and next to the places where either rounding changes its mind.
TEST(FloatToStr, MatchesTheReferenceAroundRoundingBoundaries)
{
    static const char *const kTails[] = {"5", "4995", "49949", "4999999", "50000001", "9995", "99949", "0005", "9"};
    std::mt19937_64 rng(99);
    long mismatches = 0;
    for (int i = 0; i < 20'000 * kSweepScale; ++i) {
        std::string text = std::to_string(1 + rng() % 9) + ".";
        for (int j = 0; j < 14; ++j)
            text += static_cast<char>('0' + rng() % 10);
        text += kTails[rng() % std::size(kTails)];
        const int x = (i & 1) ? static_cast<int>(rng() % 40) - 20 : static_cast<int>(rng() % 9870) - 4940;
        text += "e" + std::to_string(x);
        Extended v = X(std::strtold(text.c_str(), nullptr));
        if (!v.IsFinite() || v.IsZero())
            continue;
        v = nextDown(nextDown(v));
        for (int step = 0; step < 5; ++step, v = nextUp(v))
            expectMatchesReference((i & 2) ? -v : v, mismatches);
    }
    // Exact ties at 18 digits: 19-digit integers ending in 5, and 17-digit
    // integers plus one half.
    for (int i = 0; i < 20'000 * kSweepScale; ++i) {
        const std::uint64_t n = 1'000'000'000'000'000'000ull + rng() % 8'000'000'000'000'000'000ull;
        expectMatchesReference(Extended(n - n % 10 + 5), mismatches);
        const std::uint64_t h = 10'000'000'000'000'000ull + rng() % 90'000'000'000'000'000ull;
        expectMatchesReference(X(static_cast<long double>(h) + 0.5L), mismatches);
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
