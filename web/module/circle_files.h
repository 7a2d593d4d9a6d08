#pragma once
// The friend circle's CSV files on the page, in the desktop's format
// (grid/GridTransfer.h): what a file may hold, and why one is refused,
// are front_core's, shared with the desktop; here are what the page needs
// around them.
//
// - Read: FileEncoding names the encoding the page's TextDecoder is to read
//   the bytes in, the one circlecsv::DetectEncoding gives the desktop too.
//   The decoded text then goes to circlecsv::ReadCircleFile. An import
//   replaces the records from the first on and grows the circle when the
//   file holds more; records past the file's become fresh; a file's values
//   are never taken ("0" until the calculation, which the page runs right
//   after).
// - Written: a header line of the column captions (羁绊名, 对方个人战斗力,
//   羁绊等级 and a blank one), then every record, name, power, level, value;
//   comma-separated, CRLF, a field quoted only when it holds a comma, quote
//   or line break; the text led by a byte-order mark (U+FEFF), for the page
//   to encode as UTF-8.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

using CircleRecord = std::array<std::u16string, 4>;  // name, power, level, value

// "utf-8", "utf-16le", "utf-16be" or "gb18030": labels TextDecoder takes.
std::string_view FileEncoding(std::string_view bytes);

struct CircleImport {
    std::vector<CircleRecord> records;  // every record of the circle after the import
    std::u16string refusal;             // empty when the file was taken
};

// `text` is the file decoded, or nothing when its bytes would not decode in
// the encoding FileEncoding named. `recordCount` is the circle's now.
CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount);

std::u16string ExportCircle(const std::vector<CircleRecord> &records);

}  // namespace web
