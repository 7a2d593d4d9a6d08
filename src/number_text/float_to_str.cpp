#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "number_text/big_uint.h"
#include "number_text/number_text.h"

namespace numtext {

namespace {

using detail::BigUint;
using detail::U128;
using detail::WideProduct;
using detail::WideQuotient;

constexpr std::uint64_t kPow5[28] = {
    1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull, 9765625ull,
    48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull, 152587890625ull,
    762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull, 476837158203125ull,
    2384185791015625ull, 11920928955078125ull, 59604644775390625ull, 298023223876953125ull,
    1490116119384765625ull, 7450580596923828125ull,
};
constexpr int kMaxPow5 = 27;

constexpr std::uint64_t k1E17 = 100000000000000000ull;
constexpr std::uint64_t k1E18 = 1000000000000000000ull;
constexpr std::uint64_t k1E14 = 100000000000000ull;
constexpr std::uint64_t k1E15 = 1000000000000000ull;

// floor(|v| * 10^q) and what was cut off: half says the fraction is at
// least 1/2, sticky that it is neither 0 nor exactly 1/2.
struct Scaled {
    std::uint64_t floor;
    bool half;
    bool sticky;
};

inline bool roundsUp(bool half, bool sticky, std::uint64_t floor) { return half && (sticky || (floor & 1)); }

// times * 5^q. Large powers come from a table of 5^(256k), built on first
// use, which turns about q/27 passes over a growing number into one product.
BigUint pow5(unsigned q, std::uint64_t times)
{
    constexpr unsigned kStep = 256, kSteps = 20;  // 5^(256 * 19) covers 5^4969
    static const std::vector<BigUint> table = [] {
        std::vector<BigUint> t(kSteps);
        t[0] = BigUint(1);
        for (unsigned k = 1; k < kSteps; ++k) {
            t[k] = t[k - 1];
            for (unsigned i = 0; i < kStep; i += kMaxPow5)
                t[k].mulSmall(kPow5[std::min<unsigned>(kMaxPow5, kStep - i)]);
        }
        return t;
    }();
    BigUint r(times);
    unsigned rest = q % kStep;
    for (; rest > kMaxPow5; rest -= kMaxPow5)
        r.mulSmall(kPow5[kMaxPow5]);
    r.mulSmall(kPow5[rest]);
    return q / kStep ? r * table[q / kStep] : r;
}

// |v| = m * 2^e. The caller picks q so that the result lies below 10^19.
Scaled scaleByPow10(std::uint64_t m, int e, int q)
{
    // v * 10^q = m * 5^q * 2^(e + q).
    const int s = e + q;
    if (q >= 0 && q <= kMaxPow5 && s < 0) {
        // The result is at least 10^17, so a holds more than -s bits.
        const U128 a = WideProduct(m, kPow5[q]);
        const auto sh = static_cast<unsigned>(-s);
        const U128 floor = detail::U128ShiftRight(a, sh);
        return {floor.lo, detail::U128Bit(a, sh - 1), detail::U128AnyBelow(a, sh - 1)};
    }
    if (q >= 0 && q <= kMaxPow5) {
        const U128 a = WideProduct(m, kPow5[q]);
        return {detail::U128ShiftLeft(a, static_cast<unsigned>(s)).lo, false, false};  // s >= 0 here
    }
    if (q < 0 && -q <= kMaxPow5) {
        // m * 2^s / 5^-q. The quotient lies below 2^64 and above 10^17, so
        // the divisor stays below 2^64 even when it takes the power of two.
        U128 a{0, m};
        std::uint64_t b = kPow5[-q];
        if (s >= 0)
            a = detail::U128ShiftLeft(a, static_cast<unsigned>(s));
        else
            b <<= -s;
        std::uint64_t rest = 0;
        const std::uint64_t f = WideQuotient(a, b, rest);
        return {f, rest >= b - rest, rest != 0 && rest != b - rest};
    }
    if (q > 0) {
        const BigUint a = pow5(static_cast<unsigned>(q), m);
        const unsigned sh = static_cast<unsigned>(-s);  // 5^28 alone exceeds 10^19
        return {a.bitsAt(sh), a.bit(sh - 1), a.anyBitBelow(sh - 1)};
    }
    BigUint a(m), b = pow5(static_cast<unsigned>(-q), 1);
    if (s >= 0)
        a.shiftLeft(static_cast<unsigned>(s));
    else
        b.shiftLeft(static_cast<unsigned>(-s));
    // Estimate the quotient from the top 64 bits of b (never too high), then
    // correct it with the exact remainder: at most a few steps.
    const unsigned t = b.bitLength() - 64;
    const U128 top{a.bitsAt(t + 64), a.bitsAt(t)};
    const std::uint64_t bTop = b.bitsAt(t);  // its top bit is set
    std::uint64_t f = 0, ignored = 0;
    if (bTop == ~std::uint64_t{0})
        f = top.hi;  // divided by 2^64
    else
        f = WideQuotient(top, bTop + 1, ignored);
    BigUint product = b;
    product.mulSmall(f);
    a.sub(product);  // a is now the remainder
    while (a.compare(b) >= 0) {
        a.sub(b);
        ++f;
    }
    const bool nonzero = a.bitLength() != 0;
    a.shiftLeft(1);
    const int c = a.compare(b);
    return {f, c >= 0, nonzero && c != 0};
}

enum class Kind { Zero, Finite, Infinite, NotANumber };

// Reads the encoding itself, so that every bit pattern has a defined text:
// encodings the floating-point unit refuses as operands (unnormals,
// pseudo-infinities, pseudo-NaNs) print as NaN; pseudo-denormals print their
// value.
Kind decode(Extended v, std::uint64_t &m, int &e, bool &negative)
{
    const std::uint64_t significand = v.Significand();
    negative = v.SignBit();
    const int biased = v.BiasedExponent();
    const bool integerBit = significand >> 63;
    if (biased == 0x7FFF)
        return significand == (std::uint64_t{1} << 63) ? Kind::Infinite : Kind::NotANumber;
    if (biased != 0 && !integerBit)
        return Kind::NotANumber;
    if (significand == 0)
        return Kind::Zero;
    m = significand;
    e = (biased == 0 ? 1 : biased) - 16383 - 63;
    return Kind::Finite;
}

// The 15 significant digits and the power of ten X of the first one.
struct Digits {
    std::uint64_t d15;  // 10^14 <= d15 < 10^15
    int x;
};

Digits toDigits(std::uint64_t m, int e)
{
    const int log2 = static_cast<int>(std::bit_width(m)) - 1 + e;
    // floor(log2 * log10(2)), exact for |log2| < 16600; the true X is this
    // or one more, and the scaled value has 18 digits or 19.
    int x = static_cast<int>((static_cast<std::int64_t>(log2) * 1292913986) >> 32);
    const Scaled r = scaleByPow10(m, e, 17 - x);
    std::uint64_t n18;
    if (r.floor < k1E18) {
        n18 = r.floor + roundsUp(r.half, r.sticky, r.floor);
    } else {
        // 19 digits: round a tenth of the exact value, whose fraction is
        // the last digit plus what the scaling cut off.
        ++x;
        const std::uint64_t tenth = r.floor / 10;
        const unsigned last = static_cast<unsigned>(r.floor % 10);
        const bool cutOff = r.half || r.sticky;
        n18 = tenth + (last > 5 || (last == 5 && (cutOff || (tenth & 1))));
    }
    if (n18 == k1E18) {
        n18 = k1E17;
        ++x;
    }
    // The second rounding looks at the 16th digit alone (the last three
    // from 500 on round up): 0.xxx4999... that became xxx5 at 18 digits
    // rounds up, as intended.
    std::uint64_t d15 = (n18 + 500) / 1000;
    if (d15 == k1E15) {
        d15 = k1E14;
        ++x;
    }
    return {d15, x};
}

}  // namespace

std::u16string FloatToStr(Extended value, const TFormatSettings &settings)
{
    std::uint64_t m = 0;
    int e = 0;
    bool negative = false;
    switch (decode(value, m, e, negative)) {
    case Kind::Zero:
        return u"0";
    case Kind::Infinite:
        return negative ? u"-INF" : u"INF";
    case Kind::NotANumber:
        return u"NAN";
    case Kind::Finite:
        break;
    }
    const Digits digits = toDigits(m, e);

    // The digits d1 ... dk that are shown: the fifteen less trailing zeros.
    char16_t d[15];
    std::uint64_t n = digits.d15;
    for (int i = 14; i >= 0; --i, n /= 10)
        d[i] = static_cast<char16_t>(u'0' + n % 10);
    std::size_t k = 15;
    while (d[k - 1] == u'0')
        --k;
    const std::u16string_view shown(d, k);

    const char16_t sep = settings.DecimalSeparator;
    const int x = digits.x;
    std::u16string out;
    if (negative)
        out += u'-';
    if (x >= 0 && x <= 14) {
        const auto integerDigits = static_cast<std::size_t>(x + 1);
        if (k > integerDigits) {
            out += shown.substr(0, integerDigits);
            out += sep;
            out += shown.substr(integerDigits);
        } else {
            out += shown;
            out.append(integerDigits - k, u'0');
        }
    } else if (x < 0 && x >= -4) {
        out += u'0';
        out += sep;
        out.append(static_cast<std::size_t>(-x - 1), u'0');
        out += shown;
    } else {
        out += shown[0];
        if (k > 1) {
            out += sep;
            out += shown.substr(1);
        }
        out += u'E';
        if (x < 0)
            out += u'-';
        for (const char c : std::to_string(x < 0 ? -x : x))
            out += static_cast<char16_t>(c);
    }
    return out;
}

}  // namespace numtext
