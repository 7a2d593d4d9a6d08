#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "number_text/big_uint.h"
#include "number_text/number_text.h"

namespace numtext {

namespace {

using detail::BigUint;
using detail::U128;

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

// floor(|v| * 10^q) and whether rounding to nearest (ties to even) goes up.
struct Scaled {
    std::uint64_t floor;
    bool roundUp;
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
    if (q >= 0 && q <= kMaxPow5) {
        const U128 a = static_cast<U128>(m) * kPow5[q];
        if (s >= 0)
            return {static_cast<std::uint64_t>(a << s), false};
        // The result is at least 10^17, so a holds more than -s bits.
        const unsigned sh = static_cast<unsigned>(-s);
        const std::uint64_t f = static_cast<std::uint64_t>(a >> sh);
        const U128 rest = a & ((U128{1} << sh) - 1), half = U128{1} << (sh - 1);
        return {f, rest > half || (rest == half && (f & 1))};
    }
    if (q < 0 && -q <= kMaxPow5) {
        // m * 2^s / 5^-q; both sides fit in 128 bits since the quotient is
        // below 2^64 and 5^27 below 2^63.
        U128 a = m, b = kPow5[-q];
        if (s >= 0)
            a <<= s;
        else
            b <<= -s;
        const std::uint64_t f = static_cast<std::uint64_t>(a / b);
        const U128 rest = a % b;
        return {f, rest > b - rest || (rest == b - rest && (f & 1))};
    }
    if (q > 0) {
        const BigUint a = pow5(static_cast<unsigned>(q), m);
        const unsigned sh = static_cast<unsigned>(-s);  // 5^28 alone exceeds 10^19
        const std::uint64_t f = a.bitsAt(sh);
        return {f, roundsUp(a.bit(sh - 1), a.anyBitBelow(sh - 1), f)};
    }
    BigUint a(m), b = pow5(static_cast<unsigned>(-q), 1);
    if (s >= 0)
        a.shiftLeft(static_cast<unsigned>(s));
    else
        b.shiftLeft(static_cast<unsigned>(-s));
    // Estimate the quotient from the top 64 bits of b (never too high), then
    // correct it with the exact remainder: at most a few steps.
    const unsigned t = b.bitLength() - 64;
    const U128 top = static_cast<U128>(a.bitsAt(t)) | static_cast<U128>(a.bitsAt(t + 64)) << 64;
    std::uint64_t f = static_cast<std::uint64_t>(top / (static_cast<U128>(b.bitsAt(t)) + 1));
    BigUint product = b;
    product.mulSmall(f);
    a.sub(product);  // a is now the remainder
    while (a.compare(b) >= 0) {
        a.sub(b);
        ++f;
    }
    a.shiftLeft(1);
    const int c = a.compare(b);
    return {f, c > 0 || (c == 0 && (f & 1))};
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

enum class Kind { Zero, Finite, Infinite, NotANumber };

// Reads the encoding itself, so that every bit pattern has a defined text:
// encodings the floating-point unit refuses as operands (unnormals,
// pseudo-infinities, pseudo-NaNs) print as NaN; pseudo-denormals print their
// value.
Kind decode(Extended v, std::uint64_t &m, int &e, bool &negative)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    static_assert(sizeof(Extended) >= 10);
    std::memcpy(&significand, &v, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char *>(&v) + 8, 2);
    negative = signExponent >> 15;
    const int biased = signExponent & 0x7FFF;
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
    // or one more.
    int x = static_cast<int>((static_cast<std::int64_t>(log2) * 1292913986) >> 32);
    Scaled r = scaleByPow10(m, e, 17 - x);
    if (r.floor >= k1E18) {
        ++x;
        r = scaleByPow10(m, e, 17 - x);
    }
    std::uint64_t n18 = r.floor + r.roundUp;
    if (n18 == k1E18) {
        n18 = k1E17;
        ++x;
    }
    // The second rounding looks at the 16th digit alone: 0.xxx4999... that
    // became xxx5 at 18 digits rounds up, as intended.
    std::uint64_t d15 = n18 / 1000;
    if (n18 / 100 % 10 >= 5)
        ++d15;
    if (d15 == k1E15) {
        d15 = k1E14;
        ++x;
    }
    return {d15, x};
}

}  // namespace

FloatText FormatFloat(Extended value, const TFormatSettings &settings) noexcept
{
    FloatText out;
    const auto literal = [&out](std::u16string_view text) {
        text.copy(out.text, text.size());
        out.length = static_cast<std::uint8_t>(text.size());
        return out;
    };
    std::uint64_t m = 0;
    int e = 0;
    bool negative = false;
    switch (decode(value, m, e, negative)) {
    case Kind::Zero:
        return literal(u"0");
    case Kind::Infinite:
        return literal(negative ? u"-INF" : u"INF");
    case Kind::NotANumber:
        return literal(u"NAN");
    case Kind::Finite:
        break;
    }
    const Digits digits = toDigits(m, e);

    // Trailing zeros go first, in large steps, so that only the k digits
    // that are shown get written; then two digits per step from the end. A
    // digit at a time is a chain of fifteen dependent divisions, which
    // dominated the whole conversion.
    std::uint64_t rest = digits.d15;
    int k = 15;
    if (rest % 100000000 == 0) {
        rest /= 100000000;
        k -= 8;
    }
    if (rest % 10000 == 0) {
        rest /= 10000;
        k -= 4;
    }
    if (rest % 100 == 0) {
        rest /= 100;
        k -= 2;
    }
    if (rest % 10 == 0) {
        rest /= 10;
        k -= 1;
    }
    char16_t d[16];
    int i = k;
    for (; i >= 2; i -= 2) {
        const auto pair = static_cast<unsigned>(rest % 100);
        rest /= 100;
        d[i - 2] = static_cast<char16_t>(kDigitPairs[2 * pair]);
        d[i - 1] = static_cast<char16_t>(kDigitPairs[2 * pair + 1]);
    }
    if (i == 1)
        d[0] = static_cast<char16_t>(u'0' + rest);

    const char16_t sep = settings.DecimalSeparator;
    const int x = digits.x;
    char16_t *const buf = out.text;
    int len = 0;
    if (negative)
        buf[len++] = u'-';
    if (x >= 0 && x <= 14) {
        for (int i = 0; i <= x; ++i)
            buf[len++] = i < k ? d[i] : u'0';
        if (k > x + 1) {
            buf[len++] = sep;
            for (int i = x + 1; i < k; ++i)
                buf[len++] = d[i];
        }
    } else if (x < 0 && x >= -4) {
        buf[len++] = u'0';
        buf[len++] = sep;
        for (int i = 0; i < -x - 1; ++i)
            buf[len++] = u'0';
        for (int i = 0; i < k; ++i)
            buf[len++] = d[i];
    } else {
        buf[len++] = d[0];
        if (k > 1) {
            buf[len++] = sep;
            for (int i = 1; i < k; ++i)
                buf[len++] = d[i];
        }
        buf[len++] = u'E';
        if (x < 0)
            buf[len++] = u'-';
        char16_t exp[6];
        int n = 0;
        for (unsigned a = static_cast<unsigned>(x < 0 ? -x : x); a; a /= 10)
            exp[n++] = static_cast<char16_t>(u'0' + a % 10);
        while (n)
            buf[len++] = exp[--n];
    }
    out.length = static_cast<std::uint8_t>(len);
    return out;
}

std::u16string FloatToStr(Extended value, const TFormatSettings &settings)
{
    return std::u16string(FormatFloat(value, settings).view());
}

std::u16string FloatToStr(Extended value) { return FloatToStr(value, FormatSettings); }

}  // namespace numtext
