#pragma once
// The inside of extended.h, for the number library's own code and its tests:
// the definitions of Extended's constexpr operations and the detail::
// helpers they are made of, among them the masked operations, which give an
// infinity or a NaN where the checked ones raise. Users of the type include
// extended.h, which includes this at its end.

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "number_text/extended.h"
#include "number_text/wide.h"

namespace numtext {

namespace detail {

// std::bit_cast where the standard library has it; the libc++ of Debian's
// emscripten (13) lacks it, so there the compiler's builtin, which GCC,
// Clang and MSVC all have, stands in.
template <class To, class From>
constexpr To BitCast(const From &from) noexcept
{
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
#endif
}

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseZeroDivide();
[[noreturn]] void raiseInvalidOp();

// The x87's default NaN, produced by an invalid operation when it is masked.
inline constexpr Extended kDefaultNaN = Extended::FromBits(0xFFFF, 0xC000000000000000);

enum class Kind { Zero, Finite, Infinite, NaN };

// A value taken apart. Finite: value = significand * 2^exponent, with the
// significand's top bit set (denormals are normalized here).
struct Unpacked {
    Kind kind;
    bool negative;
    int exponent;
    std::uint64_t significand;
};

constexpr Unpacked Unpack(Extended v)
{
    const bool negative = v.SignBit();
    if (v.IsNaN())
        return {Kind::NaN, negative, 0, 0};
    if (v.IsInfinite())
        return {Kind::Infinite, negative, 0, 0};
    if (v.Significand() == 0)
        return {Kind::Zero, negative, 0, 0};
    // A denormal (or a pseudo-denormal, whose integer bit is set) counts with
    // the exponent of the smallest normal.
    const int biased = v.BiasedExponent() == 0 ? 1 : v.BiasedExponent();
    const int shift = std::countl_zero(v.Significand());
    return {Kind::Finite, negative, biased - Extended::kBias - 63 - shift, v.Significand() << shift};
}

constexpr Extended SignedZero(bool negative) { return negative ? -Extended() : Extended(); }

// The one rounding of every operation: (significand + sticky) * 2^exponent to
// the nearest extended value, ties to even, where sticky stands for a
// fraction strictly between 0 and 1 unit of the significand's last bit
// (what an exact computation cut off). Below the normal range the result
// keeps the bits above 2^-16445; beyond the range it is infinite.
// Ex: RoundToExtended(false, -64, {1, 1 << 63}, false) is 1 (the tie goes to even).
constexpr Extended RoundToExtended(bool negative, int exponent, U128 significand, bool sticky)
{
    if (significand == U128{})
        return SignedZero(negative);
    const int lead = U128LeadingZeros(significand);
    significand = U128ShiftLeft(significand, static_cast<unsigned>(lead));
    exponent -= lead;
    // The top bit is now bit 127, worth 2^(exponent + 127).
    int biased = exponent + 127 + Extended::kBias;
    if (biased < 1) {
        // Denormal: shift so that the last kept bit is worth 2^-16445.
        const auto shift = static_cast<unsigned>(1 - biased);
        sticky = sticky || U128AnyBelow(significand, shift);
        significand = U128ShiftRight(significand, shift);
        biased = 0;
    }
    std::uint64_t kept = significand.hi;
    const bool half = (significand.lo >> 63) != 0;
    const bool beyondHalf = (significand.lo << 1) != 0 || sticky;
    if (half && (beyondHalf || (kept & 1))) {
        ++kept;
        if (kept == 0) {  // carried out of the significand: the next binade
            kept = Extended::kIntegerBit;
            ++biased;
        } else if (biased == 0 && (kept & Extended::kIntegerBit)) {
            biased = 1;  // a denormal that rounded up to the smallest normal
        }
    }
    if (biased >= Extended::kMaxBiased)
        return Extended::Infinity(negative);
    return Extended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), kept);
}

constexpr Extended Repack(const Unpacked &u) { return RoundToExtended(u.negative, u.exponent, {0, u.significand}, false); }

