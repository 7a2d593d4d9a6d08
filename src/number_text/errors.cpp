/*
 * Builds the error messages and the raise helpers, and converts text between UTF-16 and UTF-8.
 * Exception keeps its UTF-16 message and makes the UTF-8 copy once, at construction, so what()
 * only hands out a stored buffer. ToUtf8 joins surrogate pairs and turns a lone surrogate into
 * U+FFFD. FromUtf8 decodes one sequence at a time and turns each byte that starts no valid
 * sequence into U+FFFD.
 */
#include "number_text/errors.h"

#include "number_text/extended_detail.h"

namespace numtext {

// message_ is declared before utf8_, so it is set first, and utf8_ converts the member rather than
// the moved-from parameter.
Exception::Exception(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

EConvertError::EConvertError(std::u16string_view text, std::u16string_view what)
    : Exception(u'\'' + std::u16string(text) + u'\'' + std::u16string(what))
{
}

EOverflow::EOverflow() : EMathError(u"Floating point overflow") {}
EZeroDivide::EZeroDivide() : EMathError(u"Floating point division by zero") {}
EInvalidOp::EInvalidOp() : EMathError(u"Invalid floating point operation") {}

namespace detail {
// Out of line so that the inline checked helpers stay small at every call site.
void raiseOverflow() { throw EOverflow(); }
void raiseZeroDivide() { throw EZeroDivide(); }
void raiseInvalidOp() { throw EInvalidOp(); }
}  // namespace detail

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            // Only a high surrogate directly followed by a low one pairs. Ex: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const bool pairs = c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (pairs) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A lead from 0x80 to 0xC1 (a continuation byte or an overlong two-byte start), or from
        // 0xF5 up (past U+10FFFF), gets length 0 and is refused.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool wellFormed = length > 0 && length <= text.size() - i;
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        wellFormed = wellFormed && c >= least[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!wellFormed) {
            out += u'\uFFFD';
            // Only one byte is skipped, so the bytes after it are tried again as leads.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += length;
    }
    return out;
}

}  // namespace numtext
