#pragma once
// The form both front ends show, each fact written once: its inputs and the
// rule input each holds, the captions, the texts it starts with, the results
// in the order the rules write them, and a bond record's cells. The desktop
// finds its controls by these object names; the page's elements carry them
// as ids. Adding an input is one entry here plus its rule.
//
// Ex: kInputs[1] is Edit2, captioned by Label2 "功勋", feeding the merit,
//     starting as "25000"; kOutputs[8] is the total, Label43, starting "nil".

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "front_core/circle_file.h"
#include "rules/personal_power.h"

namespace frontcore {

// The most a text box the player types in takes (an input, a general's
// name, a cost): a circle cell's limit. Both front ends count UTF-16 code
// units, as their text boxes do, so no text passes the cell's count of
// characters either.
inline constexpr std::size_t kMaxInputChars = circlecsv::kMaxCellChars;

using rules::PersonalInput;

enum class InputKind {
    Text,       // a text box only the player reads (name, title, technique)
    Number,     // a text box whose text the rules read as a number
    List,       // a drop-down list of fixed items (skill levels)
    TypedList,  // a list that also takes typing (aptitude grades)
};

struct Input {
    std::u16string_view object;
    InputKind kind;
    // The rule input its text is; none for the texts only the player reads.
    std::optional<PersonalInput> feeds;
    std::u16string_view caption;      // the label's object name
    std::u16string_view captionText;  // what the label reads
    std::u16string_view initial;      // the text the form starts with
    // For a number box: a text it takes, quoted in the tip that points at it
    // when its text stops a calculation.
    std::u16string_view example = {};
};

using K = InputKind;
using P = PersonalInput;

inline constexpr std::array kInputs = {
    Input{u"Edit1", K::Text, {}, u"Label1", u"武将名称", u"美丽的你"},
    Input{u"Edit2", K::Number, P{P::Merit}, u"Label2", u"功勋", u"25000", u"25000"},
    Input{u"Edit3", K::Text, {}, u"Label3", u"官职", u"丞相"},
    Input{u"Edit4", K::Number, P{P::Attribute, 0}, u"Label4", u"统率", u"98", u"98"},
    Input{u"Edit5", K::Number, P{P::Attribute, 1}, u"Label5", u"武力", u"50", u"98"},
    Input{u"Edit6", K::Number, P{P::Attribute, 2}, u"Label6", u"智力", u"83", u"98"},
    Input{u"Edit7", K::Number, P{P::Attribute, 3}, u"Label7", u"政治", u"100", u"98"},
    Input{u"ComboBox1", K::List, P{P::SkillLevel, 0}, u"Label9", u"商业", u"4"},
    Input{u"ComboBox2", K::List, P{P::SkillLevel, 1}, u"Label10", u"农业", u"5"},
    Input{u"ComboBox3", K::List, P{P::SkillLevel, 2}, u"Label11", u"文化", u"9"},
    Input{u"ComboBox4", K::List, P{P::SkillLevel, 3}, u"Label12", u"训练", u"3"},
    Input{u"ComboBox5", K::List, P{P::SkillLevel, 4}, u"Label13", u"巡查", u"0"},
    Input{u"ComboBox6", K::List, P{P::SkillLevel, 5}, u"Label14", u"说破", u"0"},
    Input{u"ComboBox7", K::List, P{P::SkillLevel, 6}, u"Label15", u"交涉", u"6"},
    Input{u"ComboBox8", K::List, P{P::SkillLevel, 7}, u"Label16", u"舌战", u"7"},
    Input{u"ComboBox9", K::List, P{P::SkillLevel, 8}, u"Label17", u"仁德", u"8"},
    Input{u"ComboBox10", K::List, P{P::SkillLevel, 9}, u"Label18", u"威风", u"1"},
    Input{u"ComboBox11", K::List, P{P::SkillLevel, 10}, u"Label19", u"神速", u"0"},
    Input{u"ComboBox12", K::List, P{P::SkillLevel, 11}, u"Label20", u"奋战", u"0"},
    Input{u"ComboBox13", K::List, P{P::SkillLevel, 12}, u"Label21", u"连战", u"0"},
    Input{u"ComboBox14", K::List, P{P::SkillLevel, 13}, u"Label22", u"攻城", u"0"},
    Input{u"ComboBox15", K::List, P{P::SkillLevel, 14}, u"Label23", u"兵器", u"0"},
    Input{u"ComboBox16", K::List, P{P::SkillLevel, 15}, u"Label24", u"坚守", u"0"},
    Input{u"ComboBox17", K::List, P{P::SkillLevel, 16}, u"Label25", u"水联", u"0"},
    Input{u"ComboBox18", K::List, P{P::SkillLevel, 17}, u"Label26", u"一骑", u"0"},
    Input{u"ComboBox19", K::List, P{P::SkillLevel, 18}, u"Label27", u"豪杰", u"0"},
    Input{u"ComboBox20", K::List, P{P::SkillLevel, 19}, u"Label28", u"鬼谋", u"5"},
    Input{u"Edit9", K::Text, {}, u"Label32", u"战技", u"天下无双"},
    Input{u"Edit10", K::Number, P{P::CommandValue}, u"Label33", u"战技采配", u"10", u"10"},
    // The infantry list starts with "S" typed in and no item selected.
    Input{u"ComboBox21", K::TypedList, P{P::Grade, 0}, u"Label29", u"步兵", u"S"},
    Input{u"ComboBox22", K::TypedList, P{P::Grade, 1}, u"Label30", u"骑兵", u"S"},
    Input{u"ComboBox23", K::TypedList, P{P::Grade, 2}, u"Label31", u"弓兵", u"S"},
};

// The inputs that name a general, its name first: the generals' table shows
// them above the results.
inline constexpr std::array<std::size_t, 2> kNaming = {0, 2};

// A result: the box (for the total, the label) that shows it, and the label
// that captions it.
struct Output {
    std::u16string_view object;
    std::u16string_view caption;
    std::u16string_view captionText;
    std::u16string_view initial = {};
};

// Indexed by rules::PersonalOutput. The generals' table shows those from
// kFirstCompared on: the attribute score appears again among them.
inline constexpr std::size_t kFirstCompared = rules::AttributeScoreShown;
inline constexpr std::array<Output, rules::PersonalOutputCount> kOutputs = {{
    {u"Edit8", u"Label8", u"总计"},
    {u"Edit11", u"Label35", u"属性"},
    {u"Edit12", u"Label36", u"功勋"},
    {u"Edit13", u"Label37", u"技能"},
    {u"Edit14", u"Label38", u"战技"},
    {u"Edit15", u"Label39", u"兵种适应"},
    {u"Edit16", u"Label40", u"合计"},
    {u"Edit17", u"Label41", u"朋友圈"},
    {u"Label43", u"Label42", u"总战斗力", u"nil"},
}};

// The cells of a bond record, by index (the grid's columns), with the
// column captions and the record a fresh row holds.
enum BondCell : int { BondName, BondPower, BondLevel, BondValue, BondCellCount };
inline constexpr std::array<std::u16string_view, BondCellCount> kBondCaptions = {u"羁绊名", u"对方个人战斗力",
                                                                                 u"羁绊等级", u""};
inline constexpr std::array<std::u16string_view, BondCellCount> kFreshBond = {u"", u"", u"", u"0"};
// A record's cells, in that order.
using CircleRecord = std::array<std::u16string, BondCellCount>;
// The records the circle starts with.
inline constexpr int kInitialBonds = 100;

// The input whose rule input is `which`; none when no input holds it (a
// friend value is the grid's).
std::optional<std::size_t> InputFeeding(const PersonalInput &which);

}  // namespace frontcore
