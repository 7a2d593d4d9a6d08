// FloatToStr on every 80-bit pattern: the reference text for canonical
// finite values, "INF"/"NAN" otherwise, and a text that reads back to itself.
// Input: 10 bytes of the value (zero padded); an 11th byte with its low bit
// set selects ',' as the decimal separator.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "number_text/number_text.h"
#include "reference_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    unsigned char bytes[16] = {};
    std::memcpy(bytes, data, size < 10 ? size : 10);
    const char separator = size > 10 && (data[10] & 1) ? ',' : '.';
    const numtext::TFormatSettings settings{static_cast<char16_t>(separator)};

    long double v = 0;
    std::memcpy(&v, bytes, 10);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const int biased = signExponent & 0x7FFF;
    const bool integerBit = significand >> 63;

    const std::u16string text = numtext::FloatToStr(v, settings);
    const std::string got = numtext::ToUtf8(text);
    FUZZ_CHECK(got.size() <= 23, "%La: '%s' is too long", v, got.c_str());

    if (biased == 0x7FFF || (biased != 0 && !integerBit)) {
        const bool infinity = biased == 0x7FFF && significand == std::uint64_t{1} << 63;
        const char *want = !infinity ? "NAN" : (signExponent & 0x8000) ? "-INF" : "INF";
        FUZZ_CHECK(got == want, "bits %04x %016llx: '%s', want '%s'", signExponent,
                   static_cast<unsigned long long>(significand), got.c_str(), want);
        long double ignored;
        FUZZ_CHECK(!numtext::TryStrToFloat(text, ignored, settings), "'%s' reads as a number", got.c_str());
        return 0;
    }
    // A pseudo-denormal has the value of the normal number with exponent 1.
    long double canonical = v;
    if (biased == 0 && integerBit) {
        const std::uint16_t normal = static_cast<std::uint16_t>((signExponent & 0x8000) | 1);
        std::memcpy(reinterpret_cast<unsigned char *>(&canonical) + 8, &normal, 2);
    }
    const std::string want = numtext::test::referenceText(canonical, separator);
    FUZZ_CHECK(got == want, "%La: '%s', want '%s'", canonical, got.c_str(), want.c_str());

    long double back = 0;
    FUZZ_CHECK(numtext::TryStrToFloat(text, back, settings), "'%s' does not read back", got.c_str());
    // Fifteen digits survive the trip in the normal range; subnormals may
    // hold fewer significant bits than the text has digits.
    if (std::fabs(canonical) >= LDBL_MIN) {
        const std::string again = numtext::ToUtf8(numtext::FloatToStr(back, settings));
        FUZZ_CHECK(again == got, "'%s' reads back as %La, which prints as '%s'", got.c_str(), back, again.c_str());
    }
    return 0;
}
