#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "number_text/extended.h"

using namespace numtext;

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

TEST(CheckedArithmetic, RaisesWhereTheUnitWouldTrap)
{
    const Extended big = LDBL_MAX;
    EXPECT_EQ(faultOf([&] { Add(big, big); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Sub(-big, big); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Mul(big, 2); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Mul(-1e3000L, 1e3000L); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Div(big, 0.5L); }), Fault::Overflow);
    EXPECT_EQ(faultOf([&] { Div(1, 0); }), Fault::ZeroDivide);
    EXPECT_EQ(faultOf([&] { Div(-1, -0.0L); }), Fault::ZeroDivide);
    EXPECT_EQ(faultOf([&] { Div(0, 0); }), Fault::InvalidOp);
    EXPECT_EQ(faultOf([&] { Div(-0.0L, 0); }), Fault::InvalidOp);
    EXPECT_EQ(faultOf([&] { Add(INFINITY, -INFINITY); }), Fault::InvalidOp);
    // Results near the edge of the range are not faults.
    EXPECT_EQ(faultOf([&] { Add(big, -big); }), Fault::None);
    EXPECT_EQ(faultOf([&] { Mul(big, 1); }), Fault::None);
}

TEST(CheckedArithmetic, UnderflowAndInexactStaySilent)
{
    EXPECT_EQ(Mul(0x1p-16000L, 0x1p-1000L), 0.0L);
    EXPECT_EQ(Div(0x1p-16440L, 0x1p3L), 0x1p-16443L);
    EXPECT_EQ(Add(0.1L, 0.2L), 0.1L + 0.2L);
    EXPECT_EQ(Div(1, 3), 1.0L / 3);
}

TEST(CheckedArithmetic, ToDoubleRoundsOnceAndRaisesBeyondTheDoubleRange)
{
    EXPECT_EQ(ToDouble(0.1L), 0.1);
    EXPECT_EQ(ToDouble(1.0L + 0x1p-53L), 1.0);                   // tie to even
    EXPECT_EQ(ToDouble(1.0L + 0x1p-53L + 0x1p-63L), 1.0 + 0x1p-52);  // just past the tie
    EXPECT_EQ(ToDouble(DBL_MAX), DBL_MAX);
    // Below half an ulp above DBL_MAX the value rounds back into range; the
    // exact half is a tie that goes to the even neighbour, 2^1024.
    EXPECT_EQ(ToDouble(static_cast<Extended>(DBL_MAX) + 0x1p969L), DBL_MAX);
    EXPECT_EQ(faultOf([] { ToDouble(static_cast<Extended>(DBL_MAX) + 0x1p970L); }), Fault::Overflow);
    EXPECT_EQ(faultOf([] { ToDouble(1e309L); }), Fault::Overflow);
    EXPECT_EQ(faultOf([] { ToDouble(-1e309L); }), Fault::Overflow);
    EXPECT_EQ(ToDouble(1e-400L), 0.0);  // below the smallest subnormal: silent
    EXPECT_EQ(ToDouble(0x1p-1074L), 0x1p-1074);
}

}  // namespace
