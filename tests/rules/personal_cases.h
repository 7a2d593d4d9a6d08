/*
 * Holds the personal calculation's expected results as one table, which the native tests and the
 * JSON driver both walk. Each case has a name and a change function that edits a copy of
 * Initial(). It also lists the texts the run should write, in order, and the message that should
 * stop it. The texts follow the run's stages: two attribute texts, the merit part, skill part,
 * command value, grade part, personal total, friend total and grand total. A failing input
 * therefore leaves only the texts of the stages before it.
 */
#pragma once
// The personal calculation's table: each case starts from the page's initial
// inputs and changes a few of them. The rules' tests check it natively, and
// the web page's check runs it through the WebAssembly module as well.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "number_text/errors.h"
#include "rules/personal_power.h"
#include "worked_example.h"

namespace rules::cases {

using rules::PersonalInputs;
using rules::PersonalResult;
using rules::test::Initial;
using Texts = std::vector<std::u16string>;

// In the worked example, 93.1 + 12.5 + 23.1 + 10 + 30 = 168.7 is the personal total. With a friend
// total of 0, the grand total is the same 168.7.
const Texts kWorked = {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"30", u"168.7", u"0", u"168.7"};

// Builds the exact message the number reader raises for a text that is not a float, so expected
// errors compare word for word.
inline std::u16string NotFloat(std::u16string_view text)
{
    return numtext::EConvertError(text, u" is not a valid floating point value").Message();
}

struct Case {
    const char *name;
    // Edits a copy of the initial inputs. An empty lambda keeps them, as in the worked example.
    std::function<void(PersonalInputs &)> change;
    Texts texts;                    // the texts written, in order
    // Left empty, it means the run must finish with no error at all.
    std::u16string error = u"";     // the message that stopped the run, if any

    // Lets gtest print a failing case by its name instead of dumping the std::function's bytes.
    friend void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }
};

// Fills attribute slots 0 to 3 in argument order. The run reads slot 3 first, then slot 2, then
// the rest. That is why "xyz…abc" fails on abc and "9B…8x" fails on 8x.
inline void Attributes(PersonalInputs &in, std::u16string a4, std::u16string a5, std::u16string a6, std::u16string a7)
{
    in.attributes = {std::move(a4), std::move(a5), std::move(a6), std::move(a7)};
}

