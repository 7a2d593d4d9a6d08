// Which blocks pasted into the friend circle are taken, cell by cell, and
// why the others are refused.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "front_core/circle_file.h"
#include "front_core/pasted_block.h"
#include "number_text/errors.h"

namespace {

// One paste into the circle's grid: the pasted text, the column it lands at, the size of the
// selection, and the lines it should show.
struct BlockCase {
    const char *name;
    std::u16string text;
    std::size_t at = 0;  // the column pasted at
    std::size_t selectedRows = 1;
    std::size_t selectedColumns = 1;
    // "cell|cell|…" a line, "-" where a read-only cell is passed over; or
    // "refused: message".
    std::vector<std::string> pasted;

    // Lets gtest name a failing case by its name rather than by its bytes.
    friend void PrintTo(const BlockCase &c, std::ostream *os) { *os << c.name; }
};

// Turns a block into lines that compare as strings. A refusal becomes the single line "refused:
// …", and the cells are then ignored. Otherwise each row becomes one line.
std::vector<std::string> Shown(const circlecsv::PastedBlock &block)
{
    if (!block.refusal.empty())
        return {"refused: " + numtext::ToUtf8(block.refusal)};
    std::vector<std::string> out;
    for (const auto &cells : block.cells) {
        std::string line;
        for (std::size_t n = 0; n < cells.size(); ++n)
            line += (n ? "|" : "") + (cells[n] ? numtext::ToUtf8(*cells[n]) : "-");
        out.push_back(line);
    }
    return out;
}

class ReadPastedCircleBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(ReadPastedCircleBlock, TakesOrRefusesTheWholeBlock)
{
    const BlockCase &c = GetParam();
    // Every case pastes at row 0. Only the column and the size of the selection vary.
    EXPECT_EQ(Shown(circlecsv::ReadPastedCircleBlock(c.text, 0, c.at, c.selectedRows, c.selectedColumns)), c.pasted);
}

// The six levels, written as the refusal names them.
const std::string kLevels = "仇敌、认识、信赖、亲密、结拜、夫妻";
// Every refusal ends with a new line and the sentence saying that nothing was pasted.
const std::string kNothing = "\n未粘贴任何内容。";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadPastedCircleBlock,
    testing::Values(
        BlockCase{"whole rows: values passed over, levels trimmed and traditional",
                  u"关羽\t12345\t 結拜\t9999\r\n张飞\t-200\t親密\u3000\t1\r\n", 0, 1, 1,
                  {"关羽|12345|结拜|-", "张飞|-200|亲密|-"}},
        BlockCase{"names and powers are taken as they are", u" 刘 备 \t 7\n", 0, 1, 1, {" 刘 备 | 7"}},
        BlockCase{"a short line empties the rest of its row", u"a\tb\t亲密\nd\n", 0, 1, 1, {"a|b|亲密", "d||"}},
        BlockCase{"quoted fields as the grid copies them", u"\"1\n2\"\t仇敵\n\"\"\"\"\t\n", 1, 1, 1,
                  {"1\n2|仇敌", "\"|"}},
        BlockCase{"one value fills the selection", u"信賴\r\n", 2, 3, 2, {"信赖|-", "信赖|-", "信赖|-"}},
        BlockCase{"one value on one cell", u"x", 0, 1, 1, {"x"}},
        BlockCase{"a block over a selection stays as it is", u"a\tb\n", 0, 3, 3, {"a|b"}},
        BlockCase{"nothing to paste", u"", 0, 1, 1, {}},
        BlockCase{"an apostrophe that keeps a formula text is taken off", u"'=1+1\t'-5\n''@x\t'x\n", 0, 1, 1,
                  {"=1+1|-5", "'@x|'x"}},
        BlockCase{"a level outside the six names its line", u"a\t1\t亲密\nb\t2\t朋友\n", 0, 1, 1,
                  {"refused: 粘贴内容的第 2 行：羁绊等级“朋友”不是" + kLevels + "之一。" + kNothing}},
        BlockCase{"the refused text is shown as pasted", u" 好友 ", 2, 1, 1,
                  {"refused: 粘贴内容的第 1 行：羁绊等级“ 好友 ”不是" + kLevels + "之一。" + kNothing}},
        BlockCase{"wider than the grid", u"a\tb\tc\td\te", 0, 1, 1,
                  {"refused: 粘贴内容有 5 列，从这一列起放不下。" + kNothing}},
        BlockCase{"wider than the columns from the one pasted at", u"1\t亲密\t0", 2, 1, 1,
                  {"refused: 粘贴内容有 3 列，从这一列起放不下。" + kNothing}}));

