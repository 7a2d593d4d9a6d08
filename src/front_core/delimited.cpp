#include "front_core/delimited.h"

#include <csv.h>

#include <algorithm>
#include <array>

namespace circlecsv {

namespace {

// libcsv trims spaces and tabs around unquoted fields by default; a name's
// own spaces are part of it, and a tab may be the separator.
int noSpace(unsigned char)
{
    return 0;
}

struct Reader {
    std::vector<Row> rows;
    std::vector<std::string> fields;
    int line = 0;       // the line being fed
    int nextStart = 1;  // where the next record starts
    bool afterCarriageReturn = false;
};

void onField(void *data, size_t size, void *context)
{
    auto *reader = static_cast<Reader *>(context);
    reader->fields.emplace_back(FormulaRead({static_cast<const char *>(data), size}));
    reader->afterCarriageReturn = false;
}

void onRecord(int terminator, void *context)
{
    auto *reader = static_cast<Reader *>(context);
    // Every line break is reported, so that an empty line counts as a record;
    // the LF of a CRLF then arrives as a record of its own and is no record.
    if (terminator == '\n' && reader->afterCarriageReturn && reader->fields.empty()) {
        reader->afterCarriageReturn = false;
        return;
    }
    if (reader->fields.empty())
        reader->fields.emplace_back();
    reader->rows.push_back({reader->nextStart, std::move(reader->fields)});
    reader->fields.clear();
    reader->nextStart = reader->line + 1;
    reader->afterCarriageReturn = terminator == '\r';
}

// Starts with = + - @, a tab or a CR after any apostrophes.
bool LooksLikeFormula(std::string_view field)
{
    const std::size_t first = field.find_first_not_of('\'');
    return first != std::string_view::npos && std::string_view("=+-@\t\r").find(field[first]) != std::string_view::npos;
}

// A decimal number with a sign, perhaps a fraction and an exponent: what a
// spreadsheet reads as a number, never as a formula.
bool IsPlainNumber(std::string_view field)
{
    const auto digits = [&field] {
        const std::size_t count = std::min(field.find_first_not_of("0123456789"), field.size());
        field.remove_prefix(count);
        return count > 0;
    };
    if (field.starts_with('+') || field.starts_with('-'))
        field.remove_prefix(1);
    if (!digits())
        return false;
    if (field.starts_with('.') || field.starts_with(',')) {
        field.remove_prefix(1);
        if (!digits())
            return false;
    }
    if (field.starts_with('e') || field.starts_with('E')) {
        field.remove_prefix(1);
        if (field.starts_with('+') || field.starts_with('-'))
            field.remove_prefix(1);
        if (!digits())
            return false;
    }
    return field.empty();
}

}  // namespace

std::string FormulaSafe(std::string_view field)
{
    if (LooksLikeFormula(field) && !IsPlainNumber(field))
        return "'" + std::string(field);
    return std::string(field);
}

std::string_view FormulaRead(std::string_view field)
{
    if (field.starts_with('\'') && LooksLikeFormula(field))
        field.remove_prefix(1);
    return field;
}

Rows ParseDelimited(std::string_view utf8, char separator, bool strict)
{
    csv_parser parser;
    Rows out;
    const unsigned char options = CSV_REPALL_NL | (strict ? CSV_STRICT | CSV_STRICT_FINI : 0);
    if (csv_init(&parser, options) != 0) {
        out.error = "内存不足";
        return out;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, noSpace);

    Reader reader;
    // Fed a line at a time, so that a record knows the line it ends on.
    bool fed = true;
    for (std::size_t start = 0; fed && start < utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        end = end == std::string_view::npos ? utf8.size() : end + 1;
        ++reader.line;
        const std::string_view piece = utf8.substr(start, end - start);
        fed = csv_parse(&parser, piece.data(), piece.size(), onField, onRecord, &reader) == piece.size();
        start = end;
    }
    if (fed && csv_fini(&parser, onField, onRecord, &reader) == 0) {
        out.rows = std::move(reader.rows);
    } else if (csv_error(&parser) == CSV_EPARSE) {
        out.error = "引号没有配对或位置不对";
        // A quote out of place is found on its line; one never closed, at
        // the end, belongs to the record it opened.
        out.errorLine = fed ? reader.nextStart : reader.line;
    } else {
        out.error = "内存不足";
    }
    csv_free(&parser);
    return out;
}

char DetectSeparator(std::string_view utf8)
{
    constexpr std::array<char, 3> candidates = {'\t', ';', ','};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const char byte : utf8) {
        if (byte == '"')
            quoted = !quoted;
        else if (!quoted && (byte == '\n' || byte == '\r'))
            break;
        else if (!quoted)
            for (std::size_t n = 0; n < candidates.size(); ++n)
                counts[n] += byte == candidates[n];
    }
    std::size_t best = 0;
    for (std::size_t n = 1; n < candidates.size(); ++n)
        if (counts[n] > counts[best])
            best = n;
    return counts[best] > 0 ? candidates[best] : ',';
}

std::string WriteDelimited(const std::vector<std::vector<std::string>> &rows, char separator,
                           std::string_view lineEnd)
{
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    std::string out;
    std::string quoted;
    for (const std::vector<std::string> &row : rows) {
        for (std::size_t item = 0; item < row.size(); ++item) {
            if (item > 0)
                out += separator;
            const std::string field = FormulaSafe(row[item]);
            if (field.find_first_of(special) == std::string::npos) {
                out += field;
                continue;
            }
            // Every quote doubled, plus the two around the field.
            quoted.resize(field.size() * 2 + 2);
            out.append(quoted.data(), csv_write2(quoted.data(), quoted.size(), field.data(), field.size(), '"'));
        }
        out += lineEnd;
    }
    return out;
}

FileEncoding DetectEncoding(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return FileEncoding::Utf8;
    if (bytes.starts_with("\xFF\xFE"))
        return FileEncoding::Utf16LE;
    if (bytes.starts_with("\xFE\xFF"))
        return FileEncoding::Utf16BE;
    return IsUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Gb18030;
}

bool IsUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || length > bytes.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        const auto second = length > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
            || (lead == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

}  // namespace circlecsv
