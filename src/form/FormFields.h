#pragma once
// The main window's fields, each written down once: the inputs of the
// personal page and the rule input each holds, the results in the order the
// rules write them, and the cells of a bond record. cal, calfriends, the
// session, the generals' table and the window tests all go through this;
// adding an input is one line here plus its rule.
//
// Controls are named by their object names (Unit1.ui); TForm1 finds each
// once when it is made (TForm1::InputControl, TForm1::OutputControl).

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

#include "rules/personal_power.h"

class QWidget;

namespace formfields {

using rules::PersonalInput;

// An input the player types or picks: a line edit or a combo box.
struct Input {
    QStringView object;
    // The rule input its text is; none for the texts only the player reads
    // (the general's name and title, the battle technique's name).
    std::optional<PersonalInput> feeds;
    // For a number box: a text it takes, quoted in the tip that points at it
    // when its text stops a calculation. Empty for the lists, which hold
    // only texts the rules take.
    QStringView example;
    // For a list that takes typing: the text it starts with while no item is
    // selected (the form's definition cannot say so).
    QStringView startsWithoutItem = {};
};

inline constexpr std::array kInputs = {
    Input{u"Edit1", {}, {}},  // 武将名称
    Input{u"Edit2", PersonalInput{PersonalInput::Merit}, u"25000"},
    Input{u"Edit3", {}, {}},  // 称号
    Input{u"Edit4", PersonalInput{PersonalInput::Attribute, 0}, u"98"},
    Input{u"Edit5", PersonalInput{PersonalInput::Attribute, 1}, u"98"},
    Input{u"Edit6", PersonalInput{PersonalInput::Attribute, 2}, u"98"},
    Input{u"Edit7", PersonalInput{PersonalInput::Attribute, 3}, u"98"},
    Input{u"ComboBox1", PersonalInput{PersonalInput::SkillLevel, 0}, {}},
    Input{u"ComboBox2", PersonalInput{PersonalInput::SkillLevel, 1}, {}},
    Input{u"ComboBox3", PersonalInput{PersonalInput::SkillLevel, 2}, {}},
    Input{u"ComboBox4", PersonalInput{PersonalInput::SkillLevel, 3}, {}},
    Input{u"ComboBox5", PersonalInput{PersonalInput::SkillLevel, 4}, {}},
    Input{u"ComboBox6", PersonalInput{PersonalInput::SkillLevel, 5}, {}},
    Input{u"ComboBox7", PersonalInput{PersonalInput::SkillLevel, 6}, {}},
    Input{u"ComboBox8", PersonalInput{PersonalInput::SkillLevel, 7}, {}},
    Input{u"ComboBox9", PersonalInput{PersonalInput::SkillLevel, 8}, {}},
    Input{u"ComboBox10", PersonalInput{PersonalInput::SkillLevel, 9}, {}},
    Input{u"ComboBox11", PersonalInput{PersonalInput::SkillLevel, 10}, {}},
    Input{u"ComboBox12", PersonalInput{PersonalInput::SkillLevel, 11}, {}},
    Input{u"ComboBox13", PersonalInput{PersonalInput::SkillLevel, 12}, {}},
    Input{u"ComboBox14", PersonalInput{PersonalInput::SkillLevel, 13}, {}},
    Input{u"ComboBox15", PersonalInput{PersonalInput::SkillLevel, 14}, {}},
    Input{u"ComboBox16", PersonalInput{PersonalInput::SkillLevel, 15}, {}},
    Input{u"ComboBox17", PersonalInput{PersonalInput::SkillLevel, 16}, {}},
    Input{u"ComboBox18", PersonalInput{PersonalInput::SkillLevel, 17}, {}},
    Input{u"ComboBox19", PersonalInput{PersonalInput::SkillLevel, 18}, {}},
    Input{u"ComboBox20", PersonalInput{PersonalInput::SkillLevel, 19}, {}},
    Input{u"Edit9", {}, {}},  // 战技名称
    Input{u"Edit10", PersonalInput{PersonalInput::CommandValue}, u"10"},
    Input{u"ComboBox21", PersonalInput{PersonalInput::Grade, 0}, {}, u"S"},
    Input{u"ComboBox22", PersonalInput{PersonalInput::Grade, 1}, {}},
    Input{u"ComboBox23", PersonalInput{PersonalInput::Grade, 2}, {}},
};

// The inputs that name a general, first its name, each with the label that
// captions it: the generals' table shows them above the results.
struct Naming {
    std::size_t input;  // in kInputs
    QStringView caption;
};
inline constexpr std::array kNaming = {Naming{0, u"Label1"}, Naming{2, u"Label3"}};

// A result: the box (or, for the total, the label) that shows it, and the
// label that captions it.
struct Output {
    QStringView object;
    QStringView caption;
};

// Indexed by rules::PersonalOutput. The generals' table shows those from
// kFirstCompared on: the attribute score appears again among them.
inline constexpr std::size_t kFirstCompared = rules::AttributeScoreShown;
inline constexpr std::array<Output, rules::PersonalOutputCount> kOutputs = {{
    {u"Edit8", u"Label8"},
    {u"Edit11", u"Label35"},
    {u"Edit12", u"Label36"},
    {u"Edit13", u"Label37"},
    {u"Edit14", u"Label38"},
    {u"Edit15", u"Label39"},
    {u"Edit16", u"Label40"},
    {u"Edit17", u"Label41"},
    {u"Label43", u"Label42"},
}};

// The cells of a bond record, by item index (the grid's columns).
enum BondCell : int { BondName, BondPower, BondLevel, BondValue, BondCellCount };

// The input whose rule input is `which`; none when no control holds it (a
// friend value is the grid's).
std::optional<std::size_t> InputFeeding(const PersonalInput &which);

// What a control shows: a line edit's or a label's text, a combo box's
// current text.
QString ShownText(const QWidget *control);

// Whether `text` may be shown in an input: a drop-down list that takes no
// typing must hold it as an item.
bool Takes(const QWidget *input, const QString &text);

// Puts `text` into an input as the player would leave it: a list shows it,
// with the item it names (if any) current, so the list opens on it.
void ShowInput(QWidget *input, const QString &text);

// Shows a result: a box reads from its start, the total's label fits it.
void ShowOutput(QWidget *output, const QString &text);

}  // namespace formfields
