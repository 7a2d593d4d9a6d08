/*
 * Turns a circle file's bytes into text for import, and circle records back into a CSV text and a
 * file name. DecodeCircleFile refuses a file over kMaxFileBytes, sends a UTF-16 file to
 * DecodeUtf16 and decodes everything else as UTF-8; an unmarked file that is not UTF-8 is only
 * checked against GB18030's byte structure and comes back with gb18030 set and no text, for the
 * front end's decoder. ImportCircle reads decoded text through circlecsv::ReadCircleFile and lays
 * the records over the current row count. Every refusal ends with kNothingImported and, where a
 * place is known, names a line counted in the bytes.
 */
#include "front_core/circle_io.h"

#include <algorithm>

#include "front_core/circle_file.h"
#include "front_core/delimited.h"
#include "number_text/errors.h"

namespace frontcore {

namespace {

// No records; the reason followed by kNothingImported.
CircleImport Refused(std::u16string_view why) { return {{}, std::u16string(why) + std::u16string(kNothingImported)}; }

const std::string kCutOff = "文件在一个字符的中间结束：最后一个字符不完整，文件可能没有保存完";
const std::string kOddUtf16 =
    "文件开头的字节顺序标记表明它是 UTF-16 编码，但它的字节数是奇数：最后一个字符不完整";
const std::string kLoneSurrogate = "有一个不成对的 UTF-16 代理项，它不是完整的字符";
const std::string kUtf8MarkLies = "文件开头的字节顺序标记表明它是 UTF-8 编码，但这一行的字节不是 UTF-8";
const std::string kUtf16MarkLies = "文件开头的字节顺序标记表明它是 UTF-16 编码，但它的内容不是 UTF-16 文本";
const std::string kNul = "有空字符（U+0000），文件的内容与它的编码不符";

DecodedFile Refused(int line, const std::string &reason)
{
    DecodedFile refused;
    refused.refusal = numtext::FromUtf8(circlecsv::Refusal{line, reason}.Message()) + std::u16string(kNothingImported);
    return refused;
}

int LineAt(std::string_view bytes, std::size_t at)
{
    return 1 + int(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(at), '\n'));
}

void Append(std::u16string &text, char32_t code)
{
    // One unit below 0x10000, else a surrogate pair; e.g. U+1F600: 0xF600 >> 10 = 0x3D gives
    // 0xD83D, 0xF600 & 0x3FF = 0x200 gives 0xDE00.
    if (code < 0x10000) {
        text += char16_t(code);
        return;
    }
    text += char16_t(0xD800 + ((code - 0x10000) >> 10));
    text += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
}

constexpr std::size_t kCut = std::string_view::npos;

// The length of the UTF-8 sequence at `at` (shortest forms, no surrogates,
// nothing past U+10FFFF); 0 when the bytes there are none, kCut when the
// end of the bytes cuts one off.
std::size_t Utf8Length(std::string_view bytes, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    const unsigned lead = byte(0);
    // Leads C0, C1 and F5 to FF, and a stray continuation byte 80 to BF, give length 0.
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    for (std::size_t k = 1; k < length; ++k) {
        // A sequence running past the end is kCut even when its earlier bytes were fine.
        if (at + k >= bytes.size())
            return kCut;
        const bool second = k == 1;
        // Narrows the second byte: at least A0 after E0 and 90 after F0 (no overlong forms), at
        // most 9F after ED (no surrogates) and 8F after F4 (nothing past U+10FFFF); e.g. ED A0 80
        // gives 0.
        const unsigned low = second && lead == 0xE0 ? 0xA0 : second && lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = second && lead == 0xED ? 0x9F : second && lead == 0xF4 ? 0x8F : 0xBF;
        if (byte(k) < low || byte(k) > high)
            return 0;
    }
    return length;
}

// GB18030's byte structure, whose tables the front end's decoder has: one
// ASCII byte; a lead 81-FE then 40-7E or 80-FE; or a lead, 30-39, 81-FE,
// 30-39. Nothing is decoded here.
DecodedFile CheckGb18030(std::string_view bytes)
{
    const auto in = [&bytes](std::size_t at, unsigned low, unsigned high) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        return byte >= low && byte <= high;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = 0;
        // A NUL byte is refused before its range is checked.
        if (bytes[at] == '\0')
            return Refused(LineAt(bytes, at), kNul);
        if (in(at, 0x00, 0x7F))
            length = 1;
        else if (in(at, 0x81, 0xFE) && at + 1 < bytes.size())
            length = in(at + 1, 0x30, 0x39) ? 4 : in(at + 1, 0x40, 0x7E) || in(at + 1, 0x80, 0xFE) ? 2 : 0;
        else if (in(at, 0x81, 0xFE))
            return Refused(LineAt(bytes, at), kCutOff);
        if (length == 4 && at + 3 >= bytes.size())
            return Refused(LineAt(bytes, at), kCutOff);
        if (length == 0 || (length == 4 && !(in(at + 2, 0x81, 0xFE) && in(at + 3, 0x30, 0x39))))
            return Refused(LineAt(bytes, at), numtext::ToUtf8(kUndecodable));
        at += length;
    }
    // Success carries no text, only the flag.
    DecodedFile file;
    file.gb18030 = true;
    return file;
}

