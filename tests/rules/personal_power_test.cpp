// The personal calculation as tables of inputs against the texts it writes.
// Each case starts from the page's initial inputs and changes a few of them.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "personal_cases.h"

namespace {

using namespace rules::cases;
using rules::PersonalResult;

class PersonalTable : public testing::TestWithParam<Case> {};

TEST_P(PersonalTable, WritesTheTextsOfEachStage)
{
    const Case &c = GetParam();
    PersonalInputs in = Initial();
    c.change(in);
    const PersonalResult result = rules::CalculatePersonal(in, {u'.'});
    EXPECT_EQ(result.texts, c.texts);
    if (c.error.empty())
        EXPECT_FALSE(result.error.has_value()) << numtext::ToUtf8(*result.error);
    else
        EXPECT_EQ(result.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, PersonalTable, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case> &info) { return "row" + std::to_string(info.index); });

// The input to point the player at is the one whose text stopped the run,
// in the order the run reads them; an arithmetic error names none.
TEST(Personal, TellsWhichInputStoppedIt)
{
    using rules::PersonalInput;
    struct Row {
        std::function<void(PersonalInputs &)> change;
        std::optional<PersonalInput> stoppedAt;
    };
    const Row rows[] = {
        {[](PersonalInputs &) {}, std::nullopt},
        {[](PersonalInputs &in) { Attributes(in, u"xyz", u"50", u"83", u"abc"); }, PersonalInput{PersonalInput::Attribute, 3}},
        {[](PersonalInputs &in) { Attributes(in, u"9B", u"5O", u"8x", u"100"); }, PersonalInput{PersonalInput::Attribute, 2}},
        {[](PersonalInputs &in) { Attributes(in, u"9B", u"50", u"83", u"100"); }, PersonalInput{PersonalInput::Attribute, 0}},
        {[](PersonalInputs &in) { in.merit = u"２５０００"; }, PersonalInput{PersonalInput::Merit}},
        {[](PersonalInputs &in) { in.skillLevels[19] = u"五"; }, PersonalInput{PersonalInput::SkillLevel, 19}},
        {[](PersonalInputs &in) { in.commandValue = u""; }, PersonalInput{PersonalInput::CommandValue}},
        {[](PersonalInputs &in) { in.friendValues[42] = u"x"; }, PersonalInput{PersonalInput::FriendValue, 42}},
        {[](PersonalInputs &in) { Attributes(in, u"98", u"50", u"83", u"1E309"); }, std::nullopt},
    };
    for (const Row &row : rows) {
        PersonalInputs in = Initial();
        row.change(in);
        EXPECT_EQ(rules::CalculatePersonal(in, {u'.'}).stoppedAt, row.stoppedAt);
    }
}

// A front end puts each control's text where InputText says; a bad text put
// there stops the run at that very input.
TEST(Personal, InputTextIsWhatTheRunReads)
{
    using rules::PersonalInput;
    const PersonalInput inputs[] = {
        {PersonalInput::Merit},         {PersonalInput::Attribute, 0},   {PersonalInput::Attribute, 3},
        {PersonalInput::SkillLevel, 0}, {PersonalInput::SkillLevel, 19}, {PersonalInput::CommandValue},
        {PersonalInput::FriendValue, 0}, {PersonalInput::FriendValue, 99},
    };
    for (const PersonalInput &which : inputs) {
        PersonalInputs in = Initial();
        rules::InputText(in, which) = u"x";
        EXPECT_EQ(rules::CalculatePersonal(in, {u'.'}).stoppedAt, which) << which.kind << ' ' << which.index;
    }
    PersonalInputs in = Initial();
    rules::InputText(in, {PersonalInput::Grade, 1}) = u"B";
    EXPECT_EQ(in.grades[1], u"B");
    EXPECT_THROW(rules::InputText(in, {PersonalInput::Attribute, 4}), std::out_of_range);
    EXPECT_THROW(rules::InputText(in, {PersonalInput::FriendValue, 100}), std::out_of_range);
}

// The separator is the caller's: with "," the inputs are read and the results
// written with a comma, and a "." is no separator.
TEST(Personal, UsesTheGivenDecimalSeparator)
{
    PersonalInputs in = Initial();
    in.merit = u"25000,5";
    in.friendValues.assign(100, u"0,1");
    const PersonalResult comma = rules::CalculatePersonal(in, {u','});
    EXPECT_EQ(comma.texts, (Texts{u"93,1", u"93,1", u"12,50025", u"23,1", u"10", u"30", u"168,70025",
                                  u"9,99999999999998", u"178,70025"}));
    EXPECT_FALSE(comma.error.has_value());

    in.merit = u"12.5";
    EXPECT_EQ(rules::CalculatePersonal(in, {u','}).error, NotFloat(u"12.5"));
}

}  // namespace