inline const std::vector<Case> &Cases()
{
    // Built once as a function-local static. The grade rows fix the grade part: S counts 10 and C
    // counts 2. Any text that is not exactly a grade counts 0, so s, " S", "S " and a full-width S
    // add nothing, and C C C gives 6. The merit part is merit × 0.0005, so merit 1 gives 0.0005
    // and total 156.2005.
    static const std::vector<Case> cases = {
        {"worked example", [](PersonalInputs &) {}, kWorked},
        {"four equal attributes: one counts at 0.7",
         [](PersonalInputs &in) { Attributes(in, u"100", u"100", u"100", u"100"); },
         {u"100", u"100", u"12.5", u"23.1", u"10", u"30", u"175.6", u"0", u"175.6"}},
        {"two equal largest", [](PersonalInputs &in) { Attributes(in, u"100", u"100", u"0", u"0"); },
         {u"80", u"80", u"12.5", u"23.1", u"10", u"30", u"155.6", u"0", u"155.6"}},
        {"negative attribute", [](PersonalInputs &in) { Attributes(in, u"-10", u"0", u"0", u"0"); },
         {u"-1", u"-1", u"12.5", u"23.1", u"10", u"30", u"74.6", u"0", u"74.6"}},
        {"largest beyond double: nothing written",
         [](PersonalInputs &in) { Attributes(in, u"98", u"50", u"83", u"1E309"); }, {},
         u"Floating point overflow"},
        {"smallest beyond double: only the largest is rounded",
         [](PersonalInputs &in) { Attributes(in, u"-1E309", u"50", u"83", u"100"); },
         {u"-1E308", u"-1E308", u"12.5", u"23.1", u"10", u"30", u"-1E308", u"0", u"-1E308"}},
        {"politics is read first", [](PersonalInputs &in) { Attributes(in, u"xyz", u"50", u"83", u"abc"); },
         {}, NotFloat(u"abc")},
        {"intelligence is read before leadership and force",
         [](PersonalInputs &in) { Attributes(in, u"9B", u"5O", u"8x", u"100"); }, {}, NotFloat(u"8x")},
        {"attribute beyond the extended range",
         [](PersonalInputs &in) { Attributes(in, u"98", u"50", u"83", u"1E4933"); }, {}, NotFloat(u"1E4933")},
        {"empty merit stops after the attribute score", [](PersonalInputs &in) { in.merit = u""; },
         {u"93.1", u"93.1"}, NotFloat(u"")},
        {"merit with a thousands separator", [](PersonalInputs &in) { in.merit = u"25,000"; },
         {u"93.1", u"93.1"}, NotFloat(u"25,000")},
        {"skill level not a number", [](PersonalInputs &in) { in.skillLevels[19] = u"五"; },
         {u"93.1", u"93.1", u"12.5"}, NotFloat(u"五")},
        {"command value shown before it fails", [](PersonalInputs &in) { in.commandValue = u"abc"; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"abc", u"30"}, NotFloat(u"abc")},
        {"command value shown as typed", [](PersonalInputs &in) { in.commandValue = u"1e1"; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"1e1", u"30", u"168.7", u"0", u"168.7"}},
        {"command value with spaces", [](PersonalInputs &in) { in.commandValue = u" 10 "; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u" 10 ", u"30", u"168.7", u"0", u"168.7"}},
        {"grades C C C", [](PersonalInputs &in) { in.grades = {u"C", u"C", u"C"}; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"6", u"144.7", u"0", u"144.7"}},
        {"grades x B A", [](PersonalInputs &in) { in.grades = {u"x", u"B", u"A"}; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"13", u"151.7", u"0", u"151.7"}},
        {"grades are exact: s, space-S, S-space", [](PersonalInputs &in) { in.grades = {u"s", u" S", u"S "}; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"0", u"138.7", u"0", u"138.7"}},
        {"grades: full-width S, empty, S", [](PersonalInputs &in) { in.grades = {u"Ｓ", u"", u"S"}; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"10", u"148.7", u"0", u"148.7"}},
        {"skills all 9", [](PersonalInputs &in) { in.skillLevels.fill(u"9"); },
         {u"93.1", u"93.1", u"12.5", u"124.2", u"10", u"30", u"269.8", u"0", u"269.8"}},
        {"skills all 0", [](PersonalInputs &in) { in.skillLevels.fill(u"0"); },
         {u"93.1", u"93.1", u"12.5", u"0", u"10", u"30", u"145.6", u"0", u"145.6"}},
        {"personal total leaves the extended range",
         [](PersonalInputs &in) {
             // The attribute is written as -1E4931, which is still in range. Adding the command
             // value -1.18E4932 brings the total to about -1.28E4932, past the extended-precision
             // limit near 1.19E4932. So six texts are written and the run stops on overflow before
             // the personal total.
             Attributes(in, u"-1E4932", u"0", u"0", u"0");
             in.commandValue = u"-1.18E4932";
         },
         {u"-1E4931", u"-1E4931", u"12.5", u"23.1", u"-1.18E4932", u"30"}, u"Floating point overflow"},
        {"totals are of the texts as shown: merit 1", [](PersonalInputs &in) { in.merit = u"1"; },
         {u"93.1", u"93.1", u"0.0005", u"23.1", u"10", u"30", u"156.2005", u"0", u"156.2005"}},
        {"friend values: every partial sum rounded to double",
         [](PersonalInputs &in) { in.friendValues.assign(100, u"0.1"); },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"30", u"168.7", u"9.99999999999998", u"178.7"}},
        {"friend values: every record counts, however many",
         [](PersonalInputs &in) { in.friendValues.assign(101, u"1"); },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"30", u"168.7", u"101", u"269.7"}},
        {"friend values: none", [](PersonalInputs &in) { in.friendValues.clear(); }, kWorked},
        {"friend value not a number stops after the personal total",
         [](PersonalInputs &in) { in.friendValues[42] = u"x"; },
         {u"93.1", u"93.1", u"12.5", u"23.1", u"10", u"30", u"168.7"}, NotFloat(u"x")},
    };
    // In the friend-value rows, a hundred 0.1s sum to 9.99999999999998 because each partial sum is
    // rounded to double. 101 values of 1 all count, giving 101 and 168.7 + 101 = 269.7.
    return cases;
}

}  // namespace rules::cases