DecodedFile DecodeUtf8(std::string_view bytes)
{
    // A UTF-8 byte-order mark is skipped and never enters the text.
    const bool marked = bytes.starts_with("\xEF\xBB\xBF");
    DecodedFile file;
    file.text.reserve(bytes.size());
    for (std::size_t at = marked ? 3 : 0; at < bytes.size();) {
        const std::size_t length = Utf8Length(bytes, at);
        if (length == kCut)
            return Refused(LineAt(bytes, at), kCutOff);
        // Unmarked, the first non-UTF-8 sequence hands the whole file to the GB18030 check,
        // dropping what was decoded; marked, it is refused at that line. A sequence cut off at the
        // end is refused as cut off either way.
        if (length == 0)
            return marked ? Refused(LineAt(bytes, at), kUtf8MarkLies) : CheckGb18030(bytes);
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // Keeps the lead's payload bits (7, 5, 4 or 3), then 6 per continuation; e.g. E5 88 98:
        // 0x05 -> 0x148 -> 0x5218.
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
        if (code == 0)
            return Refused(LineAt(bytes, at), kNul);
        Append(file.text, code);
        at += length;
    }
    return file;
}

DecodedFile DecodeUtf16(std::string_view bytes, bool littleEndian)
{
    // Drops the two-byte mark by which DetectEncoding chose UTF-16.
    const std::string_view body = bytes.substr(2);
    const auto unit = [&](std::size_t n) {
        const auto first = static_cast<unsigned char>(body[2 * n]), second = static_cast<unsigned char>(body[2 * n + 1]);
        return char16_t(littleEndian ? first | second << 8 : first << 8 | second);
    };
    // A trailing odd byte belongs to no unit.
    const std::size_t units = body.size() / 2;
    int line = 1;
    bool ascii = false;
    // This first pass counts newlines over the whole body, so an odd length is refused at the last
    // line, and notes whether any unit is ASCII.
    for (std::size_t n = 0; n < units; ++n) {
        line += unit(n) == u'\n';
        ascii = ascii || unit(n) < 0x80;
    }
    if (body.size() % 2 != 0)
        return Refused(line, kOddUtf16);
    // An 8-bit text's line breaks and separators, read as UTF-16, become
    // characters of other scripts; a UTF-16 text of records holds ASCII.
    if (!ascii && body.find_first_of("\t\n\r,;") != std::string_view::npos)
        return Refused(0, kUtf16MarkLies);

    DecodedFile file;
    file.text.reserve(units);
    // The second pass counts again, so each refusal names the line it is found on.
    line = 1;
    for (std::size_t n = 0; n < units; ++n) {
        const char16_t code = unit(n);
        if (code == 0)
            return Refused(line, kNul);
        // A high surrogate needs a low one next: at the last unit the file is cut off; otherwise
        // it is a lone surrogate.
        if (code >= 0xD800 && code < 0xDC00) {
            if (n + 1 == units)
                return Refused(line, kCutOff);
            if (unit(n + 1) < 0xDC00 || unit(n + 1) >= 0xE000)
                return Refused(line, kLoneSurrogate);
            file.text += code;
            file.text += unit(++n);
            continue;
        }
        // A low surrogate with no high one before it.
        if (code >= 0xDC00 && code < 0xE000)
            return Refused(line, kLoneSurrogate);
        line += code == u'\n';
        file.text += code;
    }
    return file;
}

}  // namespace

DecodedFile DecodeCircleFile(std::string_view bytes)
{
    // Checked on the raw bytes before any decoding.
    if (const std::string why = circlecsv::FileTooLarge(bytes.size()); !why.empty())
        return Refused(0, why);
    switch (circlecsv::DetectEncoding(bytes)) {
    case circlecsv::FileEncoding::Utf16LE:
        return DecodeUtf16(bytes, true);
    case circlecsv::FileEncoding::Utf16BE:
        return DecodeUtf16(bytes, false);
    case circlecsv::FileEncoding::Utf8:
    // Both take the UTF-8 path; DecodeUtf8 itself turns to the GB18030 check when the bytes are
    // not UTF-8.
    case circlecsv::FileEncoding::Gb18030:
        break;
    }
    return DecodeUtf8(bytes);
}

std::u16string FileTooLargeRefusal(std::size_t bytes)
{
    const std::string why = circlecsv::FileTooLarge(bytes);
    // The same wording DecodeCircleFile refuses with, or empty when the size is allowed.
    return why.empty() ? std::u16string() : Refused(0, why).refusal;
}

