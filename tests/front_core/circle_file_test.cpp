// Which files a friend circle is read from, record by record, and why the
// others are refused.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "front_core/circle_file.h"
#include "front_core/delimited.h"

namespace {

// One file and what reading it must give.
struct FileCase {
    const char *name;
    std::string text;
    // "line:name|power|level" per record taken, or "refused line:message".
    std::vector<std::string> read;

    // Lets gtest print only the case's name for each parameter.
    friend void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }
};

// A refused file shows only its refusal, with the line and the message; a taken file shows each
// record's line, name, power and level. The value field is not shown.
std::vector<std::string> Shown(const circlecsv::CircleFile &file)
{
    if (file.refusal)
        return {"refused " + std::to_string(file.refusal->line) + ":" + file.refusal->Message()};
    std::vector<std::string> out;
    for (const circlecsv::CircleRecord &r : file.records)
        out.push_back(std::to_string(r.line) + ":" + r.name + "|" + r.power + "|" + r.level);
    return out;
}

class ReadCircleFile : public testing::TestWithParam<FileCase> {};

TEST_P(ReadCircleFile, TakesOrRefusesTheWholeFile)
{
    // A file is either taken whole or refused whole; no refusal comes with records.
    EXPECT_EQ(Shown(circlecsv::ReadCircleFile(GetParam().text)), GetParam().read);
}

// The hint that ends every refusal of a power that is not an integer.
const std::string kPowerHint = "不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000。";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCircleFile,
    testing::Values(
        FileCase{"our own header", "羁绊名,对方个人战斗力,羁绊等级,\r\n刘备,100,亲密,0.4\r\n", {"2:刘备|100|亲密"}},
        FileCase{"a header in English", "Name,Power,Level,Value\n刘备,100,亲密,9999\n", {"2:刘备|100|亲密"}},
        FileCase{"a header in the player's words, two fields", "名字\t战力\n关羽\t5\n", {"2:关羽|5|"}},
        FileCase{"no header: an integer power", "张飞,7,结拜\n", {"1:张飞|7|结拜"}},
        FileCase{"no header: a level", "张飞,abc,结拜\n", {"refused 1:第 1 行：对方个人战斗力“abc”" + kPowerHint}},
        FileCase{"levels trimmed and traditional",
                 "a,1, 結拜 \nb,2,親密\u3000\nc,3,\t仇敵\nd,4,認識\ne,5,信賴\nf,6,夫妻 \n",
                 {"1:a|1|结拜", "2:b|2|亲密", "3:c|3|仇敌", "4:d|4|认识", "5:e|5|信赖", "6:f|6|夫妻"}},
        FileCase{"empty power and level, short records", "a,,\nb\n", {"1:a||", "2:b||"}},
        FileCase{"powers the calculation reads", "a, -5,亲密\nb,$FF,亲密\nc,2147483647\n",
                 {"1:a| -5|亲密", "2:b|$FF|亲密", "3:c|2147483647|"}},
        FileCase{"thousands separator", "a,\"12,345\",亲密\n", {"refused 1:第 1 行：对方个人战斗力“12,345”" + kPowerHint}},
        FileCase{"exponent", "h,1,亲密\na,1.2E4,亲密\n", {"refused 2:第 2 行：对方个人战斗力“1.2E4”" + kPowerHint}},
        FileCase{"full-width digits", "a,１５０\n", {"refused 1:第 1 行：对方个人战斗力“１５０”" + kPowerHint}},
        FileCase{"a decimal", "a,1\nb,142.15,\n", {"refused 2:第 2 行：对方个人战斗力“142.15”" + kPowerHint}},
        FileCase{"past the integer range", "a,2147483648\n", {"refused 1:第 1 行：对方个人战斗力“2147483648”太大，不能超过 2147483647。"}},
        FileCase{"below the integer range", "a,-2147483649\n", {"refused 1:第 1 行：对方个人战斗力“-2147483649”太小，不能小于 -2147483648。"}},
        FileCase{"a level outside the six", "a,1,朋友\n",
                 {"refused 1:第 1 行：羁绊等级“朋友”不是仇敌、认识、信赖、亲密、结拜、夫妻之一。"}},
        FileCase{"empty fields past the fourth are padding", "a,1,亲密,,,\n", {"1:a|1|亲密"}},
        FileCase{"a fifth field", "a,1,亲密,,note\n", {"refused 1:第 1 行：有 5 列，最多 4 列。"}},
        FileCase{"a quote out of place", "a,1\nb\"c,2\n", {"refused 2:第 2 行：引号没有配对或位置不对。"}},
        FileCase{"a header alone", "名字,战力,关系\r\n", {"refused 0:文件里没有记录。"}},
        FileCase{"empty", "", {"refused 0:文件里没有记录。"}}));

