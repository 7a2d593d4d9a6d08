// The advice: its steps, goals and budget plans against the rules run
// directly, the brute-force way, on every state of three skills; the worked
// example's list as the README shows it; and the words a player reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "front_core/advice.h"
#include "front_core/calculation.h"
#include "front_core/form.h"
#include "input_index.h"
#include "rules/friend_circle.h"

namespace {

using frontcore::General;
using frontcore::kInputs;
using frontcore::StepKind;
using numtext::Extended;

// Decimal-point settings, the default for every calculation and every parse in this file unless a
// case brings its own separator.
const numtext::TFormatSettings kDot{u'.'};

// Builds a general from each input's initial text, in kInputs order, with `records` circle records
// whose name, power and level are empty and whose value is "0"; ThreeSkills passes 0 so that no
// circle record is run.
General Initial(std::size_t records = 100)
{
    General general;
    for (const frontcore::Input &input : kInputs)
        general.inputs.emplace_back(input.initial);
    // GoalsSitOnTheBoundary types a new bond into the first record whose name, power and level are
    // all empty, so the circle must keep at least one record of this kind.
    general.circle.assign(records, {u"", u"", u"", u"0"});
    return general;
}

// Encodes each UTF-16 unit alone as one, two or three UTF-8 bytes, so that failure messages print
// readably; e.g. 0xE9 is below 0x800, giving 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (const char16_t unit : text) {
        const unsigned u = unit;
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// The player's way: the circle's calculation, then the personal one, over
// the texts; the total, or the error.
std::u16string Calculated(General general, const numtext::TFormatSettings &settings = kDot)
{
    // The value field is left out here; the circle run works out each record's value from its
    // name, power and level.
    std::vector<rules::BondRecord> records;
    for (const frontcore::CircleRecord &r : general.circle)
        records.push_back({r[frontcore::BondName], r[frontcore::BondPower], r[frontcore::BondLevel]});
    const frontcore::CircleRun circle = frontcore::RunFriendCircle(records, settings);
    // Only the values the circle run returns are written back; a record without one keeps the
    // value text it had.
    for (std::size_t i = 0; i < circle.values.size(); ++i)
        if (circle.values[i])
            general.circle[i][frontcore::BondValue] = *circle.values[i];
    std::vector<std::u16string> values;
    for (const frontcore::CircleRecord &r : general.circle)
        values.push_back(r[frontcore::BondValue]);
    // The personal calculation reads the inputs together with the circle values just written, so
    // it must run after the circle.
    const frontcore::PersonalRun run = frontcore::RunPersonal(general.inputs, values, settings);
    // The last text of the run is the total; a failed run gives a text that starts with "error: ",
    // so an EXPECT_EQ against it shows the reason.
    return run.error ? u"error: " + *run.error : run.texts.back();
}

// Turns a total or target text into a number under the given settings, so that totals are compared
// as numbers and not as texts.
Extended Value(std::u16string_view text, const numtext::TFormatSettings &settings = kDot)
{
    return numtext::StrToFloat(text, settings);
}

// The form's initial texts, the README's list: ties (说破 ... 战技采配) in
// the form's order, 文化 at 9 and the grades at S without a step.
TEST(Advice, WorkedExampleList)
{
    const General general = Initial();
    // Empty costs with ByGain order: every step's perCost stays empty, and ties keep the form's
    // order.
    const frontcore::StepList list = frontcore::SingleSteps(general, {}, frontcore::StepOrder::ByGain, kDot);
    std::u16string shown;
    for (const frontcore::Step &step : list.steps)
        shown += step.what + u" | " + step.total + u" | " + step.gain + u"\n";
    const std::u16string expected =
        u"说破 0→1 | 169.7 | 1\n"
        u"神速 0→1 | 169.7 | 1\n"
        u"奋战 0→1 | 169.7 | 1\n"
        u"连战 0→1 | 169.7 | 1\n"
        u"水联 0→1 | 169.7 | 1\n"
        u"一骑 0→1 | 169.7 | 1\n"
        u"鬼谋 5→6 | 169.7 | 1\n"
        u"战技采配 10→11 | 169.7 | 1\n"
        u"舌战 7→8 | 169.6 | 0.9\n"
        u"攻城 0→1 | 169.6 | 0.9\n"
        u"威风 1→2 | 169.5 | 0.8\n"
        u"豪杰 0→1 | 169.5 | 0.8\n"
        u"政治 100→101 | 169.4 | 0.7\n"
        u"兵器 0→1 | 169.4 | 0.7\n"
        u"坚守 0→1 | 169.4 | 0.7\n"
        u"交涉 6→7 | 169.3 | 0.6\n"
        u"功勋 25000→26000 | 169.2 | 0.5\n"
        u"仁德 8→9 | 169.1 | 0.4\n"
        u"商业 4→5 | 168.9 | 0.2\n"
        u"农业 5→6 | 168.9 | 0.2\n"
        u"训练 3→4 | 168.9 | 0.2\n"
        u"巡查 0→1 | 168.9 | 0.2\n"
        u"统率 98→99 | 168.8 | 0.1\n"
        u"武力 50→51 | 168.8 | 0.1\n"
        u"智力 83→84 | 168.8 | 0.1\n";
    EXPECT_EQ(shown, expected) << Utf8(shown);
    EXPECT_EQ(list.before, u"168.7");
    // The reason text is empty when there are steps.
    EXPECT_EQ(list.whyEmpty, u"");
}

// The properties every list, goal and plan has, over generals of many kinds.
struct Case {
    // Printed with every failure, so that the case can be told apart.
    const char *name;
    // Applied to Initial() before anything else is computed.
    void (*change)(General &);
    // The decimal separator of this case's settings; only "comma" changes it.
    char16_t separator = u'.';
};
// Each case is run through SingleSteps, LeastMerit and LeastBondPower by the property tests below.
const Case kCases[] = {
    {"initial", [](General &) {}},
    {"bonds", [](General &g) {
         // Calculated overwrites a record's value text whenever the circle run gives it one, so
         // these values need not be right.
         g.circle[0] = {u"关羽", u"12000", u"结拜", u"60"};
         g.circle[1] = {u"刘备", u"10000", u"仇敌", u"-50"};
         g.circle[2] = {u"张飞", u"9999", u"认识", u"19.998"};
         g.circle[3] = {u"", u"5000", u"亲密", u"0"};      // no name: no bond to raise
         g.circle[4] = {u"赵云", u"77777", u"夫妻", u"466.662"};  // the last level: no step
         g.circle[9] = {u"x", u"12.5", u"信赖", u"0"};  // the circle would stop here: no step
     }},
    {"grades", [](General &g) {
         // An empty grade text and a lower-case grade letter, next to a plain grade C.
         g.inputs[Index(u"ComboBox21")] = u"";
         g.inputs[Index(u"ComboBox22")] = u"C";
         g.inputs[Index(u"ComboBox23")] = u"s";  // no grade: C next
     }},
    {"fractions", [](General &g) {
         // Fractional, exponent and negative texts in number inputs; Edit2 is the merit input that
         // LeastMerit and the brute-force tests type into.
         g.inputs[Index(u"Edit4")] = u"99.5";
         g.inputs[Index(u"Edit7")] = u"99.6";
         g.inputs[Index(u"Edit2")] = u"1E3";
         g.inputs[Index(u"Edit10")] = u"-3";
     }},
    {"comma", [](General &g) {
         // Read with the comma settings below; a "." here would not be taken as the decimal
         // separator.
         g.inputs[Index(u"Edit4")] = u"98,25";
         g.circle[0] = {u"关羽", u"12345", u"仇敌", u"-61,725"};
     },
     u','},
    {"large", [](General &g) {
         // A merit far beyond 32-bit range, and a bond power at the 32-bit signed maximum.
         g.inputs[Index(u"Edit2")] = u"123456789012345678";
         g.circle[0] = {u"关羽", u"2147483647", u"信赖", u"6442450.941"};
     }},
};

// Each top step, typed in by the player's route, must give its shown total, and the list's gains
// must never increase.
TEST(AdviceProperties, TheTopStepAppliedGivesItsTotal)
{
    for (const Case &c : kCases) {
        General general = Initial();
        c.change(general);
        // The settings that every calculation, parse and format of this case uses.
        const numtext::TFormatSettings settings{c.separator};
        const frontcore::StepList list = frontcore::SingleSteps(general, {}, frontcore::StepOrder::ByGain, settings);
        ASSERT_FALSE(list.steps.empty()) << c.name;
        for (const frontcore::Step &step : list.steps)
            EXPECT_TRUE(step.what.find(u"羁绊 x") == std::u16string::npos && step.what.find(u"赵云") == std::u16string::npos);
        // The text must match exactly, not only as a number: both routes must format the total the
        // same way.
        EXPECT_EQ(list.before, Calculated(general, settings)) << c.name;
        for (std::size_t i = 0; i < list.steps.size(); ++i) {
            const frontcore::Step &step = list.steps[i];
            // By the player's route: the text typed, both calculations run.
            General after = general;
            // For a bond step, at is a circle record and to is a level text; for every other step,
            // at is an input index and to is that input's new text.
            if (step.kind == StepKind::BondLevel)
                after.circle[step.at][frontcore::BondLevel] = step.to;
            else
                after.inputs[step.at] = step.to;
            EXPECT_EQ(step.total, Calculated(after, settings)) << c.name << " " << Utf8(step.what);
            // The gain is the parsed difference, reformatted with the same settings, e.g. "169.7"
            // − "168.7" gives "1".
            EXPECT_EQ(step.gain,
                      numtext::FloatToStr(numtext::Sub(Value(step.total, settings), Value(list.before, settings)),
                                          settings));
            // ByGain order: each gain is at most the one before it, and equal gains may sit next
            // to each other.
            if (i > 0) {
                EXPECT_GE(Value(list.steps[i - 1].gain, settings), Value(step.gain, settings));
            }
        }
    }
}

TEST(AdviceProperties, GoalsSitOnTheBoundary)
{
    // Targets at the initial total 168.7, a hair above it, far above it, below zero, in exponent
    // form and very large; each is checked for the least merit and for the least bond power at
    // every level.
    const char16_t *const kTargets[] = {u"168.7", u"168.7005", u"168.70050000000001", u"200", u"1000.0001",
                                        u"169", u"0", u"-5", u"1E6", u"4000000000000"};
    for (const Case &c : kCases) {
        General general = Initial();
        c.change(general);
        const numtext::TFormatSettings settings{c.separator};
        for (std::u16string target : kTargets) {
            // The target is written with this case's separator so that it parses under these
            // settings; "1E6" and "0" contain no point and stay as they are.
            std::replace(target.begin(), target.end(), u'.', c.separator);
            const Extended y = Value(target, settings);
            const frontcore::MeritGoal merit = frontcore::LeastMerit(general, target, settings);
            // A merit must be found for every one of these targets, even 4000000000000.
            ASSERT_TRUE(merit.merit) << c.name << " " << Utf8(target) << " " << Utf8(merit.words);
            General at = general;
            // Types m into the merit input of the copy `at`, then runs both calculations; each
            // call overwrites the text of the call before.
            const auto total = [&](long long m) {
                const std::string digits = std::to_string(m);
                at.inputs[Index(u"Edit2")].assign(digits.begin(), digits.end());
                return Value(Calculated(at, settings), settings);
            };
            // The merit returned reaches the target and one less does not, so it is the least; at
            // 0 there is no lower merit to check.
            EXPECT_GE(total(*merit.merit), y) << c.name << " " << Utf8(target);
            if (*merit.merit > 0) {
                EXPECT_LT(total(*merit.merit - 1), y) << c.name << " " << Utf8(target);
            }

            // For each level text the shared rules know, a power is returned only when one in
            // range reaches the target; otherwise the words must hold the phrase used in the
            // "cannot reach" goal words of AdviceWords.
            for (const std::u16string_view level : rules::BondLevelTexts()) {
                const frontcore::PowerGoal power = frontcore::LeastBondPower(general, target, level, settings);
                if (!power.power) {
                    EXPECT_NE(power.words.find(u"之间都达不到"), std::u16string::npos) << Utf8(power.words);
                    continue;
                }
                // Typed into the first empty record, as the advice says.
                General with = general;
                // The first record whose name, power and level are all empty, found in a copy so
                // that `general` stays as it was.
                const auto fresh = std::find_if(with.circle.begin(), with.circle.end(), [](const auto &r) {
                    return r[frontcore::BondName].empty() && r[frontcore::BondPower].empty() &&
                           r[frontcore::BondLevel].empty();
                });
                // Every case leaves such a record: Initial() makes 100 records, and the cases fill
                // only records 0–4 and 9.
                ASSERT_NE(fresh, with.circle.end());
                // Fills the new record with a fixed name, the level being checked, value "0" and p
                // as its power, then returns the total; each call overwrites the record.
                const auto bondTotal = [&](std::int32_t p) {
                    *fresh = {u"新羁绊", std::u16string(), std::u16string(level), u"0"};
                    const std::string digits = std::to_string(p);
                    (*fresh)[frontcore::BondPower].assign(digits.begin(), digits.end());
                    return Value(Calculated(with, settings), settings);
                };
                // Same boundary as for merit: the returned power reaches the target, and one less
                // does not.
                EXPECT_GE(bondTotal(*power.power), y) << c.name << " " << Utf8(level) << " " << Utf8(target);
                if (*power.power > 0) {
                    EXPECT_LT(bondTotal(*power.power - 1), y) << c.name << " " << Utf8(level);
                }
            }
        }
    }
}

TEST(AdviceWords, GoalsAndWhyNot)
{
    const General initial = Initial();
    // A non-number in Edit5 stops the calculation; the words quote that input's caption and the
    // parse error.
    General stopped = initial;
    stopped.inputs[Index(u"Edit5")] = u"五十";
    // Holds a reference: both generals it refers to outlive the rows array.
    struct Row {
        const General &general;
        std::u16string target, level, words;
    } const rows[] = {
        {initial, u"200", u"亲密", u"功勋至少 87600（还差 62600）\n新羁绊（亲密）的对方个人战斗力至少 7825"},
        {initial, u"168.7", u"结拜", u"功勋至少 25000（已达到）\n新羁绊（结拜）的对方个人战斗力至少 0"},
        {initial, u"1E20", u"夫妻",
         u"功勋在 0 到 9223372036854775807 之间都达不到目标总战斗力 1E20。\n"
         u"新羁绊（夫妻）的对方个人战斗力在 0 到 2147483647 之间都达不到目标总战斗力 1E20。"},
        {initial, u"1E4000", u"仇敌",
         u"功勋在 0 到 9223372036854775807 之间都达不到目标总战斗力 1E4000。\n"
         u"新羁绊（仇敌）的对方个人战斗力在 0 到 2147483647 之间都达不到目标总战斗力 1E4000。"},
        {initial, u"", u"亲密", u"请先填写目标总战斗力。"},
        {initial, u"两百", u"亲密", u"目标总战斗力“两百”不是数字。"},
        {stopped, u"200", u"亲密",
         u"当前的输入无法计算（武力：'五十' is not a valid floating point value），改正后才能给出建议。"},
    };
    // The words are the merit line, then the power line, joined by "\n". Row 1: the merit starts
    // at 25000, so 87600 is 62600 short. Row 2: 168.7 is the initial total, so both goals are
    // reached at once. Rows 3 and 4 print the merit bounds 0 to 9223372036854775807 and the power
    // bounds 0 to 2147483647.
    for (const Row &row : rows)
        EXPECT_EQ(frontcore::GoalWords(row.general, row.target, row.level, kDot), row.words) << Utf8(row.words);

    // The stopped general gives no steps, and its reason is the same sentence that GoalWords
    // gives.
    const frontcore::StepList none = frontcore::SingleSteps(stopped, {}, frontcore::StepOrder::ByGain, kDot);
    EXPECT_TRUE(none.steps.empty());
    EXPECT_EQ(none.whyEmpty, rows[6].words);
}

TEST(AdviceWords, CostsOrderAndPlan)
{
    const General general = Initial();
    frontcore::Costs costs;
    // Costs are texts for each step kind; only positive integers count. "0" and "x" are named in
    // costNote and left out.
    costs[std::size_t(StepKind::SkillLevel)] = u"4";
    costs[std::size_t(StepKind::Attribute)] = u"1";
    costs[std::size_t(StepKind::Merit)] = u"0";  // not a cost: noted, left out
    costs[std::size_t(StepKind::Grade)] = u"x";
    // ByGainPerCost: perCost is gain divided by cost, e.g. 政治 gains 0.7 at cost 1, giving 0.7, and
    // 说破 gains 1 at cost 4, giving 0.25.
    const frontcore::StepList list = frontcore::SingleSteps(general, costs, frontcore::StepOrder::ByGainPerCost, kDot);
    // True because at least one cost is valid.
    EXPECT_TRUE(list.costsSet);
    EXPECT_EQ(list.costNote, u"成本须是正整数，未计入：兵种适应一级“x”、一千功勋“0”");
    std::u16string shown;
    for (std::size_t i = 0; i < 4; ++i)
        shown += list.steps[i].what + u" " + list.steps[i].perCost + u"\n";
    EXPECT_EQ(shown, u"政治 100→101 0.7\n说破 0→1 0.25\n神速 0→1 0.25\n奋战 0→1 0.25\n") << Utf8(shown);
    // The kinds without a cost last, in the form's order.
    EXPECT_EQ(list.steps[list.steps.size() - 2].what, u"功勋 25000→26000");
    EXPECT_EQ(list.steps.back().what, u"战技采配 10→11");

    // With a budget of 10, all of it goes to 政治: ten levels at cost 1 spend 10, and 10 × 0.7 = 7
    // takes 168.7 to 175.7.
    const frontcore::Plan plan = frontcore::BudgetPlan(general, costs, u"10", kDot);
    std::u16string parts;
    for (const frontcore::PlanPart &part : plan.parts)
        parts += part.what + u"\n";
    EXPECT_EQ(parts, u"政治 100→110\n") << Utf8(parts);
    EXPECT_EQ(plan.words, u"花费 10 / 10，之后总战斗力 175.7（增加 7）") << Utf8(plan.words);
    // A budget above 10000 is refused.
    EXPECT_EQ(frontcore::BudgetPlan(general, costs, u"10001", kDot).words, u"成本预算须是 0 到 10000 之间的整数。");
    // Without any costs there is nothing to plan.
    EXPECT_EQ(frontcore::BudgetPlan(general, {}, u"10", kDot).words, u"请先填写每项成本。");
    // An empty budget gives no words at all.
    EXPECT_EQ(frontcore::BudgetPlan(general, costs, u"", kDot).words, u"");
}

// Three skills, every level 0 ... 9 of each: 商业 and 农业 share a weight
// (their steps tie), 说破 weighs five times theirs. Every other skill is at 9
// and every grade at S, so that they have no step; merit starts at 0.
constexpr std::array<std::u16string_view, 3> kThree = {u"ComboBox1", u"ComboBox2", u"ComboBox6"};

// Each of the three skills takes a single-digit level, so levels must be 0 to 9; the general has
// no circle records and merit "0".
General ThreeSkills(const std::array<int, 3> &levels)
{
    General general = Initial(0);
    // Every List input is set to "9", which the brute-force steps below treat as having no step;
    // only the three skills are then lowered.
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (kInputs[n].kind == frontcore::InputKind::List)
            general.inputs[n] = u"9";
    general.inputs[Index(u"Edit2")] = u"0";
    for (std::size_t s = 0; s < kThree.size(); ++s)
        general.inputs[Index(kThree[s])] = std::u16string(1, char16_t(u'0' + levels[s]));
    return general;
}

// The totals of every state, by the rules.
struct Totals {
    // The totals of all 1000 states, as numbers and as the calculation's texts, indexed as At
    // gives.
    std::array<Extended, 1000> value;
    std::array<std::u16string, 1000> text;
    // Levels {3, 0, 7} give index 307.
    static int At(const std::array<int, 3> &l) { return l[0] * 100 + l[1] * 10 + l[2]; }
};
const Totals &EveryState()
{
    // Computed once, on first use, and shared by later tests; each of the 1000 states costs a full
    // calculation.
    static const Totals totals = [] {
        Totals t;
        for (int n = 0; n < 1000; ++n) {
            // The index split back into levels: 307 gives 3, 0 and 7.
            t.text[std::size_t(n)] = Calculated(ThreeSkills({n / 100, n / 10 % 10, n % 10}));
            t.value[std::size_t(n)] = Value(t.text[std::size_t(n)]);
        }
        return t;
    }();
    return totals;
}

// Calls `each` for all 1000 level triples, in index order from 000 to 999.
template <class Each>
void ForEveryState(Each each)
{
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b)
            for (int c = 0; c <= 9; ++c)
                each(std::array<int, 3>{a, b, c});
}

