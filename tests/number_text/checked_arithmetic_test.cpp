#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "number_text/extended_detail.h"
#include "test_util.h"

using namespace numtext;
using numtext::test::X;

namespace {

enum class Fault { None, Overflow, ZeroDivide, InvalidOp };

Fault faultOf(const std::function<void()> &op)
{
    try {
        op();
    } catch (const EOverflow &) {
        return Fault::Overflow;
    } catch (const EZeroDivide &) {
        return Fault::ZeroDivide;
    } catch (const EInvalidOp &) {
        return Fault::InvalidOp;
    }
    return Fault::None;
}

const Extended kMax = Extended::Max();
const Extended kOne(1);
const Extended kZero;
const Extended kInf = Extended::Infinity();

TEST(CheckedArithmetic, RaisesWhereTheUnitWouldTrap)
{
    EXPECT_EQ(faultOf([&] { Add(kMax, kMax); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Sub(-kMax, kMax); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Mul(kMax, Extended(2)); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Mul(X(-0x1p10000L), X(0x1p10000L)); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Div(kMax, X(0.5L)); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Div(kOne, kZero); }), Fault::ZeroDivide);
    EXPECT_EQ(faultOf([&] { Div(-kOne, -kZero); }), Fault::ZeroDivide);
    EXPECT_EQ(faultOf([&] { Div(kZero, kZero); }), Fault::InvalidOp);
    EXPECT_EQ(faultOf([&] { Div(-kZero, kZero); }), Fault::InvalidOp);
    EXPECT_EQ(faultOf([&] { Add(kInf, -kInf); }), Fault::InvalidOp);
    EXPECT_EQ(faultOf([&] { Mul(kInf, kZero); }), Fault::InvalidOp);
    // An operand the unit refuses (an unnormal) is an invalid operation.
    EXPECT_EQ(faultOf([&] { Add(Extended::FromBits(0x3FFF, 0x4000000000000000), kOne); }), Fault::InvalidOp);
    // Results near the edge of the range are not faults.
    EXPECT_EQ(faultOf([&] { Add(kMax, -kMax); }), Fault::None);
    EXPECT_EQ(faultOf([&] { Mul(kMax, kOne); }), Fault::None);
}

// The roundings that matter most, each checked by value; the differential
// test compares every operation with the x87 bit for bit.
TEST(CheckedArithmetic, RoundsOnceToNearestTiesToEven)
{
    struct Row {
        const char *what;
        Extended got;
        long double want;
    };
    const Row rows[] = {
        {"1 + 2^-64 is a tie: to even", Add(kOne, X(0x1p-64L)), 1.0L},
        {"1 + 3 2^-64 is a tie: to even, upwards", Add(kOne, X(0x3p-64L)), 0x1.0000000000000004p0L},
        {"past the tie by a sticky bit", Add(kOne, X(0x1.000001p-64L)), 0x1.0000000000000002p0L},
        {"carry into the next binade", Add(X(0x1.fffffffffffffffep0L), X(0x1p-64L)), 2.0L},
        {"cancellation is exact", Sub(X(0x1.0000000000000002p0L), kOne), 0x1p-63L},
        {"x - x is +0", Sub(X(-3.0L), X(-3.0L)), 0.0L},
        {"-0 + -0 is -0", Add(-kZero, -kZero), -0.0L},
        {"1 / 3", Div(kOne, Extended(3)), 0xA.AAAAAAAAAAAAAABp-5L},
        {"2 / 3", Div(Extended(2), Extended(3)), 0xA.AAAAAAAAAAAAAABp-4L},
        {"(2^64 - 1)^2", Mul(Extended(~0ull), Extended(~0ull)), 0xF.FFFFFFFFFFFFFFEp+124L},
        // Gradual underflow: results keep the bits above 2^-16445.
        {"the smallest denormal halved is a tie: to zero", Mul(X(0x1p-16445L), X(0.5L)), 0.0L},
        {"three halves of it round to two", Mul(X(0x1p-16445L), X(1.5L)), 0x1p-16444L},
        {"denormal quotient", Div(X(0x1p-16440L), Extended(8)), 0x1p-16443L},
        {"underflow to zero is silent", Mul(X(0x1p-16000L), X(0x1p-1000L)), 0.0L},
        {"a denormal sum that becomes normal", Add(X(0x0.fffffffffffffffep-16382L), X(0x1p-16445L)), 0x1p-16382L},
    };
    for (const Row &row : rows)
        EXPECT_TRUE(row.got.SameBits(X(row.want))) << row.what << ": got " << ::testing::PrintToString(row.got);
}

TEST(CheckedArithmetic, ComparesAsTheUnitDoes)
{
    const Extended nan = detail::kDefaultNaN;
    EXPECT_TRUE(kZero == -kZero);
    EXPECT_FALSE(kZero < -kZero);
    EXPECT_TRUE(-kOne < kZero);
    EXPECT_TRUE(X(0x1p-16445L) > kZero);
    EXPECT_TRUE(-kMax < X(-0x1p-16445L));
    EXPECT_TRUE(kMax < kInf);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < kOne || nan > kOne || nan <= kOne || nan >= kOne);
}

