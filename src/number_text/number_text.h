#pragma once
// Number text: conversions between UTF-16 text and numbers. Pure standard
// C++ without state: the caller hands in the format settings (the window's
// platform layer reads them from the user's locale).
//
// Only the decimal separator is a setting. A thousands separator is never
// accepted and never written.

#include <cstdint>
#include <string>
#include <string_view>

#include "errors.h"
#include "extended.h"

namespace numtext {

struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
};

// ---------------------------------------------------------------------------
// StrToFloat: text -> extended.
// Accepts, in order: spaces (U+0020 only), an optional sign, digits, an
// optional decimal separator with digits, an optional exponent ("E"/"e",
// optional sign, digits; a letter without digits means exponent 0, so "1E",
// "1E+" and "1E-" are all 1), spaces. At least one digit or the separator
// must follow the sign: ".5" is 0.5, "5." is 5, a lone separator is 0.
// Exponent digits are read while their value stays below 500; the digit that
// reaches 500 or more is the last one allowed ("1E999" is accepted,
// "1E5000" is not, "1E0000000002" is 100).
// Value: all the digits, those after the separator too, accumulated as an
// extended integer (x10, then + d, each step rounded to nearest, ties to
// even), then scaled by 10^p, p = exponent - fraction digits, through up to
// three extended factors 10^(|p| mod 32), 10^(32*((|p| div 32) mod 16)),
// 10^(512*(|p| div 512)), applied in that order, each the extended value
// nearest to that power (infinity from 10^5120 on), each step rounded to
// nearest; multiplied for p > 0, divided for p < 0; then negated after "-".
// For at most 19 digits and |p| <= 27 this is the nearest extended value.
// "-0" and "-." give negative zero; underflow to zero is silent.
// A value beyond the extended range is invalid, and so is a text whose
// digits alone pass it while they accumulate (about 4933 digits, trailing
// fraction zeros included). Linear in the length of the text.
// Errors: EConvertError "'<text>' is not a valid floating point value".
// Ex: StrToFloat(u"  -12.5e1 ") == -125; StrToFloat(u"1E") == 1.
// Ex: StrToFloat(u"1,5") raises (with '.'); with ',' as separator it is 1.5.
Extended StrToFloat(std::u16string_view text, const TFormatSettings &settings);
// The same without raising: false where StrToFloat would raise, and then
// value is left as it was.
bool TryStrToFloat(std::u16string_view text, Extended &value, const TFormatSettings &settings);

// ---------------------------------------------------------------------------
// StrToInt: text -> 32-bit signed integer.
// Accepts leading spaces (U+0020 only), an optional sign, then decimal
// digits, or a hex prefix ("$", "x", "X", "0x", "0X") and at least one hex
// digit; then the end (no trailing spaces). Decimal: -2147483648 ...
// 2147483647, leading zeros allowed (never octal). Hex: a value up to
// FFFFFFFF (leading zeros allowed), taken as 32-bit two's complement, negated
// modulo 2^32 after "-": "-$80000000" is -2147483648, "-$FFFFFFFF" is 1.
// A prefix without digits ("$", "0x", "-0x") is invalid.
// Errors: EConvertError "'<text>' is not a valid integer value".
// Ex: StrToInt(u"$FFFFFFFF") == -1; StrToInt(u" -0x10") == -16.
// Ex: StrToInt(u"12 ") and StrToInt(u"2147483648") raise.
std::int32_t StrToInt(std::u16string_view text);
// The same without raising: false, value untouched, where StrToInt raises.
bool TryStrToInt(std::u16string_view text, std::int32_t &value);

// ---------------------------------------------------------------------------
// FloatToStr: extended -> text, general format, 15 significant digits.
// Zero (also negative zero) gives "0". Otherwise the exact value is scaled to
// an 18-digit integer rounded to nearest (ties to even), which is then cut to
// 15 digits rounding half up in magnitude by the 16th digit alone, trailing
// zeros dropped. The two roundings are deliberate: 1.234567890123454996
// gives 1.23456789012346, where one rounding to 15 digits would end in 5.
// With X the power of ten of the first digit: fixed notation for
// -4 <= X <= 14, else scientific ("d[.ddd]E[-]X", no "+", no leading zeros
// in X). Negative values start with "-". Infinity and NaN, which the checked
// arithmetic never produces, give "INF", "-INF" and "NAN"; so do encodings
// the floating-point unit refuses as operands (unnormals: "NAN").
// Ex: FloatToStr(Extended(1e15)) == u"1E15";
//     FloatToStr(Div(Extended(1), Extended(3))) == u"0.333333333333333".
// Ex: FloatToStr(Decimal(1, 5)) == u"1E-5"; with ',' FloatToStr(Extended(12.5)) == u"12,5".
// The longest text has 23 characters, as in -1.23456789012346E-4951.
std::u16string FloatToStr(Extended value, const TFormatSettings &settings);

}  // namespace numtext
