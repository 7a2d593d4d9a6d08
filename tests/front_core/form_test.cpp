// The form's description, the tips and a calculation as the front ends run
// it: what both the desktop and the page show.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "front_core/calculation.h"
#include "front_core/form.h"
#include "front_core/messages.h"

namespace {

using frontcore::InputKind;
using frontcore::kInputs;

// Builds one text per input, in the order of kInputs, from each input's initial text. Index n
// therefore holds the text of kInputs[n], so a test can overwrite texts[Index(...)] and pass the
// whole vector to RunPersonal.
std::vector<std::u16string> InitialTexts()
{
    std::vector<std::u16string> texts;
    for (const frontcore::Input &input : kInputs)
        texts.emplace_back(input.initial);
    return texts;
}

// Searches kInputs in order for the input with this object name. A missing name records a
// non-fatal failure and returns 0, so the test goes on, but with the first input's index.
std::size_t Index(std::u16string_view object)
{
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (kInputs[n].object == object)
            return n;
    ADD_FAILURE() << "no input";
    return 0;
}

// A hundred texts of "0", passed where the friend circle goes, for runs in which the circle adds
// nothing to the total.
const std::vector<std::u16string> kNoFriends(100, u"0");
// Settings made from '.' alone, shared by every run in this file.
const numtext::TFormatSettings kDot{u'.'};

TEST(FormDescription, EveryRuleInputIsFedOnceAndEveryExampleIsTaken)
{
    // Each rule input fed, as its (kind, index) pair. The set's insert returns false in .second
    // for a pair already fed, which fails the check below.
    std::set<std::pair<int, std::size_t>> fed;
    for (const frontcore::Input &input : kInputs) {
        // Exactly the text inputs feed no rule input, and exactly the number inputs carry an
        // example.
        EXPECT_EQ(input.kind == InputKind::Text, !input.feeds);
        EXPECT_EQ(input.kind == InputKind::Number, !input.example.empty());
        if (input.feeds) {
            EXPECT_TRUE(fed.insert({input.feeds->kind, input.feeds->index}).second);
        }
    }
    // The rule inputs fed must number 1 + 4 + 20 + 1 + 3 = 29. A missing feed or an extra one
    // changes the count.
    EXPECT_EQ(fed.size(), 1u + 4u + 20u + 1u + 3u);

    // Each number input's example is tried on its own, with every other input at its initial text,
    // so a stopped run points at the one example that broke it.
    for (std::size_t n = 0; n < kInputs.size(); ++n) {
        if (kInputs[n].kind != InputKind::Number)
            continue;
        std::vector<std::u16string> texts = InitialTexts();
        texts[n] = kInputs[n].example;
        EXPECT_FALSE(frontcore::RunPersonal(texts, kNoFriends, kDot).error);
    }
}

TEST(FormDescription, InitialTextsGiveTheWorkedExample)
{
    const frontcore::PersonalRun run = frontcore::RunPersonal(InitialTexts(), kNoFriends, kDot);
    ASSERT_FALSE(run.error);
    // A run that is not stopped writes one text per output, and the last is the total.
    ASSERT_EQ(run.texts.size(), frontcore::kOutputs.size());
    EXPECT_EQ(run.texts.back(), u"168.7");
}

TEST(Messages, NumberTips)
{
    struct Case {
        std::u16string text;
        char16_t separator;
        std::u16string tip;
    } const cases[] = {
        {u"", u'.', u"这里不能空着。请输入半角数字，例如 98"},
        {u" \u3000", u'.', u"这里不能空着。请输入半角数字，例如 98"},
        {u"9８", u'.', u"“9８”里有全角字符。请输入半角数字，例如 98"},
        {u"１,000", u'.', u"“１,000”里有全角字符。请输入半角数字，例如 98"},
        {u"25,000", u'.', u"数字里不要写千位分隔符。请输入半角数字，例如 98"},
        {u"25,0,0", u',', u"“25,0,0”不是数字。请输入半角数字，例如 98"},
        {u"abc", u'.', u"“abc”不是数字。请输入半角数字，例如 98"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frontcore::NumberTip(c.text, u"98", c.separator), c.tip);
}

TEST(Messages, PowerTipsAndTheErrorBox)
{
    EXPECT_EQ(frontcore::PowerTip(u""), u"");
    EXPECT_EQ(frontcore::PowerTip(u"150"), u"");
    EXPECT_EQ(frontcore::PowerTip(u"1,200"),
              u"对方个人战斗力“1,200”不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000");
    EXPECT_EQ(frontcore::PowerTip(u"9999999999"), u"对方个人战斗力“9999999999”太大，不能超过 2147483647");
    EXPECT_EQ(frontcore::PowerTip(u"2147483647"), u"");
    EXPECT_EQ(frontcore::ErrorBoxText(u"'x' is not a valid integer value"), u"'x' is not a valid integer value.");
    EXPECT_EQ(frontcore::ErrorBoxText(u"(OleStr)"), u"(OleStr)");
}

TEST(Calculation, AStoppedRunPointsAtTheNumberBoxWithItsTip)
{
    std::vector<std::u16string> texts = InitialTexts();
    // A full-width digit in Edit5 stops the run before any result is written. The run marks
    // Edit5's index and carries the same tip that NumberTip gives for that text.
    texts[Index(u"Edit5")] = u"５0";
    const frontcore::PersonalRun run = frontcore::RunPersonal(texts, kNoFriends, kDot);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.markInput, Index(u"Edit5"));
    EXPECT_EQ(run.tip, u"“５0”里有全角字符。请输入半角数字，例如 98");
    // The results before the attribute score are none: nothing was reached.
    EXPECT_TRUE(run.texts.empty());

    // A stopped run leaves the results it did not reach stale, and only those.
    EXPECT_TRUE(frontcore::OutputStale(run, 0));
    // A bad text in Edit10 stops the run later, after some results are written.
    texts = InitialTexts();
    texts[Index(u"Edit10")] = u"x";
    const frontcore::PersonalRun late = frontcore::RunPersonal(texts, kNoFriends, kDot);
    // An output is stale exactly when its index is at or past the number of texts the run wrote.
    for (std::size_t n = 0; n < frontcore::kOutputs.size(); ++n)
        EXPECT_EQ(frontcore::OutputStale(late, n), n >= late.texts.size()) << n;
    // A run that finishes leaves no output stale.
    EXPECT_FALSE(frontcore::OutputStale(frontcore::RunPersonal(InitialTexts(), kNoFriends, kDot), 8));
}

TEST(Calculation, AGradeThatCountsAsNoneIsNotedAndTheRunGoesOn)
{
    // A lower-case grade, one with a trailing space, a full-width one and D all count as no grade.
    // Each is noted against ComboBox22, but the run still writes every output.
    for (const std::u16string grade : {u"s", u"S ", u"Ｓ", u"D"}) {
        std::vector<std::u16string> texts = InitialTexts();
        texts[Index(u"ComboBox22")] = grade;
        const frontcore::PersonalRun run = frontcore::RunPersonal(texts, kNoFriends, kDot);
        EXPECT_FALSE(run.error);
        EXPECT_FALSE(run.markInput);
        EXPECT_EQ(run.texts.size(), frontcore::kOutputs.size());
        ASSERT_EQ(run.notes.size(), 1u);
        EXPECT_EQ(run.notes[0].first, Index(u"ComboBox22"));
        EXPECT_EQ(run.notes[0].second, u"兵种适应只认大写的 S、A、B、C");
    }
    // The four upper-case grades and the empty text give no note.
    for (const std::u16string grade : {u"S", u"A", u"B", u"C", u""}) {
        std::vector<std::u16string> texts = InitialTexts();
        texts[Index(u"ComboBox23")] = grade;
        EXPECT_TRUE(frontcore::RunPersonal(texts, kNoFriends, kDot).notes.empty());
    }
}

// A hundred records, each with an empty name, power and level and a value of "0".
std::vector<frontcore::CircleRecord> FreshCircle()
{
    return std::vector<frontcore::CircleRecord>(100, {u"", u"", u"", u"0"});
}

// 刘备 at 150 is calculated (0.9, total 169.6); his power then becomes
// "1,200" and the circle's calculation stops at him, so 0.9 stays in his
// value cell. The personal run must not add it (182.06 was such a total, with
// a larger circle): it stops with the circle's error at his record.
TEST(Calculation, ARefusedBondNeverEntersATotal)
{
    std::vector<frontcore::CircleRecord> circle = FreshCircle();
    circle[0] = {u"关羽", u"3000", u"亲密", u"12"};
    circle[3] = {u"刘备", u"150", u"夫妻", u"0.9"};
    // Both values count: 168.7 + 12 + 0.9 = 181.6.
    const frontcore::PersonalRun before = frontcore::RunPersonal(InitialTexts(), circle, kDot);
    ASSERT_FALSE(before.error);
    EXPECT_EQ(before.texts.back(), u"181.6");

    circle[3][frontcore::BondPower] = u"1,200";
    std::vector<rules::BondRecord> records;
    for (const frontcore::CircleRecord &record : circle)
        records.push_back({record[0], record[1], record[2]});
    const frontcore::CircleRun stopped = frontcore::RunFriendCircle(records, kDot);
    ASSERT_EQ(stopped.markRecord, 3u);
    // Record 3's power changed after its value was written, so the value is no longer current.
    // Record 0 is untouched, so its value is.
    EXPECT_FALSE(frontcore::ValueCurrent(circle[3], kDot));
    EXPECT_TRUE(frontcore::ValueCurrent(circle[0], kDot));

    // The personal run stops with the same error the circle gave, marking record 3 and no input.
    const frontcore::PersonalRun after = frontcore::RunPersonal(InitialTexts(), circle, kDot);
    EXPECT_EQ(after.error, stopped.error);
    EXPECT_EQ(after.markRecord, 3u);
    EXPECT_EQ(after.tip, stopped.tip);
    EXPECT_FALSE(after.markInput);
    // The results up to the personal total are written; the sum and the
    // total are stale.
    EXPECT_EQ(after.texts.size(), std::size_t(rules::FriendSum));
    EXPECT_EQ(after.texts.back(), u"168.7");
    EXPECT_TRUE(frontcore::OutputStale(after, rules::FriendSum));
    EXPECT_TRUE(frontcore::OutputStale(after, rules::TotalPower));

    // A record changed to a power the circle takes, not yet recalculated.
    circle[3][frontcore::BondPower] = u"200";
    // Power 200 is one the circle accepts, but the value cell still holds 0.9 from before. The run
    // stops, saying that record 3 has not been recalculated.
    const frontcore::PersonalRun notRun = frontcore::RunPersonal(InitialTexts(), circle, kDot);
    EXPECT_EQ(notRun.error, frontcore::NotRecalculated(3));
    EXPECT_EQ(notRun.markRecord, 3u);
    // The message counts records from 1, so record 3 is named the 4th.
    EXPECT_EQ(frontcore::NotRecalculated(3), u"朋友圈第 4 条记录改过后还没有重新计算。请先在朋友圈战斗力页计算");

    // Recalculated, the value is current again; a level none of the six keeps
    // any value, and an incomplete record is worth "0".
    circle[3][frontcore::BondValue] = u"1.2";
    circle[5] = {u"张飞", u"10", u"朋友", u"7"};
    circle[6] = {u"", u"10", u"结拜", u"0"};
    EXPECT_FALSE(frontcore::CheckCircle(circle, kDot).staleRecord);
    // 168.7 + 12 + 1.2 + 7 = 188.9. 张飞's 7 counts although 朋友 is not one of the six levels. The
    // nameless record adds nothing.
    EXPECT_EQ(frontcore::RunPersonal(InitialTexts(), circle, kDot).texts.back(), u"188.9");
    // A value other than "0" on the incomplete record makes that record stale.
    circle[6][frontcore::BondValue] = u"0.06";
    EXPECT_EQ(frontcore::CheckCircle(circle, kDot).staleRecord, 6u);
}

TEST(Calculation, AllResultsStartWithTheNameAndListEachResultOnce)
{
    // The texts of a finished run, with only TotalPower marked stale. Its line gets 未更新 after the
    // value.
    std::vector<std::u16string> texts = frontcore::RunPersonal(InitialTexts(), kNoFriends, kDot).texts;
    std::vector<bool> stale(texts.size(), false);
    stale[rules::TotalPower] = true;
    EXPECT_EQ(frontcore::AllResultsText(u"黄忠", texts, stale),
              u"武将名称\t黄忠\n属性\t93.1\n功勋\t12.5\n技能\t23.1\n战技\t10\n兵种适应\t30\n合计\t168.7\n"
              u"朋友圈\t0\n总战斗力\t168.7\t未更新\n");
}

TEST(Calculation, AStoppedCircleNamesTheRecordAndItsTip)
{
    // Record 1 is empty and record 2 has a power the circle refuses.
    const std::vector<rules::BondRecord> records = {
        {u"关羽", u"150", u"结拜"}, {u"", u"", u""}, {u"刘备", u"1,200", u"结拜"}, {u"张飞", u"5", u"结拜"}};
    const frontcore::CircleRun run = frontcore::RunFriendCircle(records, kDot);
    ASSERT_TRUE(run.error);
    // Values are given only for the records before the one the run stopped at.
    EXPECT_EQ(run.values.size(), 2u);
    EXPECT_EQ(run.markRecord, 2u);
    EXPECT_EQ(run.tip, frontcore::PowerTip(u"1,200"));

    // Without the bad record, the run marks no record.
    EXPECT_FALSE(frontcore::RunFriendCircle({records[0], records[3]}, kDot).markRecord);
}

}  // namespace