TEST(CheckedArithmetic, IntegersAndDoublesConvertExactly)
{
    EXPECT_TRUE(Extended(-3).SameBits(X(-3.0L)));
    EXPECT_TRUE(Extended(INT64_MIN).SameBits(X(-0x1p63L)));
    EXPECT_TRUE(Extended(UINT64_MAX).SameBits(X(0xF.FFFFFFFFFFFFFFFp+60L)));
    EXPECT_TRUE(Extended(0.1).SameBits(X(0x1.999999999999ap-4L)));
    EXPECT_TRUE(Extended(0x1p-1074).SameBits(X(0x1p-1074L)));  // a double denormal is an extended normal
    EXPECT_TRUE(Extended(-0.0).SameBits(-kZero));
    EXPECT_TRUE(Extended(HUGE_VAL).SameBits(kInf));
    EXPECT_TRUE(Decimal(1, 1).SameBits(X(0xC.CCCCCCCCCCCCCCDp-7L)));
    EXPECT_TRUE(Decimal(-5, 3).SameBits(X(-0xA.3D70A3D70A3D70Ap-11L)));
}

TEST(CheckedArithmetic, ToDoubleRoundsOnceAndRaisesBeyondTheDoubleRange)
{
    EXPECT_EQ(ToDouble(Decimal(1, 1)), 0.1);
    EXPECT_EQ(ToDouble(X(1.0L + 0x1p-53L)), 1.0);                            // tie to even
    EXPECT_EQ(ToDouble(X(1.0L + 0x1p-53L + 0x1p-63L)), 1.0 + 0x1p-52);       // just past the tie
    EXPECT_EQ(ToDouble(Extended(DBL_MAX)), DBL_MAX);
    // Below half an ulp above DBL_MAX the value rounds back into range; the
    // exact half is a tie that goes to the even neighbour, 2^1024.
    EXPECT_EQ(ToDouble(X(static_cast<long double>(DBL_MAX) + 0x1p969L)), DBL_MAX);
    EXPECT_EQ(faultOf([] { ToDouble(X(static_cast<long double>(DBL_MAX) + 0x1p970L)); }), Fault::Overflow);
    EXPECT_EQ(faultOf([] { ToDouble(X(0x1p1100L)); }), Fault::Overflow);
    EXPECT_EQ(faultOf([] { ToDouble(X(-0x1p1100L)); }), Fault::Overflow);
    EXPECT_EQ(ToDouble(X(0x1p-1330L)), 0.0);  // below the smallest denormal: silent
    EXPECT_EQ(ToDouble(X(0x1p-1074L)), 0x1p-1074);
    EXPECT_EQ(ToDouble(X(0x1p-1075L)), 0.0);              // a tie: to even, zero
    EXPECT_EQ(ToDouble(X(0x1.8p-1075L)), 0x1p-1074);      // past the tie
    EXPECT_EQ(ToDouble(X(0x1.fffffffffffffp-1023L)), 0x1p-1022);  // a denormal that rounds up to normal
}

}  // namespace
