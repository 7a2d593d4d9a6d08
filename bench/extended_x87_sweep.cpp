// The long run of the differential test: N random cases per operation of
// Extended against the x87 unit (operands aimed at the edges, see
// tests/number_text/x87_reference.h), with the cases, the mismatches and the
// throughput of each. Exits non-zero on any mismatch.
// Run: extended_x87_sweep [CASES_PER_OPERATION [SEED]]   (default 10^7, seed 1)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "x87_reference.h"

int main(int argc, char **argv)
{
    using namespace numtext::test::x87;
    const long perOp = argc > 1 ? std::atol(argv[1]) : 10'000'000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 1;
    if (perOp <= 0) {
        std::fprintf(stderr, "usage: %s [CASES_PER_OPERATION [SEED]]\n", argv[0]);
        return 2;
    }
    if (!UnitIsInReferenceMode()) {
        std::fprintf(stderr, "the x87 does not round to 64 bits, to nearest: no reference\n");
        return 2;
    }
    long total = 0, totalMismatches = 0;
    const auto start = std::chrono::steady_clock::now();
    std::printf("%-13s %12s %10s %14s\n", "operation", "cases", "mismatches", "cases/s");
    for (int i = 0; i < kOpCount; ++i) {
        const Op op = static_cast<Op>(i);
        OperandSource source(seed * 1000003 + static_cast<unsigned>(i));
        long mismatches = 0;
        const auto opStart = std::chrono::steady_clock::now();
        for (long n = 0; n < perOp; ++n) {
            const std::string why = Disagreement(op, source.Next(op));
            if (!why.empty() && ++mismatches <= 5)
                std::printf("MISMATCH %s\n", why.c_str());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - opStart).count();
        std::printf("%-13s %12ld %10ld %14.0f\n", Name(op), perOp, mismatches, perOp / seconds);
        std::fflush(stdout);
        total += perOp;
        totalMismatches += mismatches;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-13s %12ld %10ld %14.0f   (%.1f s, seed %lu)\n", "all", total, totalMismatches, total / seconds,
                seconds, seed);
    return totalMismatches == 0 ? 0 : 1;
}