// a + b with masked exceptions: inf - inf is the default NaN, an overflow
// is infinite. Exact zero sums are +0, except -0 + -0.
constexpr Extended AddMasked(Extended a, Extended b)
{
    Unpacked x = Unpack(a), y = Unpack(b);
    if (x.kind == Kind::NaN || y.kind == Kind::NaN)
        return kDefaultNaN;
    if (x.kind == Kind::Infinite || y.kind == Kind::Infinite) {
        if (x.kind == Kind::Infinite && y.kind == Kind::Infinite && x.negative != y.negative)
            return kDefaultNaN;
        return Extended::Infinity(x.kind == Kind::Infinite ? x.negative : y.negative);
    }
    if (x.kind == Kind::Zero && y.kind == Kind::Zero)
        return SignedZero(x.negative && y.negative);
    if (y.kind == Kind::Zero)
        return Repack(x);
    if (x.kind == Kind::Zero)
        return Repack(y);

    // x is the larger in magnitude.
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
        const Unpacked t = x;
        x = y;
        y = t;
    }
    const auto distance = static_cast<unsigned>(x.exponent - y.exponent);
    const U128 big{x.significand, 0};
    const U128 small{y.significand, 0};
    const U128 aligned = U128ShiftRight(small, distance);
    bool sticky = U128AnyBelow(small, distance);
    int exponent = x.exponent - 64;
    if (x.negative == y.negative) {
        bool carry = false;
        U128 sum = U128Add(big, aligned, &carry);
        if (carry) {
            sticky = sticky || (sum.lo & 1);
            sum = U128ShiftRight(sum, 1);
            sum.hi |= Extended::kIntegerBit;
            ++exponent;
        }
        return RoundToExtended(x.negative, exponent, sum, sticky);
    }
    if (distance == 0 && x.significand == y.significand)
        return Extended();
    U128 difference = U128Sub(big, aligned);
    // The cut-off part of the smaller operand makes the true difference a
    // little less than this one: one unit less, plus a fraction.
    if (sticky)
        difference = U128Sub(difference, {0, 1});
    return RoundToExtended(x.negative, exponent, difference, sticky);
}

constexpr Extended MulMasked(Extended a, Extended b)
{
    const Unpacked x = Unpack(a), y = Unpack(b);
    const bool negative = x.negative != y.negative;
    if (x.kind == Kind::NaN || y.kind == Kind::NaN)
        return kDefaultNaN;
    if (x.kind == Kind::Infinite || y.kind == Kind::Infinite) {
        if (x.kind == Kind::Zero || y.kind == Kind::Zero)
            return kDefaultNaN;
        return Extended::Infinity(negative);
    }
    if (x.kind == Kind::Zero || y.kind == Kind::Zero)
        return SignedZero(negative);
    return RoundToExtended(negative, x.exponent + y.exponent, WideProduct(x.significand, y.significand), false);
}

// a / b with masked exceptions: x / 0 is infinite, 0 / 0 and inf / inf the
// default NaN.
constexpr Extended DivMasked(Extended a, Extended b)
{
    const Unpacked x = Unpack(a), y = Unpack(b);
    const bool negative = x.negative != y.negative;
    if (x.kind == Kind::NaN || y.kind == Kind::NaN)
        return kDefaultNaN;
    if (x.kind == Kind::Infinite)
        return y.kind == Kind::Infinite ? kDefaultNaN : Extended::Infinity(negative);
    if (y.kind == Kind::Infinite)
        return SignedZero(negative);
    if (y.kind == Kind::Zero)
        return x.kind == Kind::Zero ? kDefaultNaN : Extended::Infinity(negative);
    if (x.kind == Kind::Zero)
        return SignedZero(negative);
    // Long division in two 64-bit steps: q = floor(x * 2^127 / y), at least
    // 2^126, and whether anything remained.
    std::uint64_t remainder = 0;
    const std::uint64_t high =
        WideQuotient({x.significand >> 1, x.significand << 63}, y.significand, remainder);
    const std::uint64_t low = WideQuotient({remainder, 0}, y.significand, remainder);
    return RoundToExtended(negative, x.exponent - y.exponent - 127, {high, low}, remainder != 0);
}

// The bits of the double's positive infinity.
inline constexpr std::uint64_t kDoubleInfinity = 0x7FF0000000000000;

