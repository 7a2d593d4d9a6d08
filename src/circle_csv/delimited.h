#pragma once
// Delimited text as UTF-8 bytes: CSV files and the tab-separated text that
// spreadsheets put on the clipboard, quoted as RFC 4180 has it (libcsv).
//
// - An empty line is a record of one empty field; a line break at the very
//   end closes the last record and starts none. CRLF, LF and CR all end a
//   record outside quotes; inside quotes they stay in the field as they are.
// - Fields are taken as they are: no spaces are trimmed.
// - Strict reading (files): a quote inside an unquoted field, a text after
//   a closing quote or a quote that never closes is an error, reported with
//   its line (for the last, the line where its record starts). Lenient
//   reading (the clipboard) takes such quotes as text.
//   Ex: "a,\"b\"\"c\"\r\n,\r\n" -> {1: ["a", "b\"c"]}, {2: ["", ""]}

#include <string>
#include <string_view>
#include <vector>

namespace circlecsv {

struct Row {
    int line = 0;  // the line of the text where the record starts, from 1
    std::vector<std::string> fields;
};

struct Rows {
    std::vector<Row> rows;
    // Empty when the whole text was read; otherwise why not, in Chinese, and
    // the line it concerns (0 when none).
    std::string error;
    int errorLine = 0;
};

Rows ParseDelimited(std::string_view utf8, char separator, bool strict);

// The separator of a file: whichever of tab, semicolon and comma occurs most
// often outside quotes in its first record; a tie goes to the one listed
// first (names hold commas far more often than tabs), no separator at all
// to the comma.
char DetectSeparator(std::string_view utf8);

}  // namespace circlecsv