// Text of a single digit; correct only for levels 0 to 9.
std::u16string Digit(int level) { return std::u16string(1, char16_t(u'0' + level)); }

TEST(AdviceAgainstBruteForce, SingleStepsOfEveryState)
{
    ForEveryState([](const std::array<int, 3> &levels) {
        const General general = ThreeSkills(levels);
        const Extended before = Value(Calculated(general));
        // Each input that can be raised, by hand, in the form's order.
        struct Expected {
            std::u16string what, total;
            Extended gain;
        };
        std::vector<Expected> expected;
        for (std::size_t n = 0; n < kInputs.size(); ++n) {
            // Inputs that do not feed the calculation have no step.
            if (!kInputs[n].feeds)
                continue;
            const std::u16string &text = general.inputs[n];
            std::u16string to;
            if (kInputs[n].kind == frontcore::InputKind::Number) {
                const int now = std::stoi(std::string(text.begin(), text.end()));
                // The merit input steps by 1000, matching "25000→26000" in the worked list; every
                // other number input steps by 1.
                const std::string next = std::to_string(now + (kInputs[n].object == u"Edit2" ? 1000 : 1));
                to.assign(next.begin(), next.end());
            } else if (kInputs[n].kind == frontcore::InputKind::List && text != u"9") {
                to = Digit(text[0] - u'0' + 1);
            } else {
                continue;
            }
            General after = general;
            after.inputs[n] = to;
            const std::u16string total = Calculated(after);
            // The expected step text is the caption, a space, then "from→to", e.g. "商业 4→5".
            expected.push_back({std::u16string(kInputs[n].captionText) + u" " + text + u"→" + to, total,
                                numtext::Sub(Value(total), before)});
        }
        // A stable sort by falling gain keeps ties in the form's order, as 商业 and 农业 tie here.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Expected &x, const Expected &y) { return x.gain > y.gain; });

        const frontcore::StepList list = frontcore::SingleSteps(general, {}, frontcore::StepOrder::ByGain, kDot);
        ASSERT_EQ(list.steps.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const frontcore::Step &step = list.steps[i];
            ASSERT_EQ(step.what, expected[i].what) << levels[0] << levels[1] << levels[2] << " #" << i;
            ASSERT_EQ(step.total, expected[i].total);
            ASSERT_EQ(step.gain, numtext::FloatToStr(expected[i].gain, kDot));
            // With no costs given, perCost stays empty.
            ASSERT_EQ(step.perCost, u"");
        }
    });
}

