#include "circle_csv/delimited.h"

#include <csv.h>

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
    reader->fields.emplace_back(static_cast<const char *>(data), size);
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

}  // namespace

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

}  // namespace circlecsv
