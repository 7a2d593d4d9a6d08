// The portable 128-bit product and quotient against the compiler's 128-bit
// integer, wherever there is one: edge inputs, then random ones of every
// length.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "number_text/wide.h"

#if defined(__SIZEOF_INT128__)

namespace {

using numtext::detail::PortableWideProduct;
using numtext::detail::PortableWideQuotient;
using numtext::detail::U128;
using u128 = unsigned __int128;

#if CPC_LONG_SWEEPS
constexpr long kRandomCases = 50'000'000;
#else
constexpr long kRandomCases = 2'000'000;
#endif

// Where the 32-bit digits and the quotient digit estimates change their
// paths: empty and full halves, a divisor's top digit at its smallest.
const std::uint64_t kEdges[] = {0,          1,          2,          3,          0xFFFFFFFF, 0x100000000, 0x100000001,
                                0x7FFFFFFF, 0x80000000, 0x80000001, 0x7FFFFFFFFFFFFFFF,  0x8000000000000000,
                                0x8000000000000001,     0x80000000FFFFFFFF,     0xFFFFFFFF00000000,
                                0xFFFFFFFFFFFFFFFE,     0xFFFFFFFFFFFFFFFF};

std::uint64_t Hex(u128 v, bool high) { return static_cast<std::uint64_t>(high ? v >> 64 : v); }

// Counts the disagreements and shows the first few, operands in hex.
class Tally {
public:
    void Product(std::uint64_t a, std::uint64_t b)
    {
        const u128 want = static_cast<u128>(a) * b;
        const U128 got = PortableWideProduct(a, b);
        if ((got.hi != Hex(want, true) || got.lo != Hex(want, false)) && ++mismatches_ <= 10)
            ADD_FAILURE() << std::hex << a << " * " << b << ": got " << got.hi << ":" << got.lo;
    }
    // n.hi must be below d, so that the quotient fits in 64 bits.
    void Quotient(U128 n, std::uint64_t d)
    {
        const u128 v = static_cast<u128>(n.hi) << 64 | n.lo;
        std::uint64_t remainder = 0;
        const std::uint64_t q = PortableWideQuotient(n, d, remainder);
        if ((q != static_cast<std::uint64_t>(v / d) || remainder != static_cast<std::uint64_t>(v % d)) &&
            ++mismatches_ <= 10)
            ADD_FAILURE() << std::hex << n.hi << ":" << n.lo << " / " << d << ": got " << q << " rem " << remainder;
    }
    ~Tally() { EXPECT_EQ(mismatches_, 0); }

private:
    long mismatches_ = 0;
};

TEST(WideArithmetic, PortableFormsAgreeOnEdges)
{
    Tally tally;
    for (const std::uint64_t a : kEdges)
        for (const std::uint64_t b : kEdges) {
            tally.Product(a, b);
            if (b == 0)
                continue;
            // The largest dividends allowed, and ones with an edge as their low half.
            tally.Quotient({b - 1, ~std::uint64_t{0}}, b);
            tally.Quotient({a % b, a}, b);
            tally.Quotient({(b - 1) / 2, a}, b);
        }
}

TEST(WideArithmetic, PortableFormsAgreeOnRandomInputs)
{
    std::mt19937_64 rng(17);
    // Each operand of a random length, so short divisors and products with
    // empty halves come often.
    auto any = [&] { return rng() >> (rng() % 64); };
    Tally tally;
    for (long i = 0; i < kRandomCases; ++i) {
        tally.Product(any(), any());
        std::uint64_t d = any();
        if (d == 0)
            d = 1;
        tally.Quotient({rng() % 4 == 0 ? d - 1 : any() % d, any() | (rng() & 1)}, d);
    }
}

}  // namespace

#endif  // __SIZEOF_INT128__
