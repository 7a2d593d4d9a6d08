#pragma once
// The texts a player reads when something is wrong, the same on every front
// end: the error box's text, and the tips that say what is wrong with a
// number and how to write it.

#include <string>
#include <string_view>

namespace frontcore {

// The error box's text: the message, plus a full stop when its last
// character's code is above that of "." (so ")" or "." end it as is).
// Ex: "'x' is not a valid floating point value" -> "... value."
std::u16string ErrorBoxText(std::u16string_view message);

// What a result or computed value that a calculation has not brought up to
// date is called: its accessible description, and its note in a copy.
inline constexpr std::u16string_view kStaleDescription = u"未更新";

// What is wrong with a number box's text and how to write it; `example` is
// a text the box takes, `decimalSeparator` the one numbers are read with.
// Ex: u"9８", u"98", '.' -> "“9８”里有全角字符。请输入半角数字，例如 98"
// Ex: u"25,000", u"25000", '.' -> "数字里不要写千位分隔符。请输入半角数字，例如 25000"
std::u16string NumberTip(std::u16string_view text, std::u16string_view example, char16_t decimalSeparator);

// Why a bond's power cannot stay, and how to write it; empty when it can
// (an empty power can).
// Ex: u"1,200" -> "对方个人战斗力“1,200”不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000"
std::u16string PowerTip(std::u16string_view power);

}  // namespace frontcore
