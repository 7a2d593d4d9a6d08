// StrToInt against a reference built on std::from_chars.

#include <charconv>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "number_text/number_text.h"

namespace {

// Skips leading spaces only, so a trailing space leaves from_chars short of the end and the text
// is refused; an empty or all-space text is refused too.
bool reference(const std::string &s, std::int32_t &out)
{
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    int base = 10;
    // The prefixes are tried in this order and the first match wins, so "0x1F" is read as hex 1F
    // and "-$10" as negative hex 10.
    for (const char *prefix : {"0x", "0X", "$", "x", "X"}) {
        if (s.compare(i, std::string::traits_type::length(prefix), prefix) == 0) {
            base = 16;
            i += std::string::traits_type::length(prefix);
            break;
        }
    }
    // from_chars would take a sign or skip nothing else; only digits may remain.
    if (i == s.size() || s[i] == '-' || s[i] == '+')
        return false;
    std::uint64_t v = 0;
    // Reads into 64 bits, so a 32-bit overflow is still seen below; a value past 64 bits comes
    // back as an error code and is refused.
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    // Hex takes any 32-bit pattern and wraps it: "$FFFFFFFF" gives -1, and "-$1" gives 0u - 1,
    // also -1.
    if (base == 16) {
        if (v > 0xFFFFFFFFu)
            return false;
        const std::uint32_t u = static_cast<std::uint32_t>(v);
        out = static_cast<std::int32_t>(negative ? 0u - u : u);
        return true;
    }
    // Decimal keeps the signed range: "-2147483648" is taken, "2147483648" is refused.
    if (v > (negative ? 2147483648u : 2147483647u))
        return false;
    out = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string narrow(reinterpret_cast<const char *>(data), size);
    std::u16string text(narrow.begin(), narrow.end());
    // Bytes above 0x7F stand for other characters (the fullwidth digits among
    // them), which must all be refused.
    for (char16_t &c : text)
        if (c >= 0x80)
            c = static_cast<char16_t>(0xFF10 + (c & 0xF));

    std::int32_t want = 0;
    bool refValid = reference(narrow, want);
    // A mapped character must be refused, whatever the reference made of the raw byte.
    for (const unsigned char c : narrow)
        if (c >= 0x80)
            refValid = false;

    std::int32_t got = 0;
    const bool accepted = numtext::TryStrToInt(text, got);
    FUZZ_CHECK(accepted == refValid, "'%s': accepted %d, reference %d", narrow.c_str(), accepted, refValid);
    if (accepted) {
        FUZZ_CHECK(got == want, "'%s': %d, reference %d", narrow.c_str(), got, want);
        FUZZ_CHECK(numtext::StrToInt(text) == got, "'%s'", narrow.c_str());
    } else {
        // A refused text must make StrToInt throw EConvertError, whose message quotes the whole
        // text.
        try {
            numtext::StrToInt(text);
            FUZZ_CHECK(false, "'%s': StrToInt accepted what TryStrToInt refused", narrow.c_str());
        } catch (const numtext::EConvertError &e) {
            FUZZ_CHECK(e.Message() == u"'" + text + u"' is not a valid integer value", "'%s': %s", narrow.c_str(),
                       e.what());
        }
    }
    return 0;
}
