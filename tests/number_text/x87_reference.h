#pragma once
// Extended against the x87 unit, operation by operation: the same operands go
// once through our integer arithmetic and once through the hardware's
// long double, and the outcomes (the result's bits, or the fault raised) must
// be the same. Shared by the differential test, the long sweep benchmark and
// the fuzz target; only where CPC_HAVE_X87 holds.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "number_text/errors.h"
#include "number_text/extended_detail.h"
#include "test_util.h"

#if CPC_HAVE_X87

namespace numtext::test::x87 {

// The x87 reference: the checked arithmetic exactly as the program had it
// while Extended was the hardware's long double.
namespace reference {

inline long double checked(long double r)
{
    if (std::isfinite(r)) [[likely]]
        return r;
    if (std::isinf(r))
        detail::raiseOverflow();
    detail::raiseInvalidOp();
}

inline long double Add(long double a, long double b) { return checked(a + b); }
inline long double Sub(long double a, long double b) { return checked(a - b); }
inline long double Mul(long double a, long double b) { return checked(a * b); }
inline long double Div(long double a, long double b)
{
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            detail::raiseInvalidOp();
        detail::raiseZeroDivide();
    }
    return checked(a / b);
}

inline double ToDouble(long double v)
{
    const double d = static_cast<double>(v);
    if (std::isinf(d) && !std::isinf(v)) [[unlikely]]
        detail::raiseOverflow();
    return d;
}

}  // namespace reference

// The reference is only the reference with the unit's precision control at
// 64 bits and rounding to nearest (Linux's default; a library loaded into the
// process could change it).
inline bool UnitIsInReferenceMode()
{
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    return (control & 0x0F00) == 0x0300;
}

// The 80 bits moved between the two representations unchanged.
inline long double ToHardware(Extended v)
{
    long double r = 0;
    const std::uint64_t m = v.Significand();
    const std::uint16_t se = v.SignExponent();
    std::memcpy(&r, &m, 8);
    std::memcpy(reinterpret_cast<unsigned char *>(&r) + 8, &se, 2);
    return r;
}

inline Extended FromHardware(long double v)
{
    std::uint64_t m = 0;
    std::uint16_t se = 0;
    std::memcpy(&m, &v, 8);
    std::memcpy(&se, reinterpret_cast<const unsigned char *>(&v) + 8, 2);
    return Extended::FromBits(se, m);
}

enum class Op {
    Add, Sub, Mul, Div, Negate,
    Equal, Less, LessEqual, Greater, GreaterEqual,
    ToDouble, FromDouble, FromInt32, FromInt64, FromUint64,
    Count
};
inline constexpr int kOpCount = static_cast<int>(Op::Count);

inline const char *Name(Op op)
{
    static const char *const names[] = {"Add",      "Sub",        "Mul",       "Div",       "Negate",
                                        "Equal",    "Less",       "LessEqual", "Greater",   "GreaterEqual",
                                        "ToDouble", "FromDouble", "FromInt32", "FromInt64", "FromUint64"};
    return names[static_cast<int>(op)];
}

// The conversions into Extended read raw (a double's bits or an integer);
// the other operations read a and, if binary, b.
inline bool ReadsRaw(Op op) { return op >= Op::FromDouble; }

struct Operands {
    Extended a, b;
    std::uint64_t raw = 0;
};

enum class Fault { None, Overflow, ZeroDivide, InvalidOp };

