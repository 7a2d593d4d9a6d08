// The form's description, the tips and a calculation as the front ends run
// it: what both the desktop and the page show.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "front_core/calculation.h"
#include "front_core/form.h"
#include "input_index.h"
#include "front_core/messages.h"

namespace {

using frontcore::InputKind;
using frontcore::kInputs;

std::vector<std::u16string> InitialTexts()
{
    std::vector<std::u16string> texts;
    for (const frontcore::Input &input : kInputs)
        texts.emplace_back(input.initial);
    return texts;
}

const std::vector<std::u16string> kNoFriends(100, u"0");
const numtext::TFormatSettings kDot{u'.'};

TEST(FormDescription, EveryRuleInputIsFedOnceAndEveryExampleIsTaken)
{
    std::set<std::pair<int, std::size_t>> fed;
    for (const frontcore::Input &input : kInputs) {
        EXPECT_EQ(input.kind == InputKind::Text, !input.feeds);
        EXPECT_EQ(input.kind == InputKind::Number, !input.example.empty());
        if (input.feeds) {
            EXPECT_TRUE(fed.insert({input.feeds->kind, input.feeds->index}).second);
        }
    }
    EXPECT_EQ(fed.size(), 1u + 4u + 20u + 1u + 3u);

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
    EXPECT_EQ(frontcore::ErrorBoxText(u"'x' is not a valid integer value"), u"'x' is not a valid integer value.");
    EXPECT_EQ(frontcore::ErrorBoxText(u"(OleStr)"), u"(OleStr)");
}

TEST(Calculation, AStoppedRunPointsAtTheNumberBoxWithItsTip)
{
    std::vector<std::u16string> texts = InitialTexts();
    texts[Index(u"Edit5")] = u"５0";
    const frontcore::PersonalRun run = frontcore::RunPersonal(texts, kNoFriends, kDot);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.markInput, Index(u"Edit5"));
    EXPECT_EQ(run.tip, u"“５0”里有全角字符。请输入半角数字，例如 98");
    // The results before the attribute score are none: nothing was reached.
    EXPECT_TRUE(run.texts.empty());

    // A grade the rules do not know counts as none: no error, no mark.
    texts = InitialTexts();
    texts[Index(u"ComboBox21")] = u"s";
    EXPECT_FALSE(frontcore::RunPersonal(texts, kNoFriends, kDot).markInput);
}

TEST(Calculation, AStoppedCircleNamesTheRecordAndItsTip)
{
    const std::vector<rules::BondRecord> records = {
        {u"关羽", u"150", u"结拜"}, {u"", u"", u""}, {u"刘备", u"1,200", u"结拜"}, {u"张飞", u"5", u"结拜"}};
    const frontcore::CircleRun run = frontcore::RunFriendCircle(records, kDot);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.values.size(), 2u);
    EXPECT_EQ(run.markRecord, 2u);
    EXPECT_EQ(run.tip, frontcore::PowerTip(u"1,200"));

    EXPECT_FALSE(frontcore::RunFriendCircle({records[0], records[3]}, kDot).markRecord);
}

}  // namespace
