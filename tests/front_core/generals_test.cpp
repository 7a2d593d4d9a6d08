// The list of generals: which general is current after each operation, and
// what the comparison table shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_core/advice.h"
#include "front_core/circle_file.h"
#include "front_core/form.h"
#include "front_core/generals.h"

namespace {

using frontcore::ComparedText;
using frontcore::GeneralList;
using frontcore::SavedGeneral;

SavedGeneral Named(const std::u16string &name) { return {{{u"Edit1", name}}, {}, {}}; }

std::vector<std::u16string> Names(const GeneralList &list)
{
    std::vector<std::u16string> names;
    for (std::size_t n = 0; n < list.Count(); ++n)
        names.push_back(list.Name(n));
    return names;
}

// Four generals a, b, c, d with c current.
GeneralList FourWithThirdCurrent()
{
    GeneralList list(Named(u"a"), u"Edit1");
    for (const char16_t *name : {u"b", u"c", u"d"})
        list.Add(Named(name));
    list.SwitchTo(2);
    return list;
}

TEST(GeneralList, RemoveKeepsACurrentGeneral)
{
    struct Case {
        std::size_t removed;
        bool shows;  // the form shows another general
        std::size_t current;
        std::vector<std::u16string> left;
    };
    const Case cases[] = {
        {0, false, 1, {u"b", u"c", u"d"}},  // before the current one
        {3, false, 2, {u"a", u"b", u"c"}},  // after it
        {2, true, 2, {u"a", u"b", u"d"}},   // the current one: the one after it
        {9, false, 2, {u"a", u"b", u"c", u"d"}},
    };
    for (const Case &c : cases) {
        GeneralList list = FourWithThirdCurrent();
        EXPECT_EQ(list.Remove(c.removed), c.shows) << c.removed;
        EXPECT_EQ(list.Current(), c.current) << c.removed;
        EXPECT_EQ(Names(list), c.left) << c.removed;
    }

    // The last one current: the one before it. The last general stays.
    GeneralList list = FourWithThirdCurrent();
    list.SwitchTo(3);
    EXPECT_TRUE(list.Remove(3));
    EXPECT_EQ(list.Current(), 2u);
    while (list.Count() > 1)
        list.Remove(0);
    EXPECT_FALSE(list.Remove(0));
    EXPECT_EQ(Names(list), std::vector<std::u16string>{u"c"});
}

TEST(GeneralList, AddSwitchKeepRenameAppend)
{
    GeneralList list(Named(u"a"), u"Edit1");
    EXPECT_TRUE(list.Add(list.At(0)));  // a copy
    EXPECT_EQ(list.Current(), 1u);
    list.Rename(1, u"a2");
    list.Keep(Named(u"a3"));  // the form's text wins over the kept one
    EXPECT_FALSE(list.SwitchTo(1));
    EXPECT_FALSE(list.SwitchTo(2));
    EXPECT_TRUE(list.SwitchTo(0));
    list.Append({Named(u"x"), Named(u"y")});
    EXPECT_EQ(list.Current(), 0u);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"a", u"a3", u"x", u"y"}));
    EXPECT_FALSE(list.ReplaceAll({Named(u"z")}, 1));
    EXPECT_TRUE(list.ReplaceAll({Named(u"z"), Named(u"w")}, 1));
    EXPECT_EQ(list.Name(list.Current()), u"w");
}

// The limits refuse what would pass them, naming them, and allow what
// reaches them exactly; the current general's circle counts as kept.
TEST(GeneralList, LimitsOfTheSession)
{
    using frontcore::kMaxGenerals;
    using frontcore::kMaxSessionRecords;
    const std::u16string tooManyGenerals = u"武将超过 100 个：最多 100 个武将。";
    const std::u16string tooManyRecords = u"记录超过 12000 条：所有武将的朋友圈合计最多 12000 条记录。";
    SavedGeneral big = Named(u"big");
    big.circle.assign(circlecsv::kMaxRecords, {u"", u"", u"", u"0"});
    GeneralList list(big, u"Edit1");
    SavedGeneral small = Named(u"small");
    small.circle.assign(20, {u"", u"", u"", u"0"});
    // 10,000 + 98 x 20 = 11,960 records in 99 generals.
    for (std::size_t n = 1; n < kMaxGenerals - 1; ++n)
        list.Add(small);
    list.SwitchTo(0);

    struct Case {
        std::size_t generals, records;
        std::u16string refusal;
    };
    const Case cases[] = {
        {1, 40, u""},  // both limits reached exactly
        {2, 0, tooManyGenerals},
        {1, 41, tooManyRecords},
        {0, 41, tooManyRecords},
    };
    for (const Case &c : cases)
        EXPECT_EQ(list.GrowthRefusal(c.generals, c.records), c.refusal) << c.generals << " " << c.records;
    // The current circle of 10,000 may grow by the 40 left, and shrink.
    EXPECT_EQ(list.CircleRefusal(circlecsv::kMaxRecords + 40), u"");
    EXPECT_EQ(list.CircleRefusal(circlecsv::kMaxRecords + 41), tooManyRecords);
    EXPECT_EQ(list.CircleRefusal(0), u"");
    // What the form shows counts, once kept.
    SavedGeneral shown = big;
    shown.circle.resize(100);
    list.Keep(shown);
    EXPECT_EQ(list.GrowthRefusal(1, 9940), u"");
    EXPECT_EQ(list.Records(), kMaxSessionRecords - 40 - 9900);
}

