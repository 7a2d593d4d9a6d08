// The page's circle files: what is read, what is refused and why, and that a
// written file reads back cell for cell.

#include <gtest/gtest.h>

#include <ostream>

#include "circle_csv.h"

namespace {

using web::CircleRecord;
using Records = std::vector<CircleRecord>;

// A blank record: three empty cells and "0" in the value column.
const CircleRecord kFresh = {u"", u"", u"", u"0"};

TEST(CircleCsv, WrittenFileReadsBackCellForCell)
{
    const Records records = {
        {u"关羽", u"12000", u"结拜", u"60"},
        {u"a,b", u"say \"hi\"", u"", u"0"},
        {u"two\r\nlines", u" 7 ", u"仇敌", u"-0.035"},
        kFresh,
    };
    // The expected start shows the export format: a byte-order mark, a header with an empty fourth
    // column, CRLF line ends, and cells with a comma or a quote quoted, with inner quotes doubled.
    const std::u16string text = web::ExportCircle(records);
    const std::u16string start = u"\uFEFF羁绊名,对方个人战斗力,羁绊等级,\r\n关羽,12000,结拜,60\r\n\"a,b\",\"say \"\"hi\"\"\",,0\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    // The page's decoder takes the byte-order mark off before the rules see the text.
    const web::CircleImport back = web::ImportCircle(text.substr(1), 2);
    EXPECT_EQ(back.refusal, u"");
    EXPECT_EQ(back.records, records);
}

// recordCount is the circle's size before the import; when the text has fewer records, fresh ones
// fill it up, e.g. 2 lines with a count of 3 give one kFresh, and extra records are all kept.
struct ReadCase {
    const char *name;
    std::u16string text;
    std::size_t recordCount;
    Records records;

    // PrintTo lets a failure name the case instead of dumping its bytes.
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

class CircleRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CircleRead, TakesTheRecords)
{
    const web::CircleImport taken = web::ImportCircle(GetParam().text, GetParam().recordCount);
    EXPECT_EQ(taken.refusal, u"");
    EXPECT_EQ(taken.records, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleRead,
    testing::Values(
        ReadCase{"no header, short records, fresh ones after", u"甲,100\n乙\n", 3,
                 {{u"甲", u"100", u"", u"0"}, {u"乙", u"", u"", u"0"}, kFresh}},
        ReadCase{"more records than the circle grows it", u"甲\n乙\n丙", 2,
                 {{u"甲", u"", u"", u"0"}, {u"乙", u"", u"", u"0"}, {u"丙", u"", u"", u"0"}}},
        ReadCase{"semicolons, header", u"羁绊名;对方个人战斗力;羁绊等级;\r\n甲;1;亲密;9\r\n", 1, {{u"甲", u"1", u"亲密", u"9"}}},
        ReadCase{"tabs win a tie, and an empty line is a record", u"甲\t1,5;x\n\n乙\t2", 0,
                 {{u"甲", u"1,5;x", u"", u"0"}, kFresh, {u"乙", u"2", u"", u"0"}}},
        ReadCase{"spaces are kept", u" 甲 , 1 ", 0, {{u" 甲 ", u" 1 ", u"", u"0"}}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return "row" + std::to_string(info.index); });

// nullopt stands for bytes that did not decode; each refusal ends with the shared line saying that
// no record was imported.
TEST(CircleCsv, RefusesTheWholeFileNamingTheLine)
{
    const struct {
        std::optional<std::u16string> text;
        std::u16string refusal;
    } cases[] = {
        {u"甲,1,亲密,4,5", u"第 1 行：有 5 列，最多 4 列。"},
        {u"羁绊名,对方个人战斗力,羁绊等级\n甲,1,朋友", u"第 2 行：羁绊等级“朋友”不是仇敌、认识、信赖、亲密、结拜、夫妻之一。"},
        {u"甲\n乙,1 \"x\"", u"第 2 行：引号没有配对或位置不对。"},
        {u"甲\n\"乙\n丙", u"第 2 行：引号没有配对或位置不对。"},
        {u"羁绊名,对方个人战斗力,羁绊等级,\r\n", u"文件里没有记录。"},
        {u"", u"文件里没有记录。"},
        {std::nullopt, u"文件不是 UTF-8、UTF-16 或 GB18030 编码的文本。"},
    };
    for (const auto &c : cases) {
        // A count of 100 keeps the circle's size from affecting any outcome.
        const web::CircleImport taken = web::ImportCircle(c.text, 100);
        EXPECT_EQ(taken.refusal, c.refusal + u"\n未导入任何记录。");
        EXPECT_TRUE(taken.records.empty());
    }
}

// A byte-order mark decides first; otherwise bytes that are valid UTF-8 give utf-8, and anything
// else, including overlong forms, surrogates and cut sequences, falls back to gb18030.
TEST(CircleCsv, NamesTheEncodingToDecode)
{
    const struct {
        std::string_view bytes;
        std::string_view encoding;
    } cases[] = {
        {"\xEF\xBB\xBF\xE5\x85\xB3", "utf-8"},
        {"\xE5\x85\xB3\xE7\xBE\xBD,1", "utf-8"},
        {"plain", "utf-8"},
        {"\xFF\xFE\x73\x51", "utf-16le"},
        {"\xFE\xFF\x51\x73", "utf-16be"},
        {"\xB9\xD8\xD3\xF0,12000", "gb18030"},  // 关羽 in GB18030
        {"\xC0\xAF", "gb18030"},                 // an overlong form is no UTF-8
        {"\xED\xA0\x80", "gb18030"},             // nor is a surrogate
        {"\xE5\x85", "gb18030"},                 // nor a cut sequence
    };
    // On failure the bytes are printed, escaped, to show which case broke.
    for (const auto &c : cases)
        EXPECT_EQ(web::FileEncoding(c.bytes), c.encoding) << testing::PrintToString(std::string(c.bytes));
}

}  // namespace
