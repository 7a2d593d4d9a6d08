#include <cstdint>
#include <limits>

#include "number_text/extended_detail.h"
#include "number_text/number_text.h"
#include "number_text/pow10_tables.h"
#include "number_text/scan.h"

namespace numtext {

namespace {

using detail::isDigit;

// Largest accumulator that still takes "x10 + 9" without wrapping: below it
// the digits are summed exactly in an integer, which is bit for bit what the
// rounded extended steps give while every partial sum fits in 64 bits.
constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::uint64_t>::max() - 9) / 10;

// Exponent digits stop counting once their value reaches this.
constexpr int kExponentStop = 500;

constexpr Extended kTen(10);

bool parseFloat(std::u16string_view s, char16_t separator, Extended &out)
{
    const std::size_t n = s.size();
    std::size_t i = 0;
    detail::skipSpaces(s, i);
    const bool negative = detail::readSign(s, i);
    if (i == n || !(isDigit(s[i]) || s[i] == separator))
        return false;

    std::uint64_t exact = 0;
    Extended rounded;
    bool inExtended = false;
    auto addDigit = [&](char16_t c) {
        const unsigned d = c - u'0';
        if (!inExtended) {
            if (exact <= kExactLimit) {
                exact = exact * 10 + d;
                return;
            }
            rounded = Extended(exact);
            inExtended = true;
        }
        // Two roundings on purpose: the product, then the sum. Once the sum
        // is infinite it stays so and the text is refused below.
        rounded = detail::MulMasked(rounded, kTen);
        rounded = detail::AddMasked(rounded, Extended(d));
    };

    while (i < n && isDigit(s[i]))
        addDigit(s[i++]);
    std::int64_t fractionDigits = 0;
    if (i < n && s[i] == separator) {
        ++i;
        while (i < n && isDigit(s[i])) {
            addDigit(s[i++]);
            ++fractionDigits;
        }
    }
    int exponent = 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        const bool exponentNegative = detail::readSign(s, i);
        while (i < n && isDigit(s[i])) {
            exponent = exponent * 10 + (s[i++] - u'0');
            if (exponent >= kExponentStop)
                break;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    detail::skipSpaces(s, i);
    if (i != n)
        return false;

    Extended value = inExtended ? rounded : Extended(exact);
    const std::int64_t p = exponent - fractionDigits;
    if (p != 0 && !value.IsZero()) {
        // Zero needs no scaling: every factor is positive, and 0 / infinity
        // is still 0. A factor of 1 is skipped for the same reason.
        const std::uint64_t a = p < 0 ? 0 - static_cast<std::uint64_t>(p) : static_cast<std::uint64_t>(p);
        const std::uint64_t small = a % 32, mid = (a / 32) % 16, large = a / 512;
        const Extended largeFactor = large < std::size(detail::kPow10By512) ? detail::kPow10By512[large]
                                                                            : Extended::Infinity();
        const auto scale = p > 0 ? detail::MulMasked : detail::DivMasked;
        if (small)
            value = scale(value, detail::kPow10[small]);
        if (mid)
            value = scale(value, detail::kPow10By32[mid]);
        if (large)
            value = scale(value, largeFactor);
    }
    if (!value.IsFinite())
        return false;
    out = negative ? -value : value;
    return true;
}

}  // namespace

bool TryStrToFloat(std::u16string_view text, Extended &value, const TFormatSettings &settings)
{
    return parseFloat(text, settings.DecimalSeparator, value);
}

Extended StrToFloat(std::u16string_view text, const TFormatSettings &settings)
{
    Extended value;
    if (!parseFloat(text, settings.DecimalSeparator, value))
        throw EConvertError(text, u" is not a valid floating point value");
    return value;
}

}  // namespace numtext
