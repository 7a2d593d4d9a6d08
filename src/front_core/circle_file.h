#pragma once
// The friend circle as a file: which lines are records, which first line is
// a header, what a level and a power may be, and why a file is refused.
// Text in and out is UTF-8; decoding a file's bytes is the caller's.
//
// - The separator is found from the first line (delimited.h); quotes are
//   read strictly.
// - A first line whose power field is not empty, not an integer and holds
//   no digit, and whose level field is not a level, is a header, whatever
//   its wording, and is skipped.
// - A record holds name, power, level and perhaps a value, which is never
//   taken: values are the calculation's. Fields past the fourth must be
//   empty (a spreadsheet pads short rows of a ragged sheet).
// - A level is trimmed of spaces and may be written in traditional
//   characters; it is stored as one of the six, or empty.
// - A power is empty or an integer as the calculation reads it.
// - A file holds at most kMaxRecords records, and a name, power or level
//   at most kMaxCellChars characters (code points); a file of only empty
//   records holds none and is refused like an empty file.
// One bad record refuses the whole file; the refusal names its line.
//
// Ex: "名字,战力,关系\r\n刘备,12345, 結拜 \r\n" -> {"刘备", "12345", "结拜"}
// Ex: "刘备,１２３４５,结拜" -> refused: line 1, the power is no integer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace circlecsv {

// What a circle may hold, in a file, a paste or a typed cell: far beyond any
// game's circle, and small enough that every step stays quick and a
// session stays far below its save limit.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;  // a file or a pasted text, as UTF-8
inline constexpr std::size_t kMaxRecords = 10000;
inline constexpr std::size_t kMaxCellChars = 100;

// The characters (code points) of a text.
std::size_t CharCount(std::string_view utf8);
std::size_t CharCount(std::u16string_view text);

// Why a cell's text cannot stay for its length, or empty when it can.
// Ex: "羁绊名", 101 characters -> "羁绊名有 101 个字符，最多 100 个字符"
std::string CellTooLong(std::string_view caption, std::size_t chars);
// Why a text of `bytes` bytes cannot be read, or empty when it can.
// Ex: 1048577 -> "文件超过 1 MB：朋友圈文件最大 1 MB（1048576 字节）"
std::string FileTooLarge(std::size_t bytes);
std::string PasteTooLarge(std::size_t bytes);
// "朋友圈最多 10000 条记录", and what follows it for `records` records.
std::string TooManyRecords(std::size_t records);

// The level as stored: one of the six, or empty; nothing when `text` is
// none of them in any accepted writing.
// Ex: " 結拜\t" -> "结拜"; "" -> ""; "朋友" -> nothing.
std::optional<std::string> NormaliseLevel(std::string_view text);

// True when the calculation reads `power` as an integer.
bool IsIntegerPower(std::string_view power);

// Why a power cannot stay, for the player: what is wrong and how to write
// it; empty when it can (an empty power can). A whole number past the
// integer range is named too large (or too small) with its limit.
// Ex: "9999999999" -> "对方个人战斗力“9999999999”太大，不能超过 2147483647"
std::string PowerProblem(std::string_view power);

struct CircleRecord {
    int line = 0;  // where the record starts in the text, from 1
    std::string name;
    std::string power;
    std::string level;
};

struct Refusal {
    int line = 0;  // 0 when the file as a whole is meant
    std::string reason;
    // "第 3 行：reason。", or the reason alone without a line.
    std::string Message() const;
};

struct CircleFile {
    std::vector<CircleRecord> records;
    std::optional<Refusal> refusal;  // set: no record may be taken
};

CircleFile ReadCircleFile(std::string_view utf8);

}  // namespace circlecsv
