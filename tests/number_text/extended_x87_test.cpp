// Extended against the x87 unit, bit for bit and fault for fault, on the edge
// tables and on random operands aimed at them (see x87_reference.h). The long
// run is bench/extended_x87_sweep, and fuzz/extended_fuzz feeds both any bytes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "x87_reference.h"

#if CPC_HAVE_X87

namespace numtext::test::x87 {
// Names the operation in a failing case's parameter.
inline void PrintTo(Op op, std::ostream *os) { *os << Name(op); }
}  // namespace numtext::test::x87

namespace {

using numtext::Extended;
using namespace numtext::test::x87;

#if CPC_LONG_SWEEPS
constexpr long kRandomCases = 20'000'000;
#else
constexpr long kRandomCases = 1'000'000;
#endif

// Counts the disagreements and shows the first few, operands in hex.
class Tally {
public:
    void Check(Op op, const Operands &o)
    {
        const std::string why = Disagreement(op, o);
        if (!why.empty() && ++mismatches_ <= 10)
            ADD_FAILURE() << why;
        ++cases_;
    }
    ~Tally() { EXPECT_EQ(mismatches_, 0) << "of " << cases_ << " cases"; }

private:
    long cases_ = 0, mismatches_ = 0;
};

class ExtendedVsX87 : public ::testing::TestWithParam<Op> {
protected:
    void SetUp() override { ASSERT_TRUE(UnitIsInReferenceMode()) << "the x87 does not round to 64 bits, to nearest"; }
};

TEST_P(ExtendedVsX87, AgreesOnTheEdgeTables)
{
    const Op op = GetParam();
    Tally tally;
    if (ReadsRaw(op)) {
        for (const std::uint64_t raw : EdgeRaws())
            tally.Check(op, {{}, {}, raw});
        return;
    }
    const std::vector<Extended> edges = EdgeValues();
    for (const Extended a : edges)
        for (const Extended b : edges)
            tally.Check(op, {a, b, 0});
}

TEST_P(ExtendedVsX87, AgreesOnRandomOperands)
{
    const Op op = GetParam();
    OperandSource source(0x5EED0000 + static_cast<unsigned>(op));
    Tally tally;
    for (long i = 0; i < kRandomCases; ++i)
        tally.Check(op, source.Next(op));
}

std::vector<Op> AllOps()
{
    std::vector<Op> ops;
    for (int i = 0; i < kOpCount; ++i)
        ops.push_back(static_cast<Op>(i));
    return ops;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, ExtendedVsX87, ::testing::ValuesIn(AllOps()),
                         [](const auto &info) { return std::string(Name(info.param)); });

}  // namespace

#endif  // CPC_HAVE_X87
