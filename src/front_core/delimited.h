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
// - Writing quotes a field only when it holds the separator, a quote, CR or
//   LF, as spreadsheets do, so plain text stays plain.
//   Ex: {{"a", "b,c"}}, ',', "\r\n" -> "a,\"b,c\"\r\n"
// - Formulas leave as text: a field that a spreadsheet would run, one that
//   starts with = + - @, a tab or a CR after any apostrophes, is written
//   with one more apostrophe in front (a spreadsheet shows it as text); a
//   plain number such as -5 or +1.5 is harmless and stays a number. Reading
//   takes exactly one apostrophe off such a field, so every text comes back
//   as it was written, "'=x" typed on purpose too ("''=x" in the file); an
//   apostrophe before anything else is the field's own, both ways.
//   Ex: "=1+1" <-> "'=1+1"; "'@x" <-> "''@x"; "-5" and "'x" as they are.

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

// A field as written and as read back (the formula rule above).
std::string FormulaSafe(std::string_view field);
std::string_view FormulaRead(std::string_view field);

// One line per row, each ended by `lineEnd`.
std::string WriteDelimited(const std::vector<std::vector<std::string>> &rows, char separator,
                           std::string_view lineEnd);

// How a file's bytes are to be decoded, as spreadsheets write them:
// - a byte-order mark decides: UTF-8, UTF-16 LE or UTF-16 BE;
// - otherwise bytes that are valid UTF-8 are UTF-8;
// - otherwise they are GB18030 (which covers GBK), what spreadsheets on
//   Chinese Windows write by default.
// Ex: "\xFF\xFEa\0" -> Utf16LE; "\xE5\x88\x98" -> Utf8; "\xC1\xF5" -> Gb18030.
enum class FileEncoding { Utf8, Utf16LE, Utf16BE, Gb18030 };
FileEncoding DetectEncoding(std::string_view bytes);

// True when `bytes` are UTF-8 as a strict decoder takes it: shortest forms,
// no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes);

}  // namespace circlecsv