// The largest session the limits let a player make: every general, every
// record, and every text the player types at its longest, each character
// one the writer escapes at the greatest cost (a control character: six
// bytes); results too, though the program writes mostly short numbers.
// Written by the real writer, it stays far below the save limit.
TEST(SessionLimits, TheLargestSessionStaysFarBelowTheSaveLimit)
{
    using namespace frontcore;
    const std::u16string costliest(kMaxInputChars, u'\x01');
    ASSERT_EQ(circlecsv::CharCount(costliest), circlecsv::kMaxCellChars);
    SavedGeneral general;
    // A list's items are skill levels, "0" to "9".
    for (const Input &input : kInputs)
        general.inputs.insert_or_assign(std::u16string(input.object), input.kind == InputKind::List ? u"10" : costliest);
    for (const Output &output : kOutputs)
        general.results.insert_or_assign(std::u16string(output.object), costliest);
    SavedSession session{{}, kMaxGenerals - 1, std::u16string(4096, u'\x01'), {}};
    for (const CostKind &kind : kCostKinds)
        session.costs.insert_or_assign(std::u16string(kind.key), costliest);
    // A record: name and power at their longest, a level, and the longest
    // value the calculation writes.
    std::vector<std::u16string> record(BondCellCount, costliest);
    record[BondLevel] = u"结拜";
    record[BondValue] = u"-1.18973149535723177E+4932";
    // One full circle, the other records spread over the other generals.
    std::size_t left = kMaxSessionRecords;
    for (std::size_t n = 0; n < kMaxGenerals; ++n) {
        const std::size_t records = n == 0 ? circlecsv::kMaxRecords : left / (kMaxGenerals - n);
        general.circle.assign(records, record);
        session.generals.push_back(general);
        left -= records;
    }
    ASSERT_EQ(left, 0u);
    ASSERT_TRUE(WithinLimits(session));

    // At least a third of the limit to spare (17 MB of 32 when this was
    // written; the README gives the figure).
    const std::string json = SessionToJson(session);
    EXPECT_LT(json.size(), kMaxSessionBytes / 3 * 2);
    EXPECT_EQ(SessionFromJson(json).session, session);
}

TEST(CompareGenerals, CaptionThenOneTextPerGeneral)
{
    SavedGeneral first = Named(u"关羽");
    first.results[u"Label43"] = u"168.7";
    const SavedGeneral second = Named(u"张飞");  // no results yet
    const std::vector<ComparedText> rows = {
        {ComparedText::Input, u"Edit1", u"武将名称"},
        {ComparedText::Result, u"Label43", u"总战斗力"},
        {ComparedText::Result, u"Edit1", u"同名的结果"},
    };
    const std::vector<std::vector<std::u16string>> expected = {
        {u"武将名称", u"关羽", u"张飞"},
        {u"总战斗力", u"168.7", u""},
        {u"同名的结果", u"", u""},
    };
    EXPECT_EQ(frontcore::CompareGenerals({first, second}, rows), expected);
}

// The form's table: name and title, then the results from the attribute
// score on, as the form captions them.
TEST(CompareGenerals, TheFormsRows)
{
    const std::vector<ComparedText> rows = frontcore::ComparedRows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().key, u"Edit1");
    EXPECT_EQ(rows.front().caption, u"武将名称");
    EXPECT_EQ(rows[1].key, u"Edit3");
    EXPECT_EQ(rows[2].key, u"Edit11");
    EXPECT_EQ(rows.back().key, u"Label43");
    EXPECT_EQ(rows.back().caption, u"总战斗力");
}

}  // namespace
