/*
 * Reads and writes the friend circle's CSV text for the page, with libcsv doing the splitting.
 * ImportCircle turns the decoded text back into UTF-8 and hands it to Parse. Parse feeds libcsv
 * one line at a time, and Reader's callbacks gather each record along with the line it starts on.
 * The records are then checked, the header line is dropped, and the rest is laid over a circle of
 * fresh records. ExportCircle writes the captions and every record, and AppendField quotes a field
 * only where it must. FileEncoding picks the decoder label from a byte-order mark, or else from
 * IsUtf8.
 */
#include "circle_csv.h"

#include <csv.h>

#include <algorithm>
#include <string>

#include "number_text/errors.h"
#include "rules/friend_circle.h"

namespace web {

namespace {

// The first three captions are what ImportCircle compares a first record against to recognise a
// header line; the fourth is never compared.
constexpr std::array<std::u16string_view, 4> kCaptions = {u"羁绊名", u"对方个人战斗力", u"羁绊等级", u""};
constexpr std::u16string_view kNothingImported = u"\n未导入任何记录。";

std::u16string Number(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Valid UTF-8, as the decoder takes it: shortest forms, no surrogates,
// nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The lead byte alone sets the length. Continuation bytes and the overlong two-byte leads
        // below 0xC2 get 0, as does anything above 0xF4, so they fail; for example, C3 A9 has
        // length 2.
        std::size_t length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        const auto second = static_cast<unsigned char>(length > 1 ? bytes[i + 1] : 0);
        // The second byte's range rules out overlong three- and four-byte forms, the surrogates
        // reached through ED, and code points past U+10FFFF beyond F4.
        if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90)
            || (b == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

std::u16string FromUtf8(std::string_view bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Expects UTF-8 as IsUtf8 accepts it; the mask keeps the lead byte's payload, for example
        // 0x7F >> 3 = 0x0F for a three-byte lead.
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        // Code points beyond U+FFFF become a surrogate pair: U+1F600 gives 0xF600, which splits
        // into 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            text += char16_t(0xD800 + ((c - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += char16_t(c);
        }
        i += length;
    }
    return text;
}

char DetectSeparator(std::string_view utf8)
{
    constexpr std::array<char, 3> candidates = {'\t', ';', ','};
    std::array<int, 3> counts{};
    bool quoted = false;
    // Only the first line counts, and separators inside quotes are skipped; a doubled quote
    // toggles twice and leaves the state as it was.
    for (const char byte : utf8) {
        if (byte == '"')
            quoted = !quoted;
        else if (!quoted && (byte == '\n' || byte == '\r'))
            break;
        else if (!quoted)
            for (std::size_t n = 0; n < candidates.size(); ++n)
                counts[n] += byte == candidates[n];
    }
    // max_element returns the first of equal counts, so a tie goes to tab, then semicolon; "a;b,c"
    // counts 0, 1, 1 and picks ';'.
    const std::size_t best = std::size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return counts[best] > 0 ? candidates[best] : ',';
}

struct Record {
    std::size_t line = 0;  // where the record starts, from 1
    std::vector<std::u16string> fields;
};

// libcsv's callbacks: every line break ends a record, so an empty line is a
// record of one empty field; the LF of a CRLF is then no record of its own.
struct Reader {
    std::vector<Record> records;
    std::vector<std::u16string> fields;
    // `line` is the line being fed to libcsv, and `nextStart` is the line on which the next record
    // begins; a quoted line break makes the two differ.
    std::size_t line = 0;
    std::size_t nextStart = 1;
    bool afterCarriageReturn = false;

    static void OnField(void *data, std::size_t size, void *context)
    {
        auto *reader = static_cast<Reader *>(context);
        reader->fields.push_back(FromUtf8(std::string_view(static_cast<const char *>(data), size)));
        reader->afterCarriageReturn = false;
    }

