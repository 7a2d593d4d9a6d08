#pragma once
// The friend circle as a CSV file, for the page: the desktop's file format
// (README, "The friend circle in and out"; platform/GridTransfer.h) without
// Qt, on libcsv.
//
// - Written: a header line of the column captions (羁绊名, 对方个人战斗力,
//   羁绊等级 and a blank one), then every record, name, power, level, value;
//   comma-separated, CRLF, a field quoted only when it holds a comma, quote
//   or line break, the text led by a byte-order mark (U+FEFF) for the
//   page to encode as UTF-8.
// - Read: the page decodes the file's bytes in the encoding FileEncoding
//   names; the text is then split at tab, semicolon or comma, whichever
//   occurs most in the first line outside quotes (a tie to the one listed
//   first, none to the comma), quotes as RFC 4180 has them, read strictly.
//   The first line is skipped when it starts with the three captions. A
//   record may leave out its last fields but hold no more than four; a level
//   is empty or one of the six. One bad record refuses the whole file,
//   naming its line.
// - An import replaces the records from the first on and grows the circle
//   when the file holds more; records past the file's become fresh ("", "",
//   "", "0").
//
// Kept apart from the module's entry points so that one set of CSV rules,
// shared with the desktop, can take its place.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

using CircleRecord = std::array<std::u16string, 4>;

// "utf-8" after a UTF-8 byte-order mark or for valid UTF-8, "utf-16le" or
// "utf-16be" after their marks, otherwise "gb18030": the labels the
// browser's TextDecoder takes.
std::string_view FileEncoding(std::string_view bytes);

struct CircleImport {
    std::vector<CircleRecord> records;  // every record of the circle after the import
    std::u16string refusal;             // empty when the file was taken
};

// `text` is the file decoded, or nothing when its bytes are not text in the
// encoding FileEncoding named. `recordCount` is the circle's now.
CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount);

std::u16string ExportCircle(const std::vector<CircleRecord> &records);

}  // namespace web