// Which encoding a file's bytes are read in; both front ends decode by it.
TEST(DetectEncoding, ByteOrderMarkThenUtf8ThenGb18030)
{
    using circlecsv::FileEncoding;
    // A byte-order mark decides first; otherwise text that is valid UTF-8 is UTF-8, including
    // empty and plain ASCII text. Cut-off or surrogate UTF-8 sequences fail that check and fall to
    // GB18030.
    const std::pair<std::string, FileEncoding> cases[] = {
        {"", FileEncoding::Utf8},
        {"a,1", FileEncoding::Utf8},
        {"\xEF\xBB\xBF\xE5\x88\x98", FileEncoding::Utf8},
        {"\xE5\x88\x98\xE5\xA4\x87", FileEncoding::Utf8},        // 刘备
        {"\xC1\xF5\xB1\xB8", FileEncoding::Gb18030},                // 刘备 in GBK
        {"\xE5\x88", FileEncoding::Gb18030},                        // cut-off UTF-8
        {"\xED\xA0\x80", FileEncoding::Gb18030},                    // a surrogate
        {"\xFF\xFE\x18\x52", FileEncoding::Utf16LE},
        {"\xFE\xFF\x52\x18", FileEncoding::Utf16BE},
    };
    for (const auto &[bytes, encoding] : cases)
        EXPECT_EQ(circlecsv::DetectEncoding(bytes), encoding) << testing::PrintToString(bytes);
}

// The separator is the first record's: quotes and later lines do not count.
TEST(DetectSeparator, MostFrequentInTheFirstRecord)
{
    // Only separators outside quotes in the first record are counted; later lines do not count,
    // and a line with no separator gives ','.
    const std::pair<std::string, char> cases[] = {
        {"羁绊名,对方个人战斗力,羁绊等级,\r\n", ','},
        {"Li, Wei;100;亲密;0.4\n", ';'},  // a name's comma is outnumbered
        {"a, b\t1\t亲密\n", '\t'},
        {"\"a;b;c\",1,2\n", ','},  // quoted separators do not count
        {"a,b\nc;d;e;f\n", ','},
        {"a,b;c\n", ';'},  // a tie goes to the rarer in names
        {"张三\n李四\n", ','},  // one column
    };
    for (const auto &[text, separator] : cases)
        EXPECT_EQ(circlecsv::DetectSeparator(text), separator) << testing::PrintToString(text);
}

// Files are read strictly: records and their lines, or the line of the first
// quote out of place.
TEST(ParseDelimited, StrictRecordsAndTheirLines)
{
    // An error shows as "error line:message"; otherwise each row shows its first line, then its
    // fields joined by '|'.
    const auto shown = [](const circlecsv::Rows &rows) {
        if (!rows.error.empty())
            return std::vector<std::string>{"error " + std::to_string(rows.errorLine) + ":" + rows.error};
        std::vector<std::string> out;
        for (const circlecsv::Row &row : rows.rows) {
            std::string line = std::to_string(row.line) + ":";
            for (std::size_t n = 0; n < row.fields.size(); ++n)
                line += (n ? "|" : "") + row.fields[n];
            out.push_back(line);
        }
        return out;
    };
    const std::string quote = "引号没有配对或位置不对";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a,b\r\nc,d\r\n", {"1:a|b", "2:c|d"}},
        {"a,b\nc,d", {"1:a|b", "2:c|d"}},
        {"\"x,y\",\"say \"\"hi\"\"\",\"1\r\n2\"\r\nnext,\r\n", {"1:x,y|say \"hi\"|1\r\n2", "3:next|"}},
        {" a , b \n", {"1: a | b "}},
        {"a\r\n\r\nb\r\n", {"1:a", "2:", "3:b"}},
        {"\"1\n2\n3\",x\nbad\n", {"1:1\n2\n3|x", "4:bad"}},
        {"", {}},
        {"a,b\n\"c,d\nE,f\n", {"error 2:" + quote}},  // never closed: the record's first line
        {"a,b\nc,d\ne\"f,g\n", {"error 3:" + quote}},
        {"\"a\"b,c\n", {"error 1:" + quote}},
    };
    for (const auto &[text, rows] : cases)
        EXPECT_EQ(shown(circlecsv::ParseDelimited(text, ',', true)), rows) << testing::PrintToString(text);
}

TEST(WriteDelimited, QuotesOnlyWhatMustBe)
{
    // Plain fields, spaces and empty fields are written without quotes; every row ends with the
    // given line end, including the last.
    EXPECT_EQ(circlecsv::WriteDelimited({{"a", "b c", ""}, {"刘备"}}, ',', "\r\n"), "a,b c,\r\n刘备\r\n");
    // A field is quoted when it holds the separator, a quote (which is doubled) or a line break; a
    // tab is plain text when the separator is a comma.
    EXPECT_EQ(circlecsv::WriteDelimited({{"a,b", "say \"hi\"", "x\ny", "p\tq"}}, ',', "\n"),
              "\"a,b\",\"say \"\"hi\"\"\",\"x\ny\",p\tq\n");
    // The separator decides: a comma is plain text between tabs.
    EXPECT_EQ(circlecsv::WriteDelimited({{"a,b", "p\tq"}}, '\t', "\n"), "a,b\t\"p\tq\"\n");
    // What is written reads back the same.
    const std::vector<std::vector<std::string>> rows = {{"\"", ",", "\r\n", ""}, {"x"}};
    // A quote alone, a comma, a CRLF and an empty field survive writing and parsing unchanged.
    const circlecsv::Rows back = circlecsv::ParseDelimited(circlecsv::WriteDelimited(rows, ',', "\r\n"), ',', true);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].fields, rows[0]);
    EXPECT_EQ(back.rows[1].fields, rows[1]);
}

}  // namespace
