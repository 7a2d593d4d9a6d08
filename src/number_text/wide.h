#pragma once
// 128-bit unsigned arithmetic on pairs of 64-bit halves: the few operations
// the extended arithmetic and FloatToStr need, in plain standard C++ so that
// every compiler builds them. Where the compiler has a 128-bit integer type,
// the product and the quotient take it (a named fast path, see WideProduct
// and WideQuotient); the portable forms are tested against it.

#include <bit>
#include <cstdint>

namespace numtext::detail {

struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    friend constexpr bool operator==(const U128 &, const U128 &) = default;
};

// a + b modulo 2^128; carry says whether it wrapped.
constexpr U128 U128Add(U128 a, U128 b, bool *carry = nullptr)
{
    const std::uint64_t lo = a.lo + b.lo;
    const std::uint64_t c1 = lo < a.lo;
    const std::uint64_t hi = a.hi + b.hi + c1;
    if (carry)
        *carry = hi < a.hi || (hi == a.hi && c1);
    return {hi, lo};
}

// a - b modulo 2^128.
constexpr U128 U128Sub(U128 a, U128 b)
{
    const std::uint64_t lo = a.lo - b.lo;
    return {a.hi - b.hi - (a.lo < b.lo), lo};
}

// a * 2^n, bits above 2^128 dropped; n < 128.
constexpr U128 U128ShiftLeft(U128 a, unsigned n)
{
    if (n == 0)
        return a;
    if (n >= 64)
        return {a.lo << (n - 64), 0};
    return {a.hi << n | a.lo >> (64 - n), a.lo << n};
}

// floor(a / 2^n), any n.
constexpr U128 U128ShiftRight(U128 a, unsigned n)
{
    if (n == 0)
        return a;
    if (n >= 128)
        return {};
    if (n >= 64)
        return {0, a.hi >> (n - 64)};
    return {a.hi >> n, a.lo >> n | a.hi << (64 - n)};
}

// True when a is not a multiple of 2^n: some bit below position n is set.
constexpr bool U128AnyBelow(U128 a, unsigned n)
{
    if (n == 0)
        return false;
    if (n >= 128)
        return a.hi != 0 || a.lo != 0;
    return U128ShiftLeft(a, 128 - n) != U128{};
}

// Bit n of a (n < 128).
constexpr bool U128Bit(U128 a, unsigned n) { return ((n >= 64 ? a.hi >> (n - 64) : a.lo >> n) & 1) != 0; }

// Number of leading zero bits (128 for zero).
constexpr int U128LeadingZeros(U128 a)
{
    return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

// a * b exactly, from four 32-bit partial products.
// Ex: PortableWideProduct(2^63, 4) == {2, 0}.
constexpr U128 PortableWideProduct(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // The middle column: at most three 32-bit halves, so no overflow.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

// floor(n / d) and n mod d for a 128-bit n whose quotient fits in 64 bits
// (n.hi < d), by schoolbook division in base 2^32: the divisor is shifted
// until its top bit is set, and each 32-bit quotient digit is estimated
// from the top two digits and corrected at most twice.
// Ex: PortableWideQuotient({1, 0}, 3, r) == 0x5555555555555555, r == 1.
constexpr std::uint64_t PortableWideQuotient(U128 n, std::uint64_t d, std::uint64_t &remainder)
{
    const int s = std::countl_zero(d);
    d <<= s;
    const U128 shifted = U128ShiftLeft(n, static_cast<unsigned>(s));  // n.hi < d: nothing is lost
    const std::uint64_t dHi = d >> 32, dLo = d & 0xFFFFFFFF;
    std::uint64_t top = shifted.hi;  // the running remainder, always below d
    std::uint64_t q = 0;
    for (const std::uint64_t digit : {shifted.lo >> 32, shifted.lo & 0xFFFFFFFF}) {
        // Divide top * 2^32 + digit (below d * 2^32) by d.
        std::uint64_t qd = top / dHi;
        std::uint64_t rd = top - qd * dHi;
        while (qd >> 32 != 0 || qd * dLo > ((rd << 32) | digit)) {
            --qd;
            rd += dHi;
            if (rd >> 32 != 0)
                break;
        }
        // The two halves of top * 2^32 + digit - qd * d; the result is below
        // d, so its computation modulo 2^64 is exact.
        top = ((top << 32) | digit) - qd * d;
        q = (q << 32) | qd;
    }
    remainder = top >> s;
    return q;
}

#if defined(__SIZEOF_INT128__)
// Fast path: the compiler's 128-bit type does the product in one instruction
// and the quotient in a library call tuned for it.
constexpr U128 WideProduct(std::uint64_t a, std::uint64_t b)
{
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

constexpr std::uint64_t WideQuotient(U128 n, std::uint64_t d, std::uint64_t &remainder)
{
    const unsigned __int128 v = static_cast<unsigned __int128>(n.hi) << 64 | n.lo;
    remainder = static_cast<std::uint64_t>(v % d);
    return static_cast<std::uint64_t>(v / d);
}
#else
constexpr U128 WideProduct(std::uint64_t a, std::uint64_t b) { return PortableWideProduct(a, b); }
constexpr std::uint64_t WideQuotient(U128 n, std::uint64_t d, std::uint64_t &remainder)
{
    return PortableWideQuotient(n, d, remainder);
}
#endif

}  // namespace numtext::detail
