#pragma once
// A block of cells pasted into a grid: the tab-separated text spreadsheets
// put on the clipboard (delimited.h, read leniently), checked whole against
// the columns it lands on before anything is written. Both front ends paste
// by it; texts in and out are UTF-16, as both hold them.
//
// - The block lands at column `at` of the grid. One value pasted over a
//   selection of several cells fills all of them, as a spreadsheet does.
// - A block wider than the columns from `at` on is refused.
// - A text column takes a field as it is. A list column takes the item
//   `listItem` reads from it (or the field as it is without one) when that is
//   empty or one of the column's items; any other field refuses the block,
//   naming its line. A read-only column is passed over: its cells are the
//   program's (whole rows copied from the grid paste back).
// - A short line leaves the rest of its row in the block empty.
// - The limits of circle_file.h hold: a text over kMaxFileBytes, a block
//   that would take the grid past kMaxRecords records from `row` on, and a
//   text cell over kMaxCellChars characters are refused.
//
// Messages are in Chinese, for the player, and end in a line saying that
// nothing was pasted.
//
// Ex: u"关羽\t12345\t 結拜\t9999\n" on the circle at 0
//     -> {{"关羽", "12345", "结拜", nothing}}
// Ex: u"a\t1\t亲密\nb\t2\t朋友\n" on the circle at 0 -> refused:
//     "粘贴内容的第 2 行：羁绊等级“朋友”不是仇敌、认识、信赖、亲密、结拜、夫妻之一。\n未粘贴任何内容。"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace circlecsv {

// The line every refusal of a paste ends with.
inline constexpr std::u16string_view kNothingPasted = u"\n未粘贴任何内容。";

struct BlockColumn {
    enum Kind { Text, List, ReadOnly };
    Kind kind = Text;
    std::u16string caption;
    std::vector<std::u16string> items;  // what a List cell may hold besides the empty text
};

// The item of a list column a pasted field names, the empty text for none,
// or nothing when it names no item at all.
using ListItem = std::function<std::optional<std::u16string>(std::u16string_view field)>;

struct PastedBlock {
    // Line by line, one cell a column from `at`: the text to write, or
    // nothing where a read-only column is passed over. Empty when refused or
    // when the text holds no line.
    std::vector<std::vector<std::optional<std::u16string>>> cells;
    std::u16string refusal;  // set: nothing may be pasted
};

// The block lands at record `row`, column `at`; `selectedRows` x
// `selectedColumns` is the selection pasted over (1 x 1 for a single cell).
PastedBlock ReadPastedBlock(std::u16string_view text, const std::vector<BlockColumn> &columns, std::size_t row,
                            std::size_t at, std::size_t selectedRows, std::size_t selectedColumns,
                            const ListItem &listItem);

// The friend circle's columns: name, power, level (the six, read by
// NormaliseLevel) and the computed value.
const std::vector<BlockColumn> &CircleColumns();
std::optional<std::u16string> CircleListItem(std::u16string_view field);

// The same on the friend circle's columns.
PastedBlock ReadPastedCircleBlock(std::u16string_view text, std::size_t row, std::size_t at, std::size_t selectedRows,
                                  std::size_t selectedColumns);

}  // namespace circlecsv