// A block too large for the circle is refused before any cell is looked at.
TEST(ReadPastedCircleBlock, RefusesWhatPassesTheCirclesLimits)
{
    // longest fills a cell with kMaxCellChars characters of one code unit each. faces has the same
    // count of a character outside the BMP, two code units each, so the two show that the limit
    // counts characters.
    const std::u16string longest(circlecsv::kMaxCellChars, u'名');
    std::u16string faces, lines;
    for (std::size_t n = 0; n < circlecsv::kMaxCellChars; ++n)
        faces += u"\U0001F600";
    // One "x" line for each record the circle may hold.
    for (std::size_t n = 0; n < circlecsv::kMaxRecords; ++n)
        lines += u"x\n";
    const struct {
        std::u16string text;
        std::size_t row;
        std::size_t at;
        std::vector<std::string> pasted;
    } cases[] = {
        {std::u16string(circlecsv::kMaxFileBytes + 1, u'1'), 0, 1,
         {"refused: 粘贴的内容超过 1 MB：一次最多粘贴 1 MB（1048576 字节）。" + kNothing}},
        {longest, 0, 0, {numtext::ToUtf8(longest)}},
        {longest + u"\t" + longest + u"\n", 5, 0, {numtext::ToUtf8(longest + u"|" + longest)}},
        // Characters, not code units: a character past the BMP is one.
        {faces, 0, 0, {numtext::ToUtf8(faces)}},
        {faces + u"\U0001F600", 0, 0, {"refused: 粘贴内容的第 1 行：羁绊名有 101 个字符，最多 100 个字符。" + kNothing}},
        {u"a\n" + longest + u"名", 0, 0, {"refused: 粘贴内容的第 2 行：羁绊名有 101 个字符，最多 100 个字符。" + kNothing}},
        {u"1\t亲密\n" + longest + u"1", 0, 1,
         {"refused: 粘贴内容的第 2 行：对方个人战斗力有 101 个字符，最多 100 个字符。" + kNothing}},
        {lines, 1, 0, {"refused: 粘贴后记录超过 10000 条：朋友圈最多 10000 条记录。" + kNothing}},
    };
    // Each case pastes onto a one-cell selection at its own row and column.
    for (const auto &c : cases)
        EXPECT_EQ(Shown(circlecsv::ReadPastedCircleBlock(c.text, c.row, c.at, 1, 1)), c.pasted)
            << c.text.size() << " units at " << c.row;
    // Pasted at row 0, the same lines fill the circle exactly. Pasted at row 1, in the case above,
    // they are refused.
    EXPECT_EQ(circlecsv::ReadPastedCircleBlock(lines, 0, 0, 1, 1).cells.size(), circlecsv::kMaxRecords);
}

// The desktop's grid passes its own columns and list reading.
TEST(ReadPastedBlock, ListColumnWithoutAReaderTakesItsItemsAsTheyAre)
{
    // One list column with two items and no reader. Items are compared as they are, with no
    // trimming.
    const std::vector<circlecsv::BlockColumn> columns = {{circlecsv::BlockColumn::List, u"色", {u"红", u"绿"}}};
    // "红" passes, and the empty second line gives an empty cell.
    EXPECT_EQ(Shown(circlecsv::ReadPastedBlock(u"红\n\n", columns, 0, 0, 1, 1, nullptr)),
              (std::vector<std::string>{"红", ""}));
    // A leading space makes the text none of the items, so the block is refused with the text
    // quoted as pasted.
    EXPECT_EQ(Shown(circlecsv::ReadPastedBlock(u" 红", columns, 0, 0, 1, 1, nullptr)),
              std::vector<std::string>{"refused: 粘贴内容的第 1 行：色“ 红”不是红、绿之一。" + kNothing});
}

}  // namespace
