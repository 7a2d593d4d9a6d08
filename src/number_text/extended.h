#pragma once
// Extended: the 80-bit extended floating-point format of x86 processors
// (sign, 15-bit biased exponent, 64-bit significand with an explicit integer
// bit), computed here on integers alone, so that every processor and
// compiler gives the same bits.
//
// Every operation rounds its exact result once to the nearest extended value,
// ties to even, with gradual underflow: a result below 2^-16382 keeps the
// bits that fit above 2^-16445, rounded there. This is what the x87 unit
// computes with its precision set to 64 bits and rounding to nearest (the
// tests compare the two bit for bit on x86).
//
// The checked operations Add, Sub, Mul and Div never give an infinity or a
// NaN: they compute the result as above (infinite beyond the range, the x87's
// default NaN for an invalid operation) and raise EOverflow for an infinite
// result and EInvalidOp for a NaN, also when an operand was one already
// (Add(infinity, 1) raises EOverflow; Div(1, infinity) is 0). Div by zero
// raises first: EZeroDivide, or EInvalidOp when the dividend is zero or a
// NaN. ToDouble
// raises EOverflow only when a finite value rounds beyond the double range;
// infinities and NaNs convert without a fault. Underflow and inexact results
// stay silent everywhere. The library's own code that needs the unchecked
// results (infinity, NaN) takes them from extended_detail.h.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "number_text/errors.h"

namespace numtext {

class Extended {
public:
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxBiased = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    // Positive zero.
    constexpr Extended() = default;

    // The integer itself, exactly: every 64-bit integer fits.
    // Ex: Extended(-3) is -3; Extended(UINT64_MAX) is 2^64 - 1.
    template <std::integral I>
    constexpr explicit Extended(I v)
    {
        bool negative = false;
        if constexpr (std::is_signed_v<I>)
            negative = v < 0;
        std::uint64_t magnitude = static_cast<std::uint64_t>(v);
        if (negative)
            magnitude = 0 - magnitude;
        if (magnitude == 0)
            return;
        const int shift = std::countl_zero(magnitude);
        signExponent_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (kBias + 63 - shift));
        significand_ = magnitude << shift;
    }

    // The double itself, exactly (infinities and NaNs as such).
    // Ex: Extended(0.1) is the double 0.1, not the extended value nearest 1/10.
    constexpr explicit Extended(double d);

    // The encoding as it is, canonical or not.
    // Ex: FromBits(0x3FFF, 0x8000000000000000) is 1.
    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        Extended v;
        v.signExponent_ = signExponent;
        v.significand_ = significand;
        return v;
    }
    static constexpr Extended Infinity(bool negative = false)
    {
        return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kMaxBiased), kIntegerBit);
    }
    // The largest finite value, 1.18973149535723176502E4932.
    static constexpr Extended Max() { return FromBits(kMaxBiased - 1, ~std::uint64_t{0}); }

    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr int BiasedExponent() const { return signExponent_ & kMaxBiased; }
    constexpr bool SignBit() const { return (signExponent_ & 0x8000) != 0; }

    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    constexpr bool IsInfinite() const { return BiasedExponent() == kMaxBiased && significand_ == kIntegerBit; }
    // NaNs, and the encodings the x87 refuses as operands (unnormals,
    // pseudo-infinities, pseudo-NaNs), which it treats as invalid.
    constexpr bool IsNaN() const
    {
        const int e = BiasedExponent();
        return (e == kMaxBiased && significand_ != kIntegerBit) || (e != 0 && (significand_ & kIntegerBit) == 0);
    }
    constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiased && !IsNaN(); }

    // Exact: only the sign changes. Ex: -Extended(0) is negative zero.
    friend constexpr Extended operator-(Extended v)
    {
        v.signExponent_ ^= 0x8000;
        return v;
    }

    // The order of the values: -0 equals +0, a NaN is unordered (every
    // comparison with it is false, != true).
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b);
    friend constexpr bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    // The bits themselves: -0 differs from 0, a NaN equals its own bits.
    constexpr bool SameBits(Extended o) const
    {
        return signExponent_ == o.signExponent_ && significand_ == o.significand_;
    }

private:
    std::uint16_t signExponent_ = 0;
    std::uint64_t significand_ = 0;
};

// The checked operations: one rounding each, faults raised (see the top).
// Ex: Add(Extended::Max(), Extended::Max()) raises EOverflow.
// Ex: Add(0.1, 0.2) with the extended values nearest 0.1 and 0.2 is one rounding of their exact sum.
constexpr Extended Add(Extended a, Extended b);
// Ex: Sub(Extended(1), Extended(1)) is +0.
constexpr Extended Sub(Extended a, Extended b);
// Ex: Mul(Extended(10000), 0.004 nearest) is 40; Mul(Extended::Max(), Extended(2)) raises EOverflow.
constexpr Extended Mul(Extended a, Extended b);
// Ex: Div(Extended(1), Extended(0)) raises EZeroDivide; Div(Extended(0), Extended(0)) raises EInvalidOp.
constexpr Extended Div(Extended a, Extended b);

// Stores an extended value into a double: rounded to nearest, ties to even.
// A finite value whose rounding lies beyond the double range raises
// EOverflow; one of at most half the smallest denormal becomes zero
// silently.
// Ex: ToDouble(Extended(1e308) times 10) raises EOverflow; ToDouble of the
// extended value nearest 0.1 is the double 0.1.
constexpr double ToDouble(Extended v);

// The value m / 10^k, rounded once: the extended value nearest that decimal,
// since m and 10^k (k <= 19) are exact. For the constants the rules write as
// decimals, so that no compiler's long double literal decides their bits.
// Ex: Decimal(1, 1) is the extended value nearest 0.1, 0xC.CCCCCCCCCCCCCCDp-7.
constexpr Extended Decimal(std::int64_t m, int k);

}  // namespace numtext

// The definitions: constexpr, so every user of the type compiles them.
#include "number_text/extended_detail.h"
