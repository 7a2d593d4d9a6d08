// The list of generals: which general is current after each operation, and
// what the comparison table shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
