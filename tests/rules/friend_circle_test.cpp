// The friend circle as tables of records against the value texts.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "number_text/errors.h"
#include "friend_cases.h"
#include "rules/friend_circle.h"

namespace {

using rules::BondRecord;
using Values = std::vector<std::optional<std::u16string>>;
using rules::cases::ValueCase;

// Each instance takes one row of BondValueCases and runs it as a circle of a single record.
class BondValue : public testing::TestWithParam<ValueCase> {};

TEST_P(BondValue, IsPowerTimesTheLevelFactor)
{
    const ValueCase &c = GetParam();
    const BondRecord record{u"刘备", c.power, c.level};
    // The record goes in as a one-element range made from its address, and '.' is the separator,
    // so results such as -61.725 are written with a point.
    const auto result = rules::CalculateFriendCircle({&record, 1}, {u'.'});
    EXPECT_FALSE(result.error.has_value());
    // There is one value per record, and it must equal the row's text exactly: 10000 at 亲密 gives
    // 40, which is 10000 × 0.004, and $10 (16) at 亲密 gives 16 × 0.004 = 0.064.
    EXPECT_EQ(result.values, Values{c.value});
}

// Tests are named row0, row1 and so on by index, because gtest names must be plain identifiers and
// the case texts are not.
INSTANTIATE_TEST_SUITE_P(Cases, BondValue, testing::ValuesIn(rules::cases::BondValueCases()),
                         [](const testing::TestParamInfo<ValueCase> &info) { return "row" + std::to_string(info.index); });

// The grid's level list is this list.
TEST(BondValue, SixLevelsInTheirListOrder)
{
    // The level texts are copied into strings so the comparison checks both the six texts and
    // their order.
    std::vector<std::u16string> levels(rules::BondLevelTexts().begin(), rules::BondLevelTexts().end());
    EXPECT_EQ(levels, (std::vector<std::u16string>{u"仇敌", u"认识", u"信赖", u"亲密", u"结拜", u"夫妻"}));
}

TEST(FriendCircle, OutcomeByRecord)
{
    const std::vector<BondRecord> records = {
        {u"", u"10000", u"亲密"},       // no name
        {u"关羽", u"", u"亲密"},        // no power
        {u"关羽", u"10000", u""},       // no level
        {u"关羽", u"12.5", u""},        // no level: the power is never read
        {u"关羽", u"10000", u"朋友"},   // none of the six: keeps its value
        {u"关羽", u"10000", u"亲密 "},  // levels are exact
        {u"关羽", u"10000", u"亲密"},
    };
    const auto result = rules::CalculateFriendCircle(records, {u'.'});
    EXPECT_FALSE(result.error.has_value());
    // Records without a name, a power or a level each get "0" and raise no error, not even for the
    // 12.5 power. A level that is not exactly one of the six, including one with a trailing space,
    // leaves that value absent.
    EXPECT_EQ(result.values, (Values{u"0", u"0", u"0", u"0", std::nullopt, std::nullopt, u"40"}));
}

// The first power that is no integer stops the run at its record.
TEST(FriendCircle, BadPowerStopsTheRun)
{
    // The bad power sits in the third record, behind a valued record and an empty one. 2147483648
    // is one past the int range and $100000000 needs more than 32 bits.
    for (const std::u16string power : {u"12.5", u"abc", u"100 ", u"2147483648", u"$100000000", u"1e3"}) {
        const std::vector<BondRecord> records = {
            {u"甲", u"10000", u"亲密"},
            {u"", u"", u""},
            {u"乙", power, u"结拜"},
            {u"丙", u"100", u"认识"},
        };
        const auto result = rules::CalculateFriendCircle(records, {u'.'});
        // The values stop before the failing record: 40 for the first record and 0 for the empty
        // one. The power is streamed so that a failure shows which text was tried.
        EXPECT_EQ(result.values, (Values{u"40", u"0"})) << numtext::ToUtf8(power);
        EXPECT_EQ(result.error, numtext::EConvertError(power, u" is not a valid integer value").Message());
    }
}

TEST(FriendCircle, ValuesUseTheGivenSeparator)
{
    const std::vector<BondRecord> records = {{u"甲", u"12345", u"仇敌"}, {u"乙", u"100", u"认识"}};
    // The separator is used for writing too, so -61.725 and 0.2 come out as -61,725 and 0,2.
    const auto result = rules::CalculateFriendCircle(records, {u','});
    EXPECT_EQ(result.values, (Values{u"-61,725", u"0,2"}));
}

TEST(FriendCircle, EveryRecordIsVisited)
{
    // 250 records check that the number of records is not capped, and the empty call checks that
    // no records give no values.
    std::vector<BondRecord> records(250, BondRecord{u"甲", u"1000", u"结拜"});
    const auto result = rules::CalculateFriendCircle(records, {u'.'});
    EXPECT_EQ(result.values, Values(250, std::u16string(u"5")));
    EXPECT_TRUE(rules::CalculateFriendCircle({}, {u'.'}).values.empty());
}

}  // namespace