TEST(AdviceAgainstBruteForce, BudgetPlansOfEveryStateUpTo30)
{
    const Totals &totals = EveryState();
    ForEveryState([&](const std::array<int, 3> &levels) {
        const General general = ThreeSkills(levels);
        // The cost of a level is 1, 2 or 3, taken from the sum of the levels: {3, 0, 7} has sum
        // 10, 10 % 3 = 1, so cost 2. Only skill levels are costed.
        const int cost = 1 + (levels[0] + levels[1] + levels[2]) % 3;
        frontcore::Costs costs;
        costs[std::size_t(StepKind::SkillLevel)] = Digit(cost);
        const Extended before = totals.value[std::size_t(Totals::At(levels))];

        for (int budget = 0; budget <= 30; ++budget) {
            // Every plan that fits: the largest gain, then the least cost,
            // then the most levels on the earlier skill.
            std::array<int, 3> best{};
            long long bestGain = 0, bestCost = 0;
            // Every number of extra levels on each skill that keeps it at or below 9.
            for (int x = 0; x <= 9 - levels[0]; ++x)
                for (int y = 0; y <= 9 - levels[1]; ++y)
                    for (int z = 0; z <= 9 - levels[2]; ++z) {
                        const long long spent = (x + y + z) * cost;
                        if (spent > budget)
                            continue;
                        const std::array<int, 3> after{levels[0] + x, levels[1] + y, levels[2] + z};
                        // The gain is scaled and rounded to an integer, so that gains which round
                        // to the same integer count as equal when plans are compared.
                        const long long gain = std::llround(
                            numtext::ToDouble(numtext::Sub(totals.value[std::size_t(Totals::At(after))], before)) *
                            2000);
                        // On equal gain, a cost no greater than the best replaces it. Since x is
                        // the outer loop, a later plan at the same cost has at least as many
                        // levels on the earlier skill. A budget of 0 leaves best at {0, 0, 0}.
                        if (gain > bestGain || (gain == bestGain && spent <= bestCost)) {
                            best = {x, y, z};
                            bestGain = gain;
                            bestCost = spent;
                        }
                    }
            const std::string budgetText = std::to_string(budget);
            const frontcore::Plan plan =
                frontcore::BudgetPlan(general, costs, std::u16string(budgetText.begin(), budgetText.end()), kDot);
            std::vector<std::u16string> parts;
            // The expected parts, in skill order, for the skills that are raised.
            for (std::size_t s = 0; s < 3; ++s)
                if (best[s])
                    parts.push_back(std::u16string(kInputs[Index(kThree[s])].captionText) + u" " + Digit(levels[s]) +
                                    u"→" + Digit(levels[s] + best[s]));
            std::vector<std::u16string> got;
            for (const frontcore::PlanPart &part : plan.parts)
                got.push_back(part.what);
            ASSERT_EQ(got, parts) << levels[0] << levels[1] << levels[2] << " budget " << budget;
            // The plan's cost must be the least cost among the plans with the best gain.
            ASSERT_EQ(plan.cost, bestCost);
            // The total is compared only when the plan raises something.
            if (!parts.empty()) {
                const std::array<int, 3> after{levels[0] + best[0], levels[1] + best[1], levels[2] + best[2]};
                ASSERT_EQ(plan.total, totals.text[std::size_t(Totals::At(after))]);
            }
        }
    });
}