std::u16string CellTooLongTip(BondCell cell, std::u16string_view text)
{
    // The caption is chosen by the cell's index in kBondCaptions, and length counts code points,
    // not UTF-16 units.
    const std::string why = circlecsv::CellTooLong(numtext::ToUtf8(kBondCaptions[std::size_t(cell)]),
                                                   circlecsv::CharCount(text));
    return why.empty() ? std::u16string() : numtext::FromUtf8(why) + u"。";
}

CircleText ReadCircleText(std::u16string_view text)
{
    // The text goes through UTF-8 for the reader and each field comes back as UTF-16.
    const circlecsv::CircleFile file = circlecsv::ReadCircleFile(numtext::ToUtf8(text));
    CircleText read;
    if (file.refusal) {
        read.refusal = numtext::FromUtf8(file.refusal->Message());
        return read;
    }
    read.records.reserve(file.records.size());
    for (const circlecsv::CircleRecord &record : file.records)
        read.records.push_back(
            {numtext::FromUtf8(record.name), numtext::FromUtf8(record.power), numtext::FromUtf8(record.level)});
    return read;
}

std::optional<std::u16string> LevelItem(std::u16string_view text)
{
    const std::optional<std::string> level = circlecsv::NormaliseLevel(numtext::ToUtf8(text));
    if (!level)
        return std::nullopt;
    return numtext::FromUtf8(*level);
}

CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount)
{
    // An empty optional means the text could not be decoded.
    if (!text)
        return Refused(std::u16string(kUndecodable) + u"。");
    const CircleText file = ReadCircleText(*text);
    if (!file.refusal.empty())
        return Refused(file.refusal);

    CircleImport taken;
    CircleRecord fresh;
    std::copy(kFreshBond.begin(), kFreshBond.end(), fresh.begin());
    // As long as the longer of recordCount and the file, so rows past the imported ones are reset
    // to kFreshBond, not kept; e.g. three imported over five rows leaves rows 3 and 4 fresh.
    taken.records.resize(std::max(recordCount, file.records.size()), fresh);
    for (std::size_t r = 0; r < file.records.size(); ++r) {
        const auto &[name, power, level] = file.records[r];
        // Each imported record takes kFreshBond's value cell, so its value waits for the circle's
        // calculation.
        taken.records[r] = {name, power, level, std::u16string(kFreshBond[BondValue])};
    }
    return taken;
}

std::u16string CsvFileText(const std::vector<std::vector<std::u16string>> &rows)
{
    std::vector<std::vector<std::string>> utf8;
    utf8.reserve(rows.size());
    for (const std::vector<std::u16string> &row : rows) {
        std::vector<std::string> &fields = utf8.emplace_back();
        for (const std::u16string &field : row)
            fields.push_back(numtext::ToUtf8(field));
    }
    // U+FEFF at the start becomes the file's byte-order mark; fields are comma-separated with CRLF
    // line ends.
    return u"\uFEFF" + numtext::FromUtf8(circlecsv::WriteDelimited(utf8, ',', "\r\n"));
}

std::u16string CircleFileText(const std::vector<CircleRecord> &records)
{
    std::vector<std::vector<std::u16string>> rows;
    rows.reserve(records.size() + 1);
    rows.emplace_back(kBondCaptions.begin(), kBondCaptions.end());
    // A record with empty name, power and level is left out even when its value cell holds text;
    // other records are written with their value.
    for (const CircleRecord &record : records)
        if (!record[BondName].empty() || !record[BondPower].empty() || !record[BondLevel].empty())
            rows.emplace_back(record.begin(), record.end());
    return CsvFileText(rows);
}

std::u16string CircleFileName(std::u16string_view generalName)
{
    // ASCII space, the ideographic space, and tab through carriage return.
    const auto space = [](char16_t c) { return c == u' ' || c == u'\u3000' || (c >= 0x09 && c <= 0x0D); };
    while (!generalName.empty() && space(generalName.front()))
        generalName.remove_prefix(1);
    // Counts UTF-16 units, not characters.
    constexpr std::size_t kLongest = 64;
    std::u16string name;
    for (std::size_t n = 0; n < generalName.size() && name.size() < kLongest; ++n) {
        const char16_t c = generalName[n];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool pair = high && n + 1 < generalName.size() && generalName[n + 1] >= 0xDC00 &&
                          generalName[n + 1] <= 0xDFFF;
        if (pair) {
            // A surrogate pair goes in whole or not at all, so the name is never cut between its
            // halves.
            if (name.size() + 2 > kLongest)
                break;
            name += generalName.substr(n++, 2);
        } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) ||
                   std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) {
            // Control characters, DEL, a lone surrogate and the path and wildcard characters
            // listed become '_'.
            name += u'_';
        } else {
            name += c;
        }
    }
    // Trailing dots and spaces go; e.g. "关羽. " -> "朋友圈-关羽.csv", and a name left empty gives
    // "朋友圈.csv".
    while (!name.empty() && (name.back() == u'.' || space(name.back())))
        name.pop_back();
    return name.empty() ? u"朋友圈.csv" : u"朋友圈-" + name + u".csv";
}

}  // namespace frontcore
