#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "number_text/number_text.h"
#include "test_util.h"

using namespace numtext;
using numtext::test::bitsEqual;
using numtext::test::hexOf;
using numtext::test::L;
using numtext::test::nearestExtended;
using numtext::test::widen;
using numtext::test::X;

namespace {

const TFormatSettings kDot{u'.'};
const TFormatSettings kComma{u','};

struct Accepted {
    const char *text;
    long double value;  // exact: see test_util.h
};

// Expected values are the rule's own results, worked out with exact rational
// arithmetic outside this code base; where they differ from the nearest
// extended value, the row says so.
const Accepted kAccepted[] = {
    {"0", 0.0L},
    {"-0", -0.0L},
    {"+0", 0.0L},
    {"-0.000E5", -0.0L},
    {".5", 0x8.000000000000000p-4L},
    {"5.", 0xA.000000000000000p-1L},
    {".", 0.0L},
    {"-.", -0.0L},
    {"12.5", 0xC.800000000000000p+0L},
    {"1234", 1234.0L},
    {"-1.25", -1.25L},
    {"+12345.678", 0xC.0E6B645A1CAC083p+10L},
    {"1234567890123456789", 0x8.91087A3EF4C08A8p+57L},
    {"9999999999999999999", 0x8.AC7230489E7FFFFp+60L},
    {"0.000000000000000001", 0x9.392EE8E921D5D07p-63L},
    {"0.1", 0xC.CCCCCCCCCCCCCCDp-7L},
    {"  -12.5e1 ", -125.0L},
    {"   98   ", 98.0L},
    {"1E", 1.0L},
    {"1e ", 1.0L},
    {"1E+", 1.0L},
    {"1E-", 1.0L},
    {"1.5E+2", 150.0L},
    {"25E-1", 2.5L},
    {"1E0000000002", 100.0L},  // leading zeros keep the exponent below 500
    {"1E499", 0xC.7C265EA160544ACp+1654L},
    {"1E999", 0xC.2D7C194B0FE2337p+3315L},
    {"1E-999", 0xA.82D35EAD2C59981p-3322L},
    {"1E28", 0x8.13F3978F8940984p+90L},   // first inexact factor
    {"1E-28", 0xF.D87B5F28300CA0Ep-97L},
    {"0.1E-27", 0xF.D87B5F28300CA0Ep-97L},
    {"1E100", 0x9.24D692CA61BE758p+329L},    // 10^4 x 10^96
    {"1E-100", 0xD.FF9772470297EBDp-336L},
    {"1E4096", 0xC.46052028A20979Bp+13603L},
    {"1e-4096", 0xA.6DD04C8D2CE9FDEp-13610L},
    {"123.456e-300", 0xA.55AEEEDB832D997p-993L},
    {"0.000000000000000000000000000001E600", 0xB.4E54ACC7C7BE338p+1890L},
    // Accumulation beyond 64 bits: each x10 and + d step rounds.
    {"18446744073709551615", 0xF.FFFFFFFFFFFFFFFp+60L},
    {"18446744073709551617", 0x8.000000000000000p+61L},
    {"99999999999999999999", 0xA.D78EBC5AC620000p+63L},
    {"123456789012345678901234567890", 0xC.77487FB61B9F076p+93L},
    {"9.999999999999999999999999", 10.0L},
    // Near the ends of the range.
    {"1E4932", 0xD.72CB2A95C7EF6CDp+16380L},
    {"1.1E4932", 0xE.CB12AED7F5875E1p+16380L},
    {"1.18973149535723176502E4932", 0xF.FFFFFFFFFFFFFFCp+16380L},  // nearest is the largest value
    {"1.18973149535723176509E4932", 0xF.FFFFFFFFFFFFFFFp+16380L},
    {"3.3621031431120935063E-4932", 0x8.000000000000001p-16385L},
    {"1E-4950", 0xC.000000000000000p-16447L},
    {"4E-4951", 0x8.000000000000000p-16448L},  // the smallest subnormal
    {"1E-4951", 0.0L},                          // underflow is silent
};

class StrToFloatAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToFloatAccepts, GivesTheRuleValue)
{
    const Accepted &row = GetParam();
    const Extended v = StrToFloat(widen(row.text), kDot);
    EXPECT_TRUE(bitsEqual(v, X(row.value))) << row.text << ": got " << hexOf(v) << ", want " << hexOf(X(row.value));
}

