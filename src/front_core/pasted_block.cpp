/*
 * Reads clipboard text as a tab-separated block and checks every cell against the grid columns it
 * would land on, so that a refusal leaves the grid untouched. ReadPastedBlock converts the UTF-16
 * text to UTF-8 for the size check and the lenient parser, and converts fields back. It then
 * spreads a single value over a multi-cell selection and checks the record count, the width and
 * each cell in turn. The first failure returns no cells and a reason ending in kNothingPasted.
 * ReadPastedCircleBlock fixes the columns to the friend circle's, built once, and reads levels
 * through NormaliseLevel.
 */
#include "front_core/pasted_block.h"

#include <algorithm>

#include "front_core/circle_file.h"
#include "front_core/delimited.h"
#include "number_text/errors.h"
#include "rules/friend_circle.h"

namespace circlecsv {

namespace {

// Decimal digits are ASCII, so widening each char gives the UTF-16 text, e.g. 12 -> u"12".
std::u16string Number(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

// A refusal always carries no cells, so a caller that writes only `cells` writes nothing; the
// reason gets the nothing-pasted line appended.
PastedBlock Refused(std::u16string why)
{
    return {{}, std::move(why) + std::u16string(kNothingPasted)};
}

// Puts the enumeration comma between items and none before the first; an empty list gives the
// empty text.
std::u16string Joined(const std::vector<std::u16string> &items)
{
    std::u16string list;
    for (const std::u16string &item : items)
        list += (list.empty() ? u"" : u"、") + item;
    return list;
}

}  // namespace

PastedBlock ReadPastedBlock(std::u16string_view text, const std::vector<BlockColumn> &columns, std::size_t row,
                            std::size_t at, std::size_t selectedRows, std::size_t selectedColumns,
                            const ListItem &listItem)
{
    // The size limit is counted in UTF-8 bytes, so it is checked on the converted text rather than
    // on UTF-16 code units.
    const std::string utf8 = numtext::ToUtf8(text);
    if (const std::string why = PasteTooLarge(utf8.size()); !why.empty())
        return Refused(numtext::FromUtf8(why) + u"。");
    const Rows read = ParseDelimited(utf8, '\t', false);
    if (!read.error.empty())
        return Refused(u"粘贴内容的第 " + Number(std::size_t(read.errorLine)) + u" 行：" + numtext::FromUtf8(read.error)
                       + u"。");
    std::vector<std::vector<std::u16string>> lines;
    for (const Row &row : read.rows) {
        std::vector<std::u16string> &fields = lines.emplace_back();
        for (const std::string &field : row.fields)
            fields.push_back(numtext::FromUtf8(field));
    }
    // A single value pasted over a 3 x 2 selection becomes three lines of two copies each, so the
    // record and width checks below judge the filled block; a 1 x 1 selection keeps the one cell.
    if (lines.size() == 1 && lines[0].size() == 1 && selectedRows * selectedColumns > 1)
        lines.assign(selectedRows, std::vector<std::u16string>(selectedColumns, lines[0][0]));

    // Counts from the landing record through the block's last line: pasting 5 lines at record
    // 11998 asks about 12003 records.
    if (const std::string why = TooManyRecords(row + lines.size()); !why.empty())
        return Refused(u"粘贴后" + numtext::FromUtf8(why) + u"。");

    // The block is as wide as its longest line, so a ragged paste is judged by its widest line.
    std::size_t width = 0;
    for (const std::vector<std::u16string> &fields : lines)
        width = std::max(width, fields.size());
    // Tested in this order so the subtraction cannot wrap: `at` past the last column is refused
    // first. Ex: 4 columns, at 2, width 3 -> 3 > 2, refused.
    if (at > columns.size() || width > columns.size() - at)
        return Refused(u"粘贴内容有 " + Number(width) + u" 列，从这一列起放不下。");

    PastedBlock block;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        std::vector<std::optional<std::u16string>> &cells = block.cells.emplace_back();
        for (std::size_t n = 0; n < width; ++n) {
            // A field missing from a short line reads as the empty text and then passes the same
            // checks as a pasted empty cell.
            const std::u16string field = n < lines[line].size() ? lines[line][n] : std::u16string();
            const BlockColumn &column = columns[at + n];
            switch (column.kind) {
            case BlockColumn::Text:
                // The cell is measured in characters with CharCount, not in code units; the
                // reported line is 1-based within the block.
                if (const std::string why = CellTooLong(numtext::ToUtf8(column.caption), CharCount(field));
                    !why.empty())
                    return Refused(u"粘贴内容的第 " + Number(line + 1) + u" 行：" + numtext::FromUtf8(why) + u"。");
                cells.emplace_back(field);
                break;
            case BlockColumn::ReadOnly:
                // A read-only cell becomes nullopt, so the grid's computed value stays as it is.
                cells.emplace_back();
                break;
            case BlockColumn::List: {
                const std::optional<std::u16string> item = listItem ? listItem(field) : field;
                const auto &items = column.items;
                // Refused when the reader names no item at all, or names one that is neither empty
                // nor in the column's list.
                if (!item || !(item->empty() || std::find(items.begin(), items.end(), *item) != items.end()))
                    return Refused(u"粘贴内容的第 " + Number(line + 1) + u" 行：" + column.caption + u"“" + field
                                   + u"”不是" + Joined(column.items) + u"之一。");
                // The item the reader gave is written, not the raw field, so a level pasted in
                // another accepted spelling lands normalised.
                cells.emplace_back(*item);
                break;
            }
            }
        }
    }
    return block;
}

const std::vector<BlockColumn> &CircleColumns()
{
    // Built on first use only; the level list comes from the rules' BondLevelTexts, so the column
    // accepts just those texts and the empty one.
    static const std::vector<BlockColumn> columns = [] {
        std::vector<std::u16string> levels;
        for (const std::u16string_view level : rules::BondLevelTexts())
            levels.emplace_back(level);
        return std::vector<BlockColumn>{
            {BlockColumn::Text, u"羁绊名", {}},
            {BlockColumn::Text, u"对方个人战斗力", {}},
            {BlockColumn::List, u"羁绊等级", levels},
            {BlockColumn::ReadOnly, u"", {}},
        };
    }();
    return columns;
}

// Adapts NormaliseLevel to UTF-16: nullopt when the field names no level, otherwise the level's
// normalised text.
std::optional<std::u16string> CircleListItem(std::u16string_view field)
{
    const std::optional<std::string> level = NormaliseLevel(numtext::ToUtf8(field));
    if (!level)
        return std::nullopt;
    return numtext::FromUtf8(*level);
}

PastedBlock ReadPastedCircleBlock(std::u16string_view text, std::size_t row, std::size_t at, std::size_t selectedRows,
                                  std::size_t selectedColumns)
{
    return ReadPastedBlock(text, CircleColumns(), row, at, selectedRows, selectedColumns, CircleListItem);
}

}  // namespace circlecsv