// v rounded to the nearest double, ties to even, with the double's gradual
// underflow; infinite, with v's sign, where the rounding passes the largest
// double, and zero, with v's sign, at or below half the smallest denormal.
// Infinities and zeros keep their sign; every NaN becomes the double's
// positive quiet NaN (its sign and payload are not kept).
constexpr double ToDoubleMasked(Extended v)
{
    const Unpacked u = Unpack(v);
    const std::uint64_t sign = u.negative ? std::uint64_t{1} << 63 : 0;
    switch (u.kind) {
    case Kind::NaN:
        return std::numeric_limits<double>::quiet_NaN();
    case Kind::Infinite:
        return detail::BitCast<double>(sign | kDoubleInfinity);
    case Kind::Zero:
        return detail::BitCast<double>(sign);
    case Kind::Finite:
        break;
    }
    const int lead = u.exponent + 63;  // the power of two of the top bit
    // Bits of the significand below the double's last place.
    unsigned drop = 11;
    std::uint64_t biased = 0;
    if (lead > 1023)
        return detail::BitCast<double>(sign | kDoubleInfinity);
    if (lead >= -1022)
        biased = static_cast<std::uint64_t>(lead + 1023);
    else
        drop += static_cast<unsigned>(-1022 - lead);
    if (drop > 64)
        return detail::BitCast<double>(sign);  // below half the smallest denormal
    const std::uint64_t kept = drop == 64 ? 0 : u.significand >> drop;
    const bool half = (u.significand >> (drop - 1) & 1) != 0;
    const bool beyondHalf = drop > 1 && (u.significand << (65 - drop)) != 0;
    std::uint64_t rounded = kept + (half && (beyondHalf || (kept & 1)));
    // A normal significand carries its hidden bit, which the biased
    // exponent's field absorbs: adding keeps a carry into the next binade.
    const std::uint64_t bits = biased == 0 ? rounded : ((biased - 1) << 52) + rounded;
    return detail::BitCast<double>(sign | bits);  // a carry past the largest double gives infinity's bits
}

constexpr Extended Checked(Extended r)
{
    if (r.IsFinite()) [[likely]]
        return r;
    if (r.IsInfinite())
        raiseOverflow();
    raiseInvalidOp();
}

}  // namespace detail


constexpr Extended::Extended(double d)
{
    const auto bits = detail::BitCast<std::uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
    if (biased == 0x7FF) {
        // Infinity keeps its sign; a NaN keeps its payload, made quiet.
        *this = fraction == 0 ? Infinity(negative)
                              : FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kMaxBiased),
                                         kIntegerBit | std::uint64_t{1} << 62 | fraction << 11);
        return;
    }
    if (biased == 0 && fraction == 0) {
        *this = detail::SignedZero(negative);
        return;
    }
    // value = m * 2^e with m < 2^53; exact in 64 bits.
    const std::uint64_t m = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int e = (biased == 0 ? 1 : biased) - 1023 - 52;
    *this = detail::RoundToExtended(negative, e - 64, {m, 0}, false);
}

constexpr std::partial_ordering operator<=>(Extended a, Extended b)
{
    using detail::Kind;
    const detail::Unpacked x = detail::Unpack(a), y = detail::Unpack(b);
    if (x.kind == Kind::NaN || y.kind == Kind::NaN)
        return std::partial_ordering::unordered;
    if (x.kind == Kind::Zero && y.kind == Kind::Zero)
        return std::partial_ordering::equivalent;
    // Magnitudes first, as (class, exponent, significand); zero is the least
    // and infinity the largest.
    auto magnitude = [](const detail::Unpacked &u, const detail::Unpacked &v) {
        if (u.kind != v.kind)
            return u.kind == Kind::Zero || v.kind == Kind::Infinite ? std::strong_ordering::less
                                                                    : std::strong_ordering::greater;
        if (u.kind != Kind::Finite)
            return std::strong_ordering::equal;
        if (u.exponent != v.exponent)
            return u.exponent <=> v.exponent;
        return u.significand <=> v.significand;
    };
    const bool xNegative = x.negative && x.kind != Kind::Zero;
    const bool yNegative = y.negative && y.kind != Kind::Zero;
    if (xNegative != yNegative)
        return xNegative ? std::partial_ordering::less : std::partial_ordering::greater;
    const std::strong_ordering m = xNegative ? magnitude(y, x) : magnitude(x, y);
    return m;
}

constexpr Extended Add(Extended a, Extended b) { return detail::Checked(detail::AddMasked(a, b)); }
constexpr Extended Sub(Extended a, Extended b) { return detail::Checked(detail::AddMasked(a, -b)); }
constexpr Extended Mul(Extended a, Extended b) { return detail::Checked(detail::MulMasked(a, b)); }
constexpr Extended Div(Extended a, Extended b)
{
    if (b.IsZero()) {
        if (a.IsZero() || a.IsNaN())
            detail::raiseInvalidOp();
        detail::raiseZeroDivide();
    }
    return detail::Checked(detail::DivMasked(a, b));
}

constexpr double ToDouble(Extended v)
{
    const double d = detail::ToDoubleMasked(v);
    const bool infinite = (detail::BitCast<std::uint64_t>(d) & ~(std::uint64_t{1} << 63)) == detail::kDoubleInfinity;
    if (infinite && v.IsFinite()) [[unlikely]]
        detail::raiseOverflow();
    return d;
}

constexpr Extended Decimal(std::int64_t m, int k)
{
    std::uint64_t power = 1;
    for (int i = 0; i < k; ++i)
        power *= 10;
    return detail::DivMasked(Extended(m), Extended(power));
}

}  // namespace numtext