INSTANTIATE_TEST_SUITE_P(Table, StrToFloatAccepts, ::testing::ValuesIn(kAccepted), test::RowName);

const char16_t *const kRefused[] = {
    u"", u" ", u"+", u"-", u"  -  ", u"E5", u"e", u"+E1", u"\t1", u"1\t", u"\u00a01", u"1,5", u"1,000", u"1 000",
    u"1.2.3", u"--1", u"+-1", u"1E5000", u"1E-5000", u"1E500x",
    u"1E4999", u"1.2E4932", u"-1.2E4932",  // beyond the extended range
    u"1EE", u"1E+-1", u"1E1.5", u"1 E1", u"1E 1", u"0x10", u"$10", u"INF", u"-INF", u"NAN", u"Infinity", u"1f",
    u"1d", u"1L", u"12a", u"\uff11",  // fullwidth digit one
    // Next to the digits, and code units whose low byte is a digit.
    u"12/4", u"12:4", u"1234\u8031", u"12.5\u0131", u"-1.2-",
};

TEST(StrToFloat, RefusesWithTheConversionError)
{
    for (const char16_t *text : kRefused) {
        const std::u16string t = text;
        Extended v(42);
        EXPECT_FALSE(TryStrToFloat(t, v, kDot)) << ToUtf8(t);
        EXPECT_EQ(v, Extended(42)) << "TryStrToFloat wrote into the result for " << ToUtf8(t);
        try {
            StrToFloat(t, kDot);
            ADD_FAILURE() << "accepted " << ToUtf8(t);
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), u"'" + t + u"' is not a valid floating point value") << ToUtf8(t);
        }
    }
}

TEST(StrToFloat, MessageQuotesTheWholeTextInUtf8)
{
    try {
        StrToFloat(u"  \u4e00 \xd800x ", kDot);
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "'  \xe4\xb8\x80 \xef\xbf\xbdx ' is not a valid floating point value");
    }
}

TEST(StrToFloat, CommaSeparatorTakesThePlaceOfThePoint)
{
    EXPECT_EQ(StrToFloat(u"12,5", kComma), Extended(12.5));
    EXPECT_EQ(StrToFloat(u",5", kComma), Extended(0.5));
    EXPECT_EQ(StrToFloat(u"-3,25E2", kComma), Extended(-325));
    Extended v;
    EXPECT_FALSE(TryStrToFloat(u"12.5", v, kComma));
    EXPECT_FALSE(TryStrToFloat(u"1.000,5", v, kComma));
}

// "1E<k>" multiplies 1 by a single table factor, so it shows the factor
// itself: every one must be the extended value nearest to its power.
TEST(StrToFloat, ScalingFactorsAreTheNearestPowersOfTen)
{
    std::vector<int> powers;
    for (int k = 0; k < 32; ++k)
        powers.push_back(k);
    for (int k = 1; k < 16; ++k)
        powers.push_back(32 * k);
    for (int k = 1; k < 10; ++k)
        powers.push_back(512 * k);
    for (const int k : powers) {
        const std::string text = "1E" + std::to_string(k);
        const Extended want = nearestExtended(text.c_str());
        const Extended got = StrToFloat(widen(text), kDot);
        EXPECT_TRUE(bitsEqual(got, want)) << text << ": got " << hexOf(got) << ", want " << hexOf(want);
    }
}

