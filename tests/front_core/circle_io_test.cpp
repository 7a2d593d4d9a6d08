// The circle's CSV file as a whole: the encoding named for the bytes, what
// an import leaves in the circle, and that a written file reads back.

#include <gtest/gtest.h>

#include "front_core/circle_io.h"

namespace {

using frontcore::CircleRecord;
using Records = std::vector<CircleRecord>;

const CircleRecord kFresh = {u"", u"", u"", u"0"};

TEST(CircleFiles, TheExportHoldsTheRecordsThatHoldSomethingUnderTheGeneralsName)
{
    Records records(100, kFresh);
    records[2] = {u"关羽", u"", u"", u"0"};
    records[7] = {u"", u"", u"结拜", u"0"};
    EXPECT_EQ(frontcore::CircleFileText(records), u"\uFEFF羁绊名,对方个人战斗力,羁绊等级,\r\n关羽,,,0\r\n,,结拜,0\r\n");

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
    const frontcore::CircleImport level = frontcore::ImportCircle(u"甲,1,朋友", 100);
    EXPECT_TRUE(level.records.empty());
    EXPECT_TRUE(level.refusal.starts_with(u"第 1 行：")) << testing::PrintToString(level.refusal);
    EXPECT_TRUE(level.refusal.ends_with(u"\n未导入任何记录。"));
    EXPECT_EQ(frontcore::ImportCircle(std::nullopt, 100).refusal,
              u"文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本。\n未导入任何记录。");
}

TEST(CircleFiles, NamesTheEncodingToDecode)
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
    for (const auto &c : cases)
        EXPECT_EQ(frontcore::EncodingLabel(c.bytes), c.encoding) << testing::PrintToString(std::string(c.bytes));
}

}  // namespace