// What an operation gave: a fault, or bits (an Extended's, a double's, or a
// comparison's 0 and 1).
struct Outcome {
    Fault fault = Fault::None;
    std::uint16_t high = 0;
    std::uint64_t bits = 0;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

inline Outcome Of(Extended v) { return {Fault::None, v.SignExponent(), v.Significand()}; }
inline Outcome Of(bool v) { return {Fault::None, 0, v}; }
// A NaN double counts as NaN alone: the unit keeps the operand's sign and
// payload where ToDoubleMasked gives the one quiet NaN, and the program never
// looks at either.
inline Outcome Of(double v)
{
    return {Fault::None, 0, std::isnan(v) ? 0x7FF8000000000000 : std::bit_cast<std::uint64_t>(v)};
}

template <class F>
Outcome Capture(F f)
{
    try {
        return f();
    } catch (const EOverflow &) {
        return {Fault::Overflow};
    } catch (const EZeroDivide &) {
        return {Fault::ZeroDivide};
    } catch (const EInvalidOp &) {
        return {Fault::InvalidOp};
    }
}

inline Outcome Ours(Op op, const Operands &o)
{
    const Extended a = o.a, b = o.b;
    return Capture([&] {
        switch (op) {
        case Op::Add: return Of(Add(a, b));
        case Op::Sub: return Of(Sub(a, b));
        case Op::Mul: return Of(Mul(a, b));
        case Op::Div: return Of(Div(a, b));
        case Op::Negate: return Of(-a);
        case Op::Equal: return Of(a == b);
        case Op::Less: return Of(a < b);
        case Op::LessEqual: return Of(a <= b);
        case Op::Greater: return Of(a > b);
        case Op::GreaterEqual: return Of(a >= b);
        case Op::ToDouble: return Of(ToDouble(a));
        case Op::FromDouble: return Of(Extended(std::bit_cast<double>(o.raw)));
        case Op::FromInt32: return Of(Extended(static_cast<std::int32_t>(o.raw)));
        case Op::FromInt64: return Of(Extended(static_cast<std::int64_t>(o.raw)));
        case Op::FromUint64: return Of(Extended(o.raw));
        case Op::Count: break;
        }
        return Outcome{};
    });
}

inline Outcome Hardware(Op op, const Operands &o)
{
    const long double a = ToHardware(o.a), b = ToHardware(o.b);
    auto x = [](long double v) { return Of(FromHardware(v)); };
    return Capture([&] {
        switch (op) {
        case Op::Add: return x(reference::Add(a, b));
        case Op::Sub: return x(reference::Sub(a, b));
        case Op::Mul: return x(reference::Mul(a, b));
        case Op::Div: return x(reference::Div(a, b));
        case Op::Negate: return x(-a);
        case Op::Equal: return Of(a == b);
        case Op::Less: return Of(a < b);
        case Op::LessEqual: return Of(a <= b);
        case Op::Greater: return Of(a > b);
        case Op::GreaterEqual: return Of(a >= b);
        case Op::ToDouble: return Of(reference::ToDouble(a));
        case Op::FromDouble: return x(static_cast<long double>(std::bit_cast<double>(o.raw)));
        case Op::FromInt32: return x(static_cast<long double>(static_cast<std::int32_t>(o.raw)));
        case Op::FromInt64: return x(static_cast<long double>(static_cast<std::int64_t>(o.raw)));
        case Op::FromUint64: return x(static_cast<long double>(o.raw));
        case Op::Count: break;
        }
        return Outcome{};
    });
}

inline std::string Describe(const Outcome &r)
{
    static const char *const faults[] = {"", "EOverflow", "EZeroDivide", "EInvalidOp"};
    if (r.fault != Fault::None)
        return faults[static_cast<int>(r.fault)];
    return bitsOf(Extended::FromBits(r.high, r.bits));
}

// Empty when ours and the unit agree; otherwise the operands in hex and both
// outcomes, for the failure message.
inline std::string Disagreement(Op op, const Operands &o)
{
    const Outcome ours = Ours(op, o), unit = Hardware(op, o);
    if (ours == unit)
        return {};
    char raw[24];
    std::snprintf(raw, sizeof raw, "%016llX", static_cast<unsigned long long>(o.raw));
    return std::string(Name(op)) + "(" + (ReadsRaw(op) ? std::string(raw) : bitsOf(o.a) + ", " + bitsOf(o.b)) +
           "): ours " + Describe(ours) + ", x87 " + Describe(unit);
}

// The values where the format's rules change, each with both signs: zeros,
// the denormal range and its edges, ties at the 64th bit, the top of the
// range and one rounding past it, the edges of the double range (for
// ToDouble), and the encodings the checked operations must refuse.
inline std::vector<Extended> EdgeValues()
{
    constexpr std::uint64_t kTop = Extended::kIntegerBit, kOnes = ~std::uint64_t{0};
    constexpr int kBias = Extended::kBias;
    auto at = [](int biased, std::uint64_t m) { return Extended::FromBits(static_cast<std::uint16_t>(biased), m); };
    const Extended positives[] = {
        Extended(),
        at(0, 1), at(0, 2), at(0, 3),           // the smallest denormals
        at(0, kOnes >> 1), at(1, kTop),         // the largest denormal, the smallest normal
        at(1, kTop | 1), at(2, kTop),
        at(0, kTop), at(0, kTop | 1),           // pseudo-denormals: the unit reads them as normals
        Extended(1), at(kBias, kTop | 1), at(kBias, kOnes), at(kBias, kTop | kTop >> 1), Extended(3), Extended(10),
        Decimal(1, 1),
        at(kBias - 64, kTop), at(kBias - 63, kTop | kTop >> 1), at(kBias - 64, kTop | 1),  // half and 1.5 ulps of 1
        // 1 minus this lies just below the midpoint under 1, by a bit that
        // only the sticky part of the subtraction remembers.
        at(kBias - 65, kTop | 1),
        at(kBias + 8191, kTop), at(kBias - 8191, kTop), at(kBias - 8222, kOnes),          // squares at the ends
        // (2^63 + 1)^2 = 2^126 + 2^64 + 1: their product is a denormal that
        // lies half an ulp and a little above its last kept bit.
        at(kBias - 8191, kTop | 1), at(kBias - 8192, kTop | 1),
        Extended::Max(), at(0x7FFE, kOnes - 1), at(0x7FFE, kTop),
        at(0x7FFE - 64, kTop),                                                           // half an ulp of Max
        Extended(DBL_MAX), at(kBias + 1023, kOnes << 10), at(kBias + 1023, kOnes << 11 | 1 << 9),
        at(kBias + 1024, kTop | 1 << 11),  // past the double range by more than a rounding
        Extended(DBL_MIN), at(kBias - 1023, kOnes), Extended(DBL_TRUE_MIN),
        at(kBias - 1075, kTop), at(kBias - 1075, kTop | 1), at(kBias - 1076, kOnes),
        Extended::Infinity(), detail::kDefaultNaN, at(0x7FFF, kTop | kTop >> 1), at(0x7FFF, kTop | 1),
        at(kBias, kTop >> 1), at(kBias, 0), at(0x7FFF, 0),  // unnormals, pseudo-zero, pseudo-infinity
    };
    std::vector<Extended> all;
    for (const Extended v : positives) {
        all.push_back(v);
        all.push_back(-v);
    }
    return all;
}

// Doubles and integers where the conversions into Extended change their rules.
inline std::vector<std::uint64_t> EdgeRaws()
{
    std::vector<std::uint64_t> all;
    for (const double d : {0.0, 1.0, 0.1, DBL_TRUE_MIN, DBL_MIN, DBL_MIN - DBL_TRUE_MIN, DBL_MAX, HUGE_VAL}) {
        all.push_back(std::bit_cast<std::uint64_t>(d));
        all.push_back(std::bit_cast<std::uint64_t>(-d));
    }
    // NaNs quiet and signalling, then integers at the ends of each width.
    const std::uint64_t others[] = {0x7FF8000000000000, 0x7FF0000000000001, 0xFFFFFFFFFFFFFFFF, 0x7FF4000000000123,
                                    0x0,  0x1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x100000000, 0x7FFFFFFFFFFFFFFF,
                                    0x8000000000000000, 0x8000000000000001, 0xFFFFFFFF80000000};
    all.insert(all.end(), std::begin(others), std::end(others));
    return all;
}

// Random operands that land where the rules change far more often than
// uniform bits would: exponents near each other (cancellation, ties in a
// sum), products and quotients aimed at the ends of the range, significands
// with few bits (exact results and ties at the 64th or the 53rd bit), runs
// of ones (rounding up into the next binade), and now and then a zero, an
// infinity, a NaN or an encoding the unit refuses.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

