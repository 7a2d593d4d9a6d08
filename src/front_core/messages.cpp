#include "front_core/messages.h"

#include "front_core/circle_file.h"
#include "number_text/errors.h"

namespace frontcore {

namespace {

// Unicode's white space, as a text box's own trimming takes it.
bool IsSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A character of the full-width forms (digits, letters, signs) or the
// ideographic space, which Chinese input methods give easily.
bool IsFullWidth(char16_t c) { return (c >= 0xFF01 && c <= 0xFF5E) || c == 0x3000; }

std::u16string Quoted(std::u16string_view text) { return u"“" + std::u16string(text) + u"”"; }

}  // namespace

std::u16string ErrorBoxText(std::u16string_view message)
{
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

std::u16string NumberTip(std::u16string_view text, std::u16string_view example, char16_t decimalSeparator)
{
    const std::u16string how = u"请输入半角数字，例如 " + std::u16string(example);
    bool blank = true;
    for (const char16_t c : text)
        blank = blank && IsSpace(c);
    if (blank)
        return u"这里不能空着。" + how;
    for (const char16_t c : text)
        if (IsFullWidth(c))
            return Quoted(text) + u"里有全角字符。" + how;
    if (text.find(u',') != std::u16string_view::npos && decimalSeparator != u',')
        return u"数字里不要写千位分隔符。" + how;
    return Quoted(text) + u"不是数字。" + how;
}

std::u16string PowerTip(std::u16string_view power)
{
    return numtext::FromUtf8(circlecsv::PowerProblem(numtext::ToUtf8(power)));
}

}  // namespace frontcore