    static void OnRecord(int terminator, void *context)
    {
        auto *reader = static_cast<Reader *>(context);
        // After a CR has ended a record, the LF that follows arrives with no fields, so it is
        // dropped instead of becoming an empty record.
        if (terminator == '\n' && reader->afterCarriageReturn && reader->fields.empty()) {
            reader->afterCarriageReturn = false;
            return;
        }
        if (reader->fields.empty())
            reader->fields.emplace_back();
        reader->records.push_back({reader->nextStart, std::move(reader->fields)});
        reader->fields.clear();
        // The record ended on the current line, so whatever comes next starts on the line after
        // it.
        reader->nextStart = reader->line + 1;
        reader->afterCarriageReturn = terminator == '\r';
    }
};

// Returning 0 means libcsv treats no character as a space, so leading and trailing spaces stay in
// the field.
int NoSpace(unsigned char) { return 0; }  // a name's own spaces are part of it

// The records of a text, or the refusal (with its line) of a quote out of place.
std::u16string Parse(std::string_view utf8, std::vector<Record> &records)
{
    csv_parser parser;
    // CSV_STRICT turns a misplaced quote into an error, and CSV_STRICT_FINI does the same for a
    // quote still open at the end.
    if (csv_init(&parser, CSV_REPALL_NL | CSV_STRICT | CSV_STRICT_FINI) != 0)
        return u"内存不足。";
    csv_set_delim(&parser, static_cast<unsigned char>(DetectSeparator(utf8)));
    csv_set_space_func(&parser, NoSpace);

    Reader reader;
    bool fed = true;
    // A line at a time, so that a record knows the line it ends on.
    for (std::size_t start = 0; fed && start < utf8.size();) {
        const std::size_t newline = utf8.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? utf8.size() : newline + 1;
        ++reader.line;
        // csv_parse returns the bytes it consumed, so a shorter count means it stopped on an
        // error, and the loop ends there.
        fed = csv_parse(&parser, utf8.data() + start, end - start, Reader::OnField, Reader::OnRecord, &reader)
            == end - start;
        start = end;
    }
    std::u16string refusal;
    if (fed && csv_fini(&parser, Reader::OnField, Reader::OnRecord, &reader) == 0) {
        records = std::move(reader.records);
    } else if (csv_error(&parser) == CSV_EPARSE) {
        // A quote out of place is found on its line; one never closed, at
        // the end, belongs to the record it opened.
        refusal = u"第 " + Number(fed ? reader.nextStart : reader.line) + u" 行：引号没有配对或位置不对。";
    } else {
        refusal = u"内存不足。";
    }
    // The parser is freed on every path once csv_init has succeeded.
    csv_free(&parser);
    return refusal;
}

std::u16string LevelRefusal(const std::u16string &level)
{
    std::u16string levels;
    for (const std::u16string_view each : rules::BondLevelTexts())
        levels += (levels.empty() ? u"" : u"、") + std::u16string(each);
    return std::u16string(kCaptions[2]) + u"“" + level + u"”不是" + levels + u"之一。";
}

bool IsLevel(const std::u16string &text)
{
    const auto levels = rules::BondLevelTexts();
    // An empty level counts as valid.
    return text.empty() || std::find(levels.begin(), levels.end(), text) != levels.end();
}

CircleImport Refused(std::u16string why) { return {{}, why + std::u16string(kNothingImported)}; }

// A field is quoted only when it holds a comma, a quote or a line break.
void AppendField(std::u16string &out, const std::u16string &field)
{
    // Otherwise the field is quoted and each quote doubled: a"b is written as "a""b".
    if (field.find_first_of(u",\"\r\n") == std::u16string::npos) {
        out += field;
        return;
    }
    out += u'"';
    for (const char16_t unit : field) {
        if (unit == u'"')
            out += u'"';
        out += unit;
    }
    out += u'"';
}

}  // namespace

std::string_view FileEncoding(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return "utf-8";
    if (bytes.starts_with("\xFF\xFE"))
        return "utf-16le";
    if (bytes.starts_with("\xFE\xFF"))
        return "utf-16be";
    return IsUtf8(bytes) ? "utf-8" : "gb18030";
}

CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount)
{
    if (!text)
        return Refused(u"文件不是 UTF-8、UTF-16 或 GB18030 编码的文本。");
    std::vector<Record> records;
    if (std::u16string why = Parse(numtext::ToUtf8(*text), records); !why.empty())
        return Refused(why);
    // A header line is one whose first three fields match the captions exactly; whatever is in the
    // fourth field does not matter.
    if (!records.empty() && records.front().fields.size() >= 3
        && std::equal(kCaptions.begin(), kCaptions.begin() + 3, records.front().fields.begin()))
        records.erase(records.begin());
    if (records.empty())
        return Refused(u"文件里没有记录。");

    for (const Record &record : records) {
        const std::u16string line = u"第 " + Number(record.line) + u" 行：";
        // A record may have fewer than four fields, but not more.
        if (record.fields.size() > kCaptions.size())
            return Refused(line + u"有 " + Number(record.fields.size()) + u" 列，最多 " + Number(kCaptions.size())
                           + u" 列。");
        // The level is checked only when the record has a third field.
        if (record.fields.size() > 2 && !IsLevel(record.fields[2]))
            return Refused(line + LevelRefusal(record.fields[2]));
    }

    CircleImport taken;
    // The circle is sized to the larger of the two counts and filled with fresh records. With a
    // circle of 5 and a file of 3, the last two become fresh; with a file of 7, the circle grows
    // to 7.
    taken.records.resize(std::max(recordCount, records.size()), CircleRecord{u"", u"", u"", u"0"});
    for (std::size_t r = 0; r < records.size(); ++r)
        for (std::size_t item = 0; item < records[r].fields.size(); ++item)
            taken.records[r][item] = records[r].fields[item];
    return taken;
}

std::u16string ExportCircle(const std::vector<CircleRecord> &records)
{
    std::u16string out = u"\uFEFF";
    // The lambda is generic so it can take both the string_view captions and a record's strings.
    const auto appendLine = [&out](const auto &fields) {
        for (std::size_t item = 0; item < fields.size(); ++item) {
            if (item > 0)
                out += u',';
            AppendField(out, std::u16string(fields[item]));
        }
        out += u"\r\n";
    };
    appendLine(kCaptions);
    for (const CircleRecord &record : records)
        appendLine(record);
    return out;
}

}  // namespace web