    Operands Next(Op op)
    {
        Operands o;
        o.raw = Raw(op);
        o.a = Value(Exponent());
        switch (op) {
        case Op::Add:
        case Op::Sub:
        case Op::Equal:
        case Op::Less:
        case Op::LessEqual:
        case Op::Greater:
        case Op::GreaterEqual:
            // Mostly within reach of a's significand, so the two overlap.
            o.b = Value(Pick(4) == 0 ? Exponent() : o.a.BiasedExponent() + Spread(70));
            if (Pick(16) == 0)
                o.b = Pick(2) ? o.a : -o.a;
            break;
        case Op::Mul:  // the product's exponent aimed somewhere
            o.b = Value(Target() - o.a.BiasedExponent() + Extended::kBias);
            break;
        case Op::Div:  // likewise the quotient's
            o.b = Value(o.a.BiasedExponent() - Target() + Extended::kBias);
            break;
        case Op::ToDouble:  // mostly within the double's range and at its ends
            if (Pick(4) != 0)
                o.a = Value(Pick(2) ? Extended::kBias + Spread(1100) : Exponent());
            break;
        default:
            break;
        }
        return o;
    }

private:
    std::uint64_t Pick(std::uint64_t n) { return rng_() % n; }
    int Spread(int n) { return static_cast<int>(Pick(2 * n + 1)) - n; }

