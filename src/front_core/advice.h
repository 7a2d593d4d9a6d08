#pragma once
// What to raise next, for the general the form shows: every figure comes
// from the rules themselves (RunPersonal over the form's texts, the circle's
// rule for a bond's value), never from a formula of our own, so what the
// advice shows is what a calculation will show.
//
// - Single steps: +1 level of a skill below 9; the next grade of an
//   aptitude (S after A after B after C; C after any other text); +1 of an
//   attribute; +1 of the command value; +1000 merit; the next level of a
//   bond that has one (a name, a power and one of the first five levels).
//   Each comes with the total after it and the gain (after - before, in
//   extended arithmetic), as FloatToStr writes them. A step after which the
//   calculation would stop is left out. "Before" is the calculation of the
//   texts as they stand, the circle's value cells as they are.
//   Ex: with the form's initial texts (total 168.7) the list opens with
//   "说破 0→1", 169.7, 1 and ends with "智力 83→84", 168.8, 0.1; 文化 (at
//   9) and the grades (at S) have no step (README).
// - Order: by gain, largest first; ties keep the form's order (its inputs,
//   then the bonds in record order). By gain per cost, the steps without a
//   cost come last.
// - Costs: one per kind of step, a whole number from 1 on; an empty text
//   sets none. A kind without a cost has no gain per cost and no part in a
//   budget plan.
// - Goals: the least whole merit (0 ... kMaxMerit) whose total is at least
//   the target, and the least whole power (0 ... 2147483647) of a new bond
//   at a chosen level, found by bisection on the rules: with the answer the
//   total is >= the target, with one less it is below it. Every total is
//   monotone in either, so the bisection is exact.
//   Ex: target "200" on the initial texts -> "功勋至少 87600（还差 62600）".
// - Budget: the set of steps (a line may take several levels: a skill up
//   to 9, a grade up to S, a bond up to the last level; merit, attributes
//   and the command value as far as the budget goes) with the largest gain
//   whose costs fit. Gains are counted in whole units of 0.0005, which
//   every weight of the rules is a multiple of, so a dynamic programme over
//   whole costs is exact for them; the plan is then calculated again by the
//   rules, and that total is the one shown. An endless line's gain is its
//   first level's times the levels (exact but for an attribute that passes
//   the largest). Ties: the smaller cost, then more levels on the line
//   earlier in the form's order. The budget is a whole number 0 ...
//   kMaxBudget.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front_core/circle_io.h"
#include "number_text/number_text.h"

namespace frontcore {

enum class StepKind : std::size_t { SkillLevel, Grade, Attribute, CommandPoint, Merit, BondLevel };
inline constexpr std::size_t kStepKindCount = 6;

// A cost box: its object name (the desktop's control, the page's id), its
// caption, and the key it is saved under in the session.
struct CostKind {
    std::u16string_view object;
    std::u16string_view caption;
    std::u16string_view key;
};
inline constexpr std::array<CostKind, kStepKindCount> kCostKinds = {{
    {u"CostEdit1", u"技能一级", u"skillLevel"},
    {u"CostEdit2", u"兵种适应一级", u"grade"},
    {u"CostEdit3", u"属性一点", u"attribute"},
    {u"CostEdit4", u"采配一点", u"commandPoint"},
    {u"CostEdit5", u"一千功勋", u"merit"},
    {u"CostEdit6", u"羁绊一级", u"bondLevel"},
}};

// The tab's texts, shared by both front ends.
inline constexpr std::u16string_view kAdviceTabCaption = u"提升建议";
inline constexpr std::array<std::u16string_view, 4> kStepColumns = {u"提升", u"之后总战斗力", u"增加",
                                                                    u"每单位成本增加"};
inline constexpr std::u16string_view kGoalCaption = u"目标总战斗力";
inline constexpr std::u16string_view kGoalButtonCaption = u"计算目标";
inline constexpr std::u16string_view kGoalLevelCaption = u"新羁绊等级";
inline constexpr std::u16string_view kCostsCaption = u"每项成本";
inline constexpr std::u16string_view kByCostCaption = u"按每单位成本增加排序";
inline constexpr std::u16string_view kBudgetCaption = u"成本预算";
inline constexpr std::int64_t kMaxMerit = INT64_MAX;
inline constexpr std::int64_t kMaxBudget = 10000;

// The general as the form holds it: one text per kInputs entry, and the
// circle's records with their value cells.
struct General {
    std::vector<std::u16string> inputs;
    std::vector<CircleRecord> circle;
};

// Cost texts, indexed by StepKind.
using Costs = std::array<std::u16string, kStepKindCount>;

struct Step {
    StepKind kind;
    std::size_t at;    // the kInputs index, or the record for a bond
    std::u16string to; // the input's text after it, or the bond's level
    std::u16string what, total, gain, perCost;  // as the table shows them
};

enum class StepOrder { ByGain, ByGainPerCost };

struct StepList {
    std::u16string before;     // the total now
    std::vector<Step> steps;
    std::u16string whyEmpty;   // set when steps is empty
    std::u16string costNote;   // set when a cost text is none of the allowed
    bool costsSet = false;     // at least one kind has a cost
};
StepList SingleSteps(const General &general, const Costs &costs, StepOrder order,
                     const numtext::TFormatSettings &settings);

// The general after the step: the input's text, or the bond's level and the
// value the circle's rule gives it.
General WithStep(General general, const Step &step, const numtext::TFormatSettings &settings);

struct MeritGoal {
    std::optional<std::int64_t> merit;
    std::u16string words;
};
MeritGoal LeastMerit(const General &general, std::u16string_view target, const numtext::TFormatSettings &settings);

struct PowerGoal {
    std::optional<std::int32_t> power;
    std::u16string words;
};
// The new bond takes the first record whose cells are all empty, else comes
// after the last.
PowerGoal LeastBondPower(const General &general, std::u16string_view target, std::u16string_view level,
                         const numtext::TFormatSettings &settings);

// Both goals' words, one line each, as the tab shows them.
std::u16string GoalWords(const General &general, std::u16string_view target, std::u16string_view level,
                         const numtext::TFormatSettings &settings);

struct PlanPart {
    std::u16string what;  // "商业 4→9"
    std::int64_t cost = 0;
};
struct Plan {
    std::vector<PlanPart> parts;
    std::int64_t cost = 0;
    std::u16string total, gain;  // the rules' figures for the whole plan
    std::u16string words;        // the summary, or why there is no plan
};
Plan BudgetPlan(const General &general, const Costs &costs, std::u16string_view budget,
                const numtext::TFormatSettings &settings);

}  // namespace frontcore
