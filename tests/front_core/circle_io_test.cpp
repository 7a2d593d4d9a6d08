// The circle's CSV file as a whole: what an import leaves in the circle, its
// limits, and that a written file reads back. How bytes decode is the table
// of tests/fixtures/decoding, which both front ends run.

#include <gtest/gtest.h>

#include "front_core/circle_file.h"
#include "front_core/circle_io.h"
#include "number_text/errors.h"

namespace {

using frontcore::CircleRecord;
using Records = std::vector<CircleRecord>;

// A circle record that holds nothing, with value "0".
const CircleRecord kFresh = {u"", u"", u"", u"0"};

TEST(CircleFiles, TheExportHoldsTheRecordsThatHoldSomethingUnderTheGeneralsName)
{
    Records records(100, kFresh);
    records[2] = {u"关羽", u"", u"", u"0"};
    records[7] = {u"", u"", u"结拜", u"0"};
    // Only records with a name, power or level are written, after a byte-order mark and the
    // header, with CRLF line ends; the value is written as it is.
    EXPECT_EQ(frontcore::CircleFileText(records), u"\uFEFF羁绊名,对方个人战斗力,羁绊等级,\r\n关羽,,,0\r\n,,结拜,0\r\n");

    // Names are trimmed, and each character a file name cannot hold becomes '_', a lone surrogate
    // too. Trailing dots are dropped, a name that is empty or blank adds no suffix, and a long
    // name is cut to 64 characters.
    const struct {
        std::u16string name, file;
    } names[] = {
        {u"黄忠", u"朋友圈-黄忠.csv"},
        {u"  美丽的你 ", u"朋友圈-美丽的你.csv"},
        {u"a/b\\c:d*e?f\"g<h>i|j\tk", u"朋友圈-a_b_c_d_e_f_g_h_i_j_k.csv"},
        {u"CON..", u"朋友圈-CON.csv"},
        {u"𠀀\xD800", u"朋友圈-𠀀_.csv"},
        {u"", u"朋友圈.csv"},
        {u" \u3000. ", u"朋友圈.csv"},
        {std::u16string(100, u'长'), u"朋友圈-" + std::u16string(64, u'长') + u".csv"},
    };
    for (const auto &[name, file] : names)
        EXPECT_EQ(frontcore::CircleFileName(name), file);
}

TEST(CircleFiles, WrittenFileReadsBackButItsValues)
{
    const Records records = {
        {u"关羽", u"12000", u"结拜", u"60"},
        {u"a,b", u"", u"", u"0"},
        {u"say \"hi\"", u"-5", u"仇敌", u"0.025"},
        kFresh,
    };
    const std::u16string text = frontcore::CircleFileText(records);
    const std::u16string start =
        u"\uFEFF羁绊名,对方个人战斗力,羁绊等级,\r\n关羽,12000,结拜,60\r\n\"a,b\",,,0\r\n\"say \"\"hi\"\"\",-5,仇敌,0.025\r\n";
    // Only the start is compared: the fresh record writes no line.
    EXPECT_EQ(text.substr(0, start.size()), start);
    // The page's decoder takes the byte-order mark off before the rules see
    // the text; the values are the calculation's, never the file's.
    const frontcore::CircleImport back = frontcore::ImportCircle(text.substr(1), 4);
    EXPECT_EQ(back.refusal, u"");
    EXPECT_EQ(back.records, (Records{{u"关羽", u"12000", u"结拜", u"0"},
                                     {u"a,b", u"", u"", u"0"},
                                     {u"say \"hi\"", u"-5", u"仇敌", u"0"},
                                     kFresh}));
}

TEST(CircleFiles, ImportReplacesFromTheFirstRecordAndGrowsTheCircle)
{
    EXPECT_EQ(frontcore::ImportCircle(u"甲,1\n乙", 3).records, (Records{{u"甲", u"1", u"", u"0"}, {u"乙", u"", u"", u"0"}, kFresh}));
    EXPECT_EQ(frontcore::ImportCircle(u"甲\n乙\n丙", 1).records.size(), 3u);
}

TEST(CircleFiles, RefusesWithTheSharedRulesReasonOrForTheEncoding)
{
    // A level that is not one of the six refuses the whole file: no records, the shared rules'
    // line message, then a line saying nothing was imported.
    const frontcore::CircleImport level = frontcore::ImportCircle(u"甲,1,朋友", 100);
    EXPECT_TRUE(level.records.empty());
    EXPECT_TRUE(level.refusal.starts_with(u"第 1 行：")) << testing::PrintToString(level.refusal);
    EXPECT_TRUE(level.refusal.ends_with(u"\n未导入任何记录。"));
    // No decoded text at all gives the encoding refusal.
    EXPECT_EQ(frontcore::ImportCircle(std::nullopt, 100).refusal,
              u"文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本。\n未导入任何记录。");
}

// What a spreadsheet would run leaves with an apostrophe in front, and an
// import takes exactly that one off again.
TEST(CircleFiles, FormulasLeaveAsTextAndEveryNameComesBack)
{
    // Names that start with =, +, -, @, a tab or a CR get one apostrophe; names that are
    // apostrophes followed by such a character get one more. A lone apostrophe, "x=1" and plain
    // numbers such as "-5" and "+1.5E3" stay as they are. "-5-5" is no number, so it is prefixed,
    // and fields holding a comma or CR are also quoted.
    const std::vector<std::pair<std::u16string, std::u16string>> names = {
        {u"=1+1", u"'=1+1"},    {u"+x", u"'+x"},          {u"-x", u"'-x"},        {u"@x", u"'@x"},
        {u"\tx", u"'\tx"},  {u"\rx", u"\"'\rx\""},    {u"'=x", u"''=x"},      {u"''@x", u"'''@x"},
        {u"'x", u"'x"},         {u"'", u"'"},             {u"x=1", u"x=1"},       {u"-5", u"-5"},
        {u"+1.5E3", u"+1.5E3"}, {u"-1,5", u"\"-1,5\""},   {u"-5-5", u"'-5-5"},
    };
    Records records;
    for (const auto &[name, written] : names)
        records.push_back({name, u"", u"", u"0"});
    const std::u16string text = frontcore::CircleFileText(records);
    for (const auto &[name, written] : names)
        EXPECT_NE(text.find(u"\n" + written + u",,,0\r"), std::u16string::npos) << numtext::ToUtf8(written);

    // Read back through decoding and an import into an empty circle, which grows to one record per
    // name, each name must come back exactly.
    const frontcore::DecodedFile decoded = frontcore::DecodeCircleFile(numtext::ToUtf8(text));
    ASSERT_EQ(decoded.refusal, u"");
    const frontcore::CircleImport back = frontcore::ImportCircle(decoded.text, 0);
    ASSERT_EQ(back.refusal, u"");
    ASSERT_EQ(back.records.size(), names.size());
    for (std::size_t n = 0; n < names.size(); ++n)
        EXPECT_EQ(back.records[n][frontcore::BondName], names[n].first);
}

TEST(CircleFiles, LimitsAreSaidInChineseAndNameTheirFigures)
{
    const std::string nothing = "\n未导入任何记录。";
    // The decoding refusal, if there is one; otherwise the import's.
    const auto refusal = [](const std::string &text) {
        const frontcore::DecodedFile decoded = frontcore::DecodeCircleFile(text);
        return numtext::ToUtf8(decoded.refusal.empty() ? frontcore::ImportCircle(decoded.text, 100).refusal
                                                       : decoded.refusal);
    };
    std::string records;
    // Exactly kMaxRecords records, after a header line, are accepted.
    for (std::size_t n = 0; n < circlecsv::kMaxRecords; ++n)
        records += "x,1\r\n";

    // Too many bytes are refused at decoding, with the same text that FileTooLargeRefusal gives.
    // At exactly the limit, that function gives no refusal.
    EXPECT_EQ(refusal(std::string(circlecsv::kMaxFileBytes + 1, 'a')),
              "文件超过 1 MB：朋友圈文件最大 1 MB（1048576 字节）。" + nothing);
    EXPECT_EQ(numtext::ToUtf8(frontcore::FileTooLargeRefusal(circlecsv::kMaxFileBytes + 1)),
              "文件超过 1 MB：朋友圈文件最大 1 MB（1048576 字节）。" + nothing);
    EXPECT_EQ(frontcore::FileTooLargeRefusal(circlecsv::kMaxFileBytes), u"");
    EXPECT_EQ(refusal("名字,战力\n" + records), "");
    // One record past the limit is refused at its own line.
    EXPECT_EQ(refusal(records + "x"), "第 10001 行：记录超过 10000 条：朋友圈最多 10000 条记录。" + nothing);
    const std::u16string name(circlecsv::kMaxCellChars, u'名');
    EXPECT_EQ(refusal("a\n" + numtext::ToUtf8(name) + ",1"), "");
    EXPECT_EQ(refusal("a\n" + numtext::ToUtf8(name) + "名,1"),
              "第 2 行：羁绊名有 101 个字符，最多 100 个字符。" + nothing);
    // The 101 spaces inside quotes are counted as the level's length.
    EXPECT_EQ(refusal("a,1,\"" + std::string(circlecsv::kMaxCellChars + 1, ' ') + "\""),
              "第 1 行：羁绊等级有 101 个字符，最多 100 个字符。" + nothing);

    EXPECT_EQ(frontcore::CellTooLongTip(frontcore::BondName, name), u"");
    // Length is counted in characters: a surrogate pair counts once, so 100 characters plus one
    // emoji is 101.
    EXPECT_EQ(frontcore::CellTooLongTip(frontcore::BondName, name + u"\U0001F600"),
              u"羁绊名有 101 个字符，最多 100 个字符。");
    EXPECT_EQ(frontcore::CellTooLongTip(frontcore::BondPower, name + u"1"),
              u"对方个人战斗力有 101 个字符，最多 100 个字符。");
}

}  // namespace