// Inputs of any length are read in one pass; these would take minutes if a
// step were quadratic.
TEST(StrToFloat, HugeTexts)
{
    const std::size_t n = 200000;
    EXPECT_EQ(StrToFloat(widen(std::string(n, '0') + "1"), kDot), Extended(1));
    EXPECT_EQ(StrToFloat(widen("0." + std::string(n, '0') + "1"), kDot), Extended(0));
    EXPECT_EQ(StrToFloat(widen("0." + std::string(n, '0') + "1E999"), kDot), Extended(0));
    EXPECT_EQ(StrToFloat(widen(std::string(n, ' ') + "7" + std::string(n, ' ')), kDot), Extended(7));
    // Every digit accumulates, trailing fraction zeros too: past about 4932
    // digits the sum leaves the extended range and the text is refused.
    Extended v;
    EXPECT_FALSE(TryStrToFloat(widen("1." + std::string(n, '0')), v, kDot));
    EXPECT_FALSE(TryStrToFloat(widen(std::string(n, '1')), v, kDot));
    EXPECT_FALSE(TryStrToFloat(widen("0." + std::string(n, '1')), v, kDot));
    EXPECT_FALSE(TryStrToFloat(widen("0." + std::string(5000, '9') + "E-1"), v, kDot));
}

// Builds a random text of at most 19 digits whose power of ten lies within
// -27 ... 27, in both our syntax and the C library's.
struct RandomText {
    std::u16string ours;
    std::string c;
};

RandomText makeText(std::mt19937_64 &rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string digits;
    const int n = pick(1, 19);
    for (int i = 0; i < n; ++i)
        digits += static_cast<char>('0' + pick(0, 9));
    const int fraction = pick(0, n);
    const int p = pick(-27, 27);
    const int exponent = p + fraction;
    std::string body = digits.substr(0, n - fraction);
    if (fraction)
        body += "." + digits.substr(n - fraction);
    const bool withExponent = exponent != 0 || pick(0, 3) == 0;
    if (withExponent) {
        body += pick(0, 1) ? 'E' : 'e';
        if (exponent < 0)
            body += '-';
        else if (pick(0, 3) == 0)
            body += '+';
        body += std::to_string(std::abs(exponent));
    }
    const int sign = pick(0, 3);
    const std::string signText = sign == 0 ? "-" : sign == 1 ? "+" : "";
    RandomText t;
    t.c = signText + body;
    t.ours = widen((std::string(pick(0, 2) == 0 ? 2 : 0, ' ') + t.c + std::string(pick(0, 2) == 0 ? 1 : 0, ' ')));
    return t;
}

// Where the rules promise the nearest extended value, the result is the one
// glibc's correctly rounded strtold gives, bit for bit, signed zeros
// included.
TEST(StrToFloat, MatchesStrtoldWhereTheNearestValueIsPromised)
{
#ifdef CPC_LONG_SWEEPS
    const long count = 100'000'000;
#else
    const long count = 1'000'000;
#endif
    std::mt19937_64 rng(20240521);
    long mismatches = 0;
    for (long i = 0; i < count; ++i) {
        const RandomText t = makeText(rng);
        const Extended want = nearestExtended(t.c.c_str());
        Extended got;
        ASSERT_TRUE(TryStrToFloat(t.ours, got, kDot)) << t.c;
        if (!bitsEqual(got, want) && ++mismatches <= 10)
            ADD_FAILURE() << t.c << ": got " << hexOf(got) << ", want " << hexOf(want);
    }
    EXPECT_EQ(mismatches, 0);
}

// Beyond the promise the result still lies within a few units in the last
// place of the nearest value: this catches a wrong factor or a slip in the
// exponent arithmetic anywhere in the range.
TEST(StrToFloat, StaysCloseToStrtoldAcrossTheRange)
{
    std::mt19937_64 rng(77);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 200'000; ++i) {
        std::string text(1, static_cast<char>('1' + pick(0, 8)));
        const int n = pick(0, 40);
        for (int j = 0; j < n; ++j)
            text += static_cast<char>('0' + pick(0, 9));
        text += "E" + std::to_string(pick(-4900, 4900) - n);
        // The C library's value, correctly rounded to whatever its long
        // double is: only a measure of distance here.
        const long double want = std::strtold(text.c_str(), nullptr);
        if (!(std::fabs(want) >= 0x1p-16382L && std::fabs(want) <= 0x1p16382L))
            continue;
        Extended got;
        ASSERT_TRUE(TryStrToFloat(widen(text), got, kDot)) << text;
        EXPECT_LE(std::fabs(L(got) - want), 8 * std::fabs(want) * 0x1p-63L) << text << ": got " << hexOf(got);
    }
}

}  // namespace