// The least merit, with targets on the boundaries: a total itself (reached
// there) and a hair above it (reached one merit later).
TEST(AdviceAgainstBruteForce, LeastMeritOfEveryState)
{
    ForEveryState([](const std::array<int, 3> &levels) {
        const General general = ThreeSkills(levels);
        General three = general;
        three.inputs[Index(u"Edit2")] = u"3";
        const std::u16string reached = Calculated(three);
        // The total has a decimal point, so appending digits to it gives a number just above it:
        // "170.5" becomes "170.500000000001".
        ASSERT_NE(reached.find(u'.'), std::u16string::npos);
        // The exact total is first reached at merit 3; the target a hair above is first reached at
        // merit 4.
        for (const auto &[target, merit] : {std::pair{reached, 3}, std::pair{reached + u"00000000001", 4}}) {
            // By brute force: the first merit that reaches it.
            int first = 0;
            // Counts merit up from 0 until the total reaches the target; Digit keeps merit to
            // single digits, which the expected 3 or 4 stays within.
            for (General g = general;; ++first) {
                g.inputs[Index(u"Edit2")] = Digit(first);
                if (Value(Calculated(g)) >= Value(target))
                    break;
            }
            ASSERT_EQ(first, merit);
            const frontcore::MeritGoal goal = frontcore::LeastMerit(general, target, kDot);
            ASSERT_EQ(goal.merit, merit) << Utf8(target);
            ASSERT_EQ(goal.words, u"功勋至少 " + Digit(merit) + u"（还差 " + Digit(merit) + u"）");
        }
    });
}

}  // namespace