    int Exponent()
    {
        constexpr int kBias = Extended::kBias;
        switch (Pick(8)) {
        case 0:
        case 1: return 1 + static_cast<int>(Pick(0x7FFE));
        case 2: return kBias + Spread(70);
        case 3: return static_cast<int>(Pick(70));  // denormals and the smallest normals
        case 4: return 0x7FFE - static_cast<int>(Pick(70));
        case 5: return kBias + 1023 + Spread(2);     // the double's ends, for ToDouble
        case 6: return kBias - 1022 - static_cast<int>(Pick(56));
        default: return kBias + Spread(4000);
        }
    }

    // Where a product or quotient should land: the ends of the range often.
    int Target()
    {
        switch (Pick(4)) {
        case 0: return static_cast<int>(Pick(80)) - 10;
        case 1: return 0x7FFE + Spread(10);
        case 2: return Extended::kBias + Spread(70);
        default: return Exponent();
        }
    }

    std::uint64_t Significand()
    {
        constexpr std::uint64_t kTop = Extended::kIntegerBit;
        switch (Pick(8)) {
        case 0: {  // the top t bits only: t = 1..34 gives exact products and ties, 50..66 ties for doubles
            const int t = Pick(2) ? 1 + static_cast<int>(Pick(34)) : 50 + static_cast<int>(Pick(15));
            return (rng_() | kTop) & ~(~std::uint64_t{0} >> t);
        }
        case 1: {  // a run of ones with a few holes
            std::uint64_t m = ~std::uint64_t{0};
            for (int i = static_cast<int>(Pick(3)); i > 0; --i)
                m &= ~(std::uint64_t{1} << Pick(64));
            return m;
        }
        case 2: return kTop | (rng_() >> (1 + Pick(63)));  // 1 plus a little
        case 3: {  // sparse: products with long runs of zeros between their bits
            std::uint64_t m = kTop;
            for (int i = 1 + static_cast<int>(Pick(3)); i > 0; --i)
                m |= std::uint64_t{1} << Pick(64);
            return m;
        }
        default: return rng_() | kTop;
        }
    }

    Extended Value(int biased)
    {
        if (Pick(64) == 0)
            return Special();
        const bool negative = Pick(2) != 0;
        biased = biased < 0 ? 0 : biased > 0x7FFE ? 0x7FFE : biased;
        std::uint64_t m = Significand();
        if (biased == 0)
            m >>= 1 + Pick(63);  // a denormal, from just below the smallest normal down to a few bits
        const Extended v = Extended::FromBits(static_cast<std::uint16_t>(biased), m);
        return negative ? -v : v;
    }

    Extended Special()
    {
        const std::vector<Extended> &edges = Edges();
        return edges[Pick(edges.size())];
    }

    static const std::vector<Extended> &Edges()
    {
        static const std::vector<Extended> edges = EdgeValues();
        return edges;
    }

    std::uint64_t Raw(Op op)
    {
        if (op == Op::FromDouble) {
            const std::uint64_t bits = rng_();
            std::uint64_t exponent = bits >> 52 & 0x7FF;
            switch (Pick(8)) {
            case 0: exponent = 0; break;       // denormal doubles
            case 1: exponent = 0x7FF; break;   // infinities and NaNs
            case 2: exponent = Pick(4); break;
            default: break;
            }
            std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
            if (Pick(8) == 0)
                fraction >>= Pick(53);
            return (bits & std::uint64_t{1} << 63) | exponent << 52 | fraction;
        }
        // Integers of every length, either sign.
        const std::uint64_t v = rng_() >> Pick(64);
        return Pick(2) ? v : 0 - v;
    }

    std::mt19937_64 rng_;
};

}  // namespace numtext::test::x87

#endif  // CPC_HAVE_X87
