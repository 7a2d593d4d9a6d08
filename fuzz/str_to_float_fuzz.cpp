// StrToFloat against a separately written reader of the same syntax and,
// where long double is the x87's format, against glibc's strtold: bit for
// bit where the nearest value is promised, within the rounding of the
// accumulation elsewhere.
// Input: the text, one byte per character; a leading 0x01 byte selects ','
// as the decimal separator.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "number_text/number_text.h"
#include "test_util.h"

using numtext::Extended;
using numtext::test::hexOf;

namespace {

struct Reading {
    std::string cText;            // the same number in strtold's syntax
    long digits = 0;              // all mantissa digits
    long significantDigits = 0;   // without leading zeros
    long p = 0;                   // exponent less fraction digits
    bool negative = false;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<Reading> read(const std::string &s, char separator)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const std::string t = s.substr(first, s.find_last_not_of(' ') + 1 - first);
    Reading r;
    std::size_t i = 0;
    std::string sign;
    if (t[i] == '+' || t[i] == '-') {
        r.negative = t[i] == '-';
        sign = t.substr(i++, 1);
    }
    auto digitRun = [&] {
        const std::size_t from = i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        return t.substr(from, i - from);
    };
    const std::string whole = digitRun();
    std::string fraction;
    bool separatorSeen = false;
    if (i < t.size() && t[i] == separator) {
        separatorSeen = true;
        ++i;
        fraction = digitRun();
    }
    if (whole.empty() && !separatorSeen)
        return std::nullopt;
    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            exponentNegative = t[i++] == '-';
        while (i < t.size() && isDigit(t[i]) && exponent < 500)
            exponent = exponent * 10 + (t[i++] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != t.size())
        return std::nullopt;
    const std::string all = whole + fraction;
    r.digits = static_cast<long>(all.size());
    const std::size_t lead = all.find_first_not_of('0');
    r.significantDigits = lead == std::string::npos ? 0 : static_cast<long>(all.size() - lead);
    r.p = exponent - static_cast<long>(fraction.size());
    r.cText = sign + (whole.empty() ? "0" : whole) + "." + fraction + "e" + std::to_string(exponent);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    numtext::TFormatSettings settings{u'.'};
    if (size > 0 && data[0] == 0x01) {
        settings.DecimalSeparator = u',';
        ++data;
        --size;
    }
    const std::string narrow(reinterpret_cast<const char *>(data), size);
    std::u16string text(narrow.begin(), narrow.end());
    bool ascii = true;
    for (char16_t &c : text) {
        if (c >= 0x80) {  // stands for other characters, fullwidth digits among them
            c = static_cast<char16_t>(0xFF10 + (c & 0xF));
            ascii = false;
        }
    }
    const auto reading = ascii ? read(narrow, static_cast<char>(settings.DecimalSeparator)) : std::nullopt;
    const char *shown = size < 200 ? narrow.c_str() : "(long text)";

    Extended got;
    const bool accepted = numtext::TryStrToFloat(text, got, settings);
    if (!accepted) {
        try {
            numtext::StrToFloat(text, settings);
            FUZZ_CHECK(false, "'%s': StrToFloat accepted what TryStrToFloat refused", shown);
        } catch (const numtext::EConvertError &e) {
            FUZZ_CHECK(e.Message() == u"'" + text + u"' is not a valid floating point value", "'%s': %s", shown,
                       e.what());
        }
    }
    if (!reading) {
        FUZZ_CHECK(!accepted, "'%s': accepted, the reference reader refuses it", shown);
        return 0;
    }
#if CPC_HAVE_X87
    const long double want = std::strtold(reading->cText.c_str(), nullptr);
    const std::string wantHex = hexOf(numtext::test::X(want));
    if (!accepted) {
        // Only a value beyond the range, or digits that pass it while they
        // accumulate, may refuse a well-formed text.
        FUZZ_CHECK(reading->significantDigits >= 4933 || std::fabs(want) >= LDBL_MAX / 2,
                   "'%s': refused, strtold gives %s", shown, wantHex.c_str());
        return 0;
    }
#else
    if (!accepted)
        return 0;
#endif
    const std::string gotHex = hexOf(got);
    FUZZ_CHECK(got.IsFinite(), "'%s'", shown);
    FUZZ_CHECK(numtext::StrToFloat(text, settings).SameBits(got), "'%s'", shown);
    FUZZ_CHECK(got.SignBit() == reading->negative, "'%s': %s has the wrong sign", shown, gotHex.c_str());
    if (reading->p <= -5120) {
        // The factor 10^(512 * (|p| div 512)) lies beyond the extended range
        // from 10^5120 on, so it is infinite and the quotient is zero,
        // however large the accumulated digits.
        FUZZ_CHECK(got.IsZero(), "'%s': %s, the rules give zero", shown, gotHex.c_str());
    }
#if CPC_HAVE_X87
    if (reading->digits <= 19 && std::labs(reading->p) <= 27) {
        FUZZ_CHECK(got.SameBits(numtext::test::X(want)), "'%s': %s, nearest is %s", shown, gotHex.c_str(),
                   wantHex.c_str());
    } else if (reading->p > -5120) {
        // Each accumulation step and each factor adds at most half an ulp.
        const long double tolerance =
            (2 * reading->significantDigits + 8) * LDBL_EPSILON * std::fabs(want) + 2 * LDBL_TRUE_MIN;
        FUZZ_CHECK(std::fabs(numtext::test::L(got) - want) <= tolerance, "'%s': %s, nearest is %s", shown,
                   gotHex.c_str(), wantHex.c_str());
    }
#endif
    // Whatever was read prints as a text that reads back.
    Extended again;
    const std::u16string printed = numtext::FloatToStr(got, settings);
    FUZZ_CHECK(numtext::TryStrToFloat(printed, again, settings), "'%s': printed as '%s' which does not read back",
               shown, numtext::ToUtf8(printed).c_str());
    return 0;
}
