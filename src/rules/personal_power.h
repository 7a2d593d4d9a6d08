#pragma once
// The personal combat power: a general's inputs in, the texts of the five
// sub-scores, the personal total, the friend-circle sum and the total out.
//
// Everything goes through text, as the player sees it: each input is read
// with StrToFloat as displayed, each result is written with FloatToStr, and
// the totals convert the texts written before them, so a total is the total
// of the values as shown. The run goes stage by stage in a fixed order; the
// first conversion or arithmetic error stops it, and the results written
// before that stay written (nothing is rolled back).
//
// Ex: with the attributes "98", "50", "83", "100", merit "25000", skill
// levels 4 5 9 3 0 0 6 7 8 1 0 0 0 0 0 0 0 0 0 5, command value "10",
// grades "S" "S" "S" and 100 friend values "0", the texts are
// 93.1 93.1 12.5 23.1 10 30 168.7 0 168.7.
// Ex: merit "" stops the run after the first two texts with
// "'' is not a valid floating point value".

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "number_text/number_text.h"

namespace rules {

struct PersonalInputs {
    std::u16string merit;
    // Leadership, force, intelligence, politics.
    std::array<std::u16string, 4> attributes;
    // The twenty skill levels, in the page's order.
    std::array<std::u16string, 20> skillLevels;
    // The battle technique's command value: shown as typed, converted only
    // for the personal total.
    std::u16string commandValue;
    // Infantry, cavalry, archers: "S", "A", "B", "C"; any other text is no grade.
    std::array<std::u16string, 3> grades;
    // The friend circle's value texts, every record in record order.
    std::vector<std::u16string> friendValues;
};

// The results in the order a run writes them.
enum PersonalOutput : std::size_t {
    AttributeScore,
    AttributeScoreShown,  // the attribute score's text again, where the total reads it
    MeritScore,
    SkillScore,
    TechniqueScore,       // the command value's text, unchanged
    AptitudeScore,
    PersonalTotal,
    FriendSum,
    TotalPower,
    PersonalOutputCount
};

// An input of PersonalInputs: where a front end puts a control's text, and
// which one the player is pointed at to correct.
struct PersonalInput {
    enum Kind { Merit, Attribute, SkillLevel, CommandValue, Grade, FriendValue } kind = Merit;
    std::size_t index = 0;  // within attributes, skillLevels, grades or friendValues
    friend bool operator==(const PersonalInput &, const PersonalInput &) = default;
};

// The text of `which` in `in`; an index past its list raises std::out_of_range.
// Ex: InputText(in, {PersonalInput::Attribute, 2}) is in.attributes[2].
std::u16string &InputText(PersonalInputs &in, PersonalInput which);

struct PersonalResult {
    // The texts of the results reached, indexed by PersonalOutput: all of
    // them after a complete run, the first few when an error stopped it.
    std::vector<std::u16string> texts;
    // The message of the error that stopped the run, if one did.
    std::optional<std::u16string> error;
    // The input whose text did not convert, when that stopped the run (not
    // set for an arithmetic error, which no one text causes).
    std::optional<PersonalInput> stoppedAt;
};

PersonalResult CalculatePersonal(const PersonalInputs &in, const numtext::TFormatSettings &settings);

}  // namespace rules
