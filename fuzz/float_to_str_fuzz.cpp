// FloatToStr on every 80-bit pattern: the reference text for canonical
// finite values, "INF"/"NAN" otherwise, and a text that reads back to itself.
// Input: 10 bytes of the value (zero padded); an 11th byte with its low bit
// set selects ',' as the decimal separator.

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "number_text/number_text.h"
#include "reference_text.h"
#include "test_util.h"

using numtext::Extended;
using numtext::test::bitsOf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    unsigned char bytes[10] = {};
    std::memcpy(bytes, data, size < 10 ? size : 10);
    const char separator = size > 10 && (data[10] & 1) ? ',' : '.';
    const numtext::TFormatSettings settings{static_cast<char16_t>(separator)};

    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const Extended v = Extended::FromBits(signExponent, significand);
    const int biased = v.BiasedExponent();
    const bool integerBit = significand >> 63;

    const std::u16string text = numtext::FloatToStr(v, settings);
    const std::string got = numtext::ToUtf8(text);
    FUZZ_CHECK(got.size() <= 23, "%s: '%s' is too long", bitsOf(v).c_str(), got.c_str());

    if (biased == 0x7FFF || (biased != 0 && !integerBit)) {
        const char *want = !v.IsInfinite() ? "NAN" : v.SignBit() ? "-INF" : "INF";
        FUZZ_CHECK(got == want, "%s: '%s', want '%s'", bitsOf(v).c_str(), got.c_str(), want);
        Extended ignored;
        FUZZ_CHECK(!numtext::TryStrToFloat(text, ignored, settings), "'%s' reads as a number", got.c_str());
        return 0;
    }
    // A pseudo-denormal has the value of the normal number with exponent 1.
    const Extended canonical =
        biased == 0 && integerBit
            ? Extended::FromBits(static_cast<std::uint16_t>((signExponent & 0x8000) | 1), significand)
            : v;
#if CPC_HAVE_X87
    const std::string want = numtext::test::referenceText(numtext::test::L(canonical), separator);
    FUZZ_CHECK(got == want, "%s: '%s', want '%s'", bitsOf(v).c_str(), got.c_str(), want.c_str());
#endif

    Extended back;
    FUZZ_CHECK(numtext::TryStrToFloat(text, back, settings), "'%s' does not read back", got.c_str());
    // Fifteen digits survive the trip in the normal range; subnormals may
    // hold fewer significant bits than the text has digits.
    if (canonical.BiasedExponent() != 0) {
        const std::string again = numtext::ToUtf8(numtext::FloatToStr(back, settings));
        FUZZ_CHECK(again == got, "'%s' reads back as %s, which prints as '%s'", got.c_str(), bitsOf(back).c_str(),
                   again.c_str());
    }
    return 0;
}
