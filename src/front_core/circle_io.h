#pragma once
// The friend circle's CSV file as a whole, the same for every front end:
// which encoding its bytes are in, what an import leaves in the circle, the
// file a circle is written as, and the texts of a refusal. What a file may
// hold is circle_file.h's; the splitting and quoting, delimited.h's. Text
// is UTF-16 here and UTF-8 only inside, around libcsv.
//
// - Read: DecodeCircleFile decodes the bytes (circlecsv::DetectEncoding
//   says which encoding), all but GB18030, whose bytes it checks and the
//   front end then decodes strictly with the platform's tables; the text
//   then goes to ImportCircle. Bytes over circlecsv::kMaxFileBytes are
//   refused unread, so a front end reads at most one byte more. An import
//   replaces the records from the first on and grows the circle when the
//   file holds more; records past the file's become fresh; a file's values
//   are never taken (a fresh record's value until the calculation, which
//   runs right after).
// - Written: a header line of the column captions (form.h), then every
//   record that holds a name, power or level, with its value; comma-separated, CRLF, a field quoted
//   only when it holds a comma, quote or line break; the text led by a
//   byte-order mark (U+FEFF), encoded as UTF-8.
//
// Ex: ImportCircle(u"甲,1\n乙", 3) -> {甲,1,,0}, {乙,,,0}, {,,,0}
// Ex: CircleFileText({{u"关羽", u"12000", u"结拜", u"60"}})
//     -> u"\uFEFF羁绊名,对方个人战斗力,羁绊等级,\r\n关羽,12000,结拜,60\r\n"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front_core/form.h"

namespace frontcore {

// The refusal of bytes that decode in none of the encodings, and the line
// every refusal of a file ends with.
inline constexpr std::u16string_view kUndecodable =
    u"文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本";
inline constexpr std::u16string_view kNothingImported = u"\n未导入任何记录。";

// A file's bytes decoded, or why not. Refused, naming the line where it
// can: bytes over the size limit; a byte-order mark the bytes contradict
// (a UTF-8 one before bytes that are no UTF-8; a UTF-16 one before text
// that holds no ASCII character while its bytes hold a line break, tab,
// comma or semicolon of an 8-bit text); an odd count of UTF-16 bytes; a
// lone surrogate; a final character cut off; a NUL character; and bytes
// that are none of the encodings.
// Ex: "\xEF\xBB\xBFa,1" -> u"a,1"; "a\n\xE5\x88" -> refused, line 2.
struct DecodedFile {
    std::u16string text;     // the text, without its byte-order mark
    bool gb18030 = false;    // the bytes are GB18030 the front end decodes
    std::u16string refusal;  // the whole message; set: nothing is read
};
DecodedFile DecodeCircleFile(std::string_view bytes);

// Whole messages for what a front end refuses before the core sees a text.
std::u16string FileTooLargeRefusal(std::size_t bytes);  // empty when not too large
// Why a typed cell's text cannot stay for its length; empty when it can.
std::u16string CellTooLongTip(BondCell cell, std::u16string_view text);

// A file's records as written (name, power, level: its values are never
// taken), or why it is refused, its line named (circle_file.h).
struct CircleText {
    std::vector<std::array<std::u16string, 3>> records;
    std::u16string refusal;  // empty when the file may be taken
};
CircleText ReadCircleText(std::u16string_view text);

// The level as stored for a text typed in a file or pasted: one of the six
// or empty; nothing when it names none of them.
std::optional<std::u16string> LevelItem(std::u16string_view text);

struct CircleImport {
    std::vector<CircleRecord> records;  // every record of the circle after the import
    std::u16string refusal;             // empty when the file was taken
};

// `text` is the file decoded, or nothing when its bytes would not decode in
// the encoding DecodeCircleFile named. `recordCount` is the circle's now.
CircleImport ImportCircle(const std::optional<std::u16string> &text, std::size_t recordCount);

// A table as a CSV file's text: led by a byte-order mark, comma-separated,
// each line ended by CRLF.
std::u16string CsvFileText(const std::vector<std::vector<std::u16string>> &rows);

// The circle as its CSV file's text, header first; the records that hold
// nothing are left out.
std::u16string CircleFileText(const std::vector<CircleRecord> &records);

// The name the circle's file is offered under: "朋友圈-" and the general's
// name, trimmed, with each character no file name may hold (control
// characters, \ / : * ? " < > |, a lone surrogate) as "_", dots and spaces
// taken off its end, cut to 64 code units; "朋友圈.csv" when no name is left.
// Ex: u"黄忠" -> u"朋友圈-黄忠.csv"; u"a/b?" -> u"朋友圈-a_b_.csv"; u" " -> u"朋友圈.csv"
std::u16string CircleFileName(std::u16string_view generalName);

}  // namespace frontcore
