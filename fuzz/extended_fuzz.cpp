// Extended against the x87 unit on any bytes: the first difference in bits
// or in the fault raised aborts with both operands in hex.
// Input: 10 bytes of a (significand then sign and exponent, as the unit
// stores them), 10 bytes of b, then an operation selector; missing bytes are
// zero. The conversions from a double or an integer read a's first 8 bytes.

#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "x87_reference.h"

#if !CPC_HAVE_X87
#error "the extended fuzz target needs the x87 unit as its reference"
#endif

namespace {

numtext::Extended operandAt(const unsigned char *bytes)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return numtext::Extended::FromBits(signExponent, significand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace numtext::test::x87;
    static const bool referenceMode = UnitIsInReferenceMode();
    FUZZ_CHECK(referenceMode, "the x87 does not round to 64 bits, to nearest");

    unsigned char bytes[21] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    const Op op = static_cast<Op>(bytes[20] % kOpCount);
    Operands o{operandAt(bytes), operandAt(bytes + 10), 0};
    std::memcpy(&o.raw, bytes, 8);
    const std::string why = Disagreement(op, o);
    FUZZ_CHECK(why.empty(), "%s", why.c_str());
    return 0;
}
