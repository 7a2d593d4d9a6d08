#include "front_core/advice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "front_core/calculation.h"
#include "front_core/form.h"
#include "rules/friend_circle.h"

namespace frontcore {

namespace {

using numtext::Extended;
using numtext::TFormatSettings;

std::u16string Digits(std::int64_t number)
{
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// The rules' run over the general's texts.
PersonalRun Run(const General &general, const TFormatSettings &settings)
{
    std::vector<std::u16string> values;
    values.reserve(general.circle.size());
    for (const CircleRecord &record : general.circle)
        values.push_back(record[BondValue]);
    return RunPersonal(general.inputs, values, settings);
}

// The total the rules give, as shown and as read back; none when the run stops.
struct Total {
    std::u16string text;
    Extended value;
};
std::optional<Total> TotalOf(const General &general, const TFormatSettings &settings)
{
    PersonalRun run = Run(general, settings);
    if (run.error || run.texts.size() <= rules::TotalPower)
        return std::nullopt;
    Total total{std::move(run.texts[rules::TotalPower]), {}};
    if (!numtext::TryStrToFloat(total.text, total.value, settings))
        return std::nullopt;
    return total;
}

// Why nothing can be advised while the texts as they stand do not calculate.
std::u16string StoppedWords(const General &general, const TFormatSettings &settings)
{
    const PersonalRun run = Run(general, settings);
    std::u16string where;
    if (run.markInput)
        where = std::u16string(kInputs[*run.markInput].captionText) + u"：";
    return u"当前的输入无法计算（" + where + run.error.value_or(u"") + u"），改正后才能给出建议。";
}

std::optional<std::size_t> InputOf(PersonalInput::Kind kind, std::size_t index = 0)
{
    return InputFeeding({kind, index});
}

constexpr std::array<std::u16string_view, 5> kGradeChain = {u"", u"C", u"B", u"A", u"S"};

// The grade after `text`; none after S.
std::optional<std::u16string> NextGrade(std::u16string_view text)
{
    for (std::size_t n = 1; n + 1 < kGradeChain.size(); ++n)
        if (text == kGradeChain[n])
            return std::u16string(kGradeChain[n + 1]);
    if (text == kGradeChain.back())
        return std::nullopt;
    return std::u16string(kGradeChain[1]);
}

// The skill level after `text`, for a level 0 ... 8 written as its digit.
std::optional<std::u16string> NextSkill(std::u16string_view text)
{
    if (text.size() != 1 || text[0] < u'0' || text[0] >= u'9')
        return std::nullopt;
    return std::u16string(1, char16_t(text[0] + 1));
}

// The bond level after the record's, for a record the circle's rule values.
std::optional<std::u16string> NextBondLevel(const CircleRecord &record)
{
    if (record[BondName].empty() || record[BondPower].empty())
        return std::nullopt;
    const auto levels = rules::BondLevelTexts();
    for (std::size_t n = 0; n + 1 < levels.size(); ++n)
        if (record[BondLevel] == levels[n])
            return std::u16string(levels[n + 1]);
    return std::nullopt;
}

// A number box's text plus `amount`, as the rules write numbers.
std::optional<std::u16string> Plus(std::u16string_view text, std::int64_t amount, const TFormatSettings &settings)
{
    try {
        return numtext::FloatToStr(numtext::Add(numtext::StrToFloat(text, settings), Extended(amount)), settings);
    } catch (const numtext::Exception &) {
        return std::nullopt;
    }
}

// The value the circle's rule gives the record; none when it stops there.
std::optional<std::u16string> BondValueOf(const CircleRecord &record, const TFormatSettings &settings)
{
    const rules::BondRecord bond{record[BondName], record[BondPower], record[BondLevel]};
    rules::FriendCircleResult result = rules::CalculateFriendCircle(std::span(&bond, 1), settings);
    if (result.error || result.values.empty())
        return std::nullopt;
    return result.values[0].value_or(record[BondValue]);
}

// The general with one line raised to `to`; none when the circle's rule
// stops at the bond.
std::optional<General> Raised(General general, StepKind kind, std::size_t at, const std::u16string &to,
                              const TFormatSettings &settings)
{
    if (kind != StepKind::BondLevel) {
        general.inputs.at(at) = to;
        return general;
    }
    CircleRecord &record = general.circle.at(at);
    record[BondLevel] = to;
    const std::optional<std::u16string> value = BondValueOf(record, settings);
    if (!value)
        return std::nullopt;
    record[BondValue] = *value;
    return general;
}

std::u16string Arrow(std::u16string_view caption, std::u16string_view from, std::u16string_view to)
{
    return std::u16string(caption) + u" " + std::u16string(from.empty() ? u"无" : from) + u"→" + std::u16string(to);
}

// A line of steps, one level after another: its kind, the input or record,
// and what it is called.
struct Line {
    StepKind kind;
    std::size_t at;
    std::u16string caption;
    std::u16string from;
    // How many units of its kind one level is (1000 for merit), for the
    // lines that go on as far as a budget does; 0 for those with an end.
    std::int64_t amount = 0;
};

// Every line in the form's order: the inputs, then the bonds.
std::vector<Line> Lines(const General &general)
{
    std::vector<Line> lines;
    for (std::size_t n = 0; n < kInputs.size() && n < general.inputs.size(); ++n) {
        if (!kInputs[n].feeds)
            continue;
        const std::u16string caption(kInputs[n].captionText);
        switch (kInputs[n].feeds->kind) {
        case PersonalInput::SkillLevel: lines.push_back({StepKind::SkillLevel, n, caption, general.inputs[n]}); break;
        case PersonalInput::Grade: lines.push_back({StepKind::Grade, n, caption, general.inputs[n]}); break;
        case PersonalInput::Attribute: lines.push_back({StepKind::Attribute, n, caption, general.inputs[n], 1}); break;
        case PersonalInput::CommandValue:
            lines.push_back({StepKind::CommandPoint, n, caption, general.inputs[n], 1});
            break;
        case PersonalInput::Merit: lines.push_back({StepKind::Merit, n, caption, general.inputs[n], 1000}); break;
        case PersonalInput::FriendValue: break;
        }
    }
    for (std::size_t i = 0; i < general.circle.size(); ++i)
        lines.push_back({StepKind::BondLevel, i, u"羁绊 " + general.circle[i][BondName], general.circle[i][BondLevel]});
    return lines;
}

// The text `levels` levels up the line from `from`; none past its end.
std::optional<std::u16string> LevelsUp(const Line &line, const General &general, std::int64_t levels,
                                       const TFormatSettings &settings)
{
    if (line.amount)
        return Plus(line.from, levels * line.amount, settings);
    std::u16string text = line.from;
    for (std::int64_t k = 0; k < levels; ++k) {
        std::optional<std::u16string> next;
        switch (line.kind) {
        case StepKind::SkillLevel: next = NextSkill(text); break;
        case StepKind::Grade: next = NextGrade(text); break;
        case StepKind::BondLevel: {
            CircleRecord record = general.circle.at(line.at);
            record[BondLevel] = text;
            next = NextBondLevel(record);
            break;
        }
        default: break;
        }
        if (!next)
            return std::nullopt;
        text = std::move(*next);
    }
    return text;
}

// A cost text: a whole number from 1 on; none for the empty text or any other.
std::optional<std::int64_t> CostOf(std::u16string_view text)
{
    std::int32_t cost = 0;
    if (!numtext::TryStrToInt(text, cost) || cost < 1)
        return std::nullopt;
    return cost;
}

std::u16string CostNote(const Costs &costs)
{
    std::u16string note;
    for (std::size_t k = 0; k < kStepKindCount; ++k)
        if (!costs[k].empty() && !CostOf(costs[k]))
            note += (note.empty() ? u"成本须是正整数，未计入：" : u"、") + std::u16string(kCostKinds[k].caption) +
                    u"“" + costs[k] + u"”";
    return note;
}

// A gain in whole units of 0.0005.
std::int64_t Units(Extended gain) { return std::llround(numtext::ToDouble(gain) * 2000.0); }

}  // namespace

General WithStep(General general, const Step &step, const TFormatSettings &settings)
{
    std::optional<General> raised = Raised(general, step.kind, step.at, step.to, settings);
    return raised ? std::move(*raised) : std::move(general);
}

StepList SingleSteps(const General &general, const Costs &costs, StepOrder order, const TFormatSettings &settings)
{
    StepList list;
    list.costNote = CostNote(costs);
    for (const std::u16string &cost : costs)
        list.costsSet = list.costsSet || CostOf(cost);
    const std::optional<Total> before = TotalOf(general, settings);
    if (!before) {
        list.whyEmpty = StoppedWords(general, settings);
        return list;
    }
    list.before = before->text;

    struct Scored {
        Step step;
        Extended gain;
        std::optional<Extended> perCost;
    };
    std::vector<Scored> scored;
    for (const Line &line : Lines(general)) {
        const std::optional<std::u16string> to = LevelsUp(line, general, 1, settings);
        if (!to)
            continue;
        const std::optional<General> after = Raised(general, line.kind, line.at, *to, settings);
        const std::optional<Total> total = after ? TotalOf(*after, settings) : std::nullopt;
        if (!total)
            continue;
        try {
            Scored s{{line.kind, line.at, *to, Arrow(line.caption, line.from, *to), total->text, {}, {}},
                     numtext::Sub(total->value, before->value), std::nullopt};
            s.step.gain = numtext::FloatToStr(s.gain, settings);
            if (const std::optional<std::int64_t> cost = CostOf(costs[std::size_t(line.kind)])) {
                s.perCost = numtext::Div(s.gain, Extended(*cost));
                s.step.perCost = numtext::FloatToStr(*s.perCost, settings);
            }
            scored.push_back(std::move(s));
        } catch (const numtext::Exception &) {
            // A gain beyond the extended range: no step to advise.
        }
    }

    if (order == StepOrder::ByGainPerCost)
        std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
            if (a.perCost && b.perCost)
                return *a.perCost > *b.perCost;
            return a.perCost.has_value() && !b.perCost.has_value();
        });
    else
        std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) { return a.gain > b.gain; });
    for (Scored &s : scored)
        list.steps.push_back(std::move(s.step));
    if (list.steps.empty())
        list.whyEmpty = u"没有可以提升的项目：每一项都已到顶，或提升后无法计算。";
    return list;
}

namespace {

// Reads the target; the words why no goal can be sought (the target, or the
// form's texts as they stand), else its value.
struct Target {
    Extended value;
    std::u16string problem;
};
Target ReadTarget(const General &general, std::u16string_view text, const TFormatSettings &settings)
{
    Target target;
    if (text.empty())
        target.problem = u"请先填写" + std::u16string(kGoalCaption) + u"。";
    else if (!numtext::TryStrToFloat(text, target.value, settings))
        target.problem = std::u16string(kGoalCaption) + u"“" + std::u16string(text) + u"”不是数字。";
    else if (!TotalOf(general, settings))
        target.problem = StoppedWords(general, settings);
    return target;
}

// The least whole x in [lo, hi] with reaches(x), for a `reaches` that, once
// true, stays true; none when reaches(hi) is false.
template <class Reaches>
std::optional<std::int64_t> Least(std::int64_t lo, std::int64_t hi, Reaches reaches)
{
    if (reaches(lo))
        return lo;
    if (!reaches(hi))
        return std::nullopt;
    // reaches(lo) is false, reaches(hi) true.
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (reaches(mid) ? hi : lo) = mid;
    }
    return hi;
}

bool Reaches(const General &general, Extended target, const TFormatSettings &settings)
{
    const std::optional<Total> total = TotalOf(general, settings);
    return total && total->value >= target;
}

}  // namespace

MeritGoal LeastMerit(const General &general, std::u16string_view targetText, const TFormatSettings &settings)
{
    MeritGoal goal;
    const Target target = ReadTarget(general, targetText, settings);
    if (!target.problem.empty()) {
        goal.words = target.problem;
        return goal;
    }
    const std::size_t input = *InputOf(PersonalInput::Merit);
    General trial = general;
    goal.merit = Least(0, kMaxMerit, [&](std::int64_t merit) {
        trial.inputs.at(input) = Digits(merit);
        return Reaches(trial, target.value, settings);
    });
    const std::u16string caption(kInputs[input].captionText);
    if (!goal.merit) {
        goal.words = caption + u"在 0 到 " + Digits(kMaxMerit) + u" 之间都达不到" + std::u16string(kGoalCaption) +
                     u" " + std::u16string(targetText) + u"。";
        return goal;
    }
    goal.words = caption + u"至少 " + Digits(*goal.merit);
    Extended now;
    if (numtext::TryStrToFloat(general.inputs.at(input), now, settings) && Extended(*goal.merit) > now)
        goal.words += u"（还差 " + numtext::FloatToStr(numtext::Sub(Extended(*goal.merit), now), settings) + u"）";
    else
        goal.words += u"（已达到）";
    return goal;
}

PowerGoal LeastBondPower(const General &general, std::u16string_view targetText, std::u16string_view level,
                         const TFormatSettings &settings)
{
    PowerGoal goal;
    const Target target = ReadTarget(general, targetText, settings);
    if (!target.problem.empty()) {
        goal.words = target.problem;
        return goal;
    }
    General trial = general;
    const auto fresh = std::find_if(trial.circle.begin(), trial.circle.end(), [](const CircleRecord &record) {
        return record[BondName].empty() && record[BondPower].empty() && record[BondLevel].empty();
    });
    const std::size_t at = std::size_t(fresh - trial.circle.begin());
    if (fresh == trial.circle.end())
        trial.circle.push_back({});
    trial.circle[at][BondName] = u"新羁绊";
    trial.circle[at][BondLevel] = std::u16string(level);
    const std::optional<std::int64_t> power =
        Least(0, std::numeric_limits<std::int32_t>::max(), [&](std::int64_t p) {
            trial.circle[at][BondPower] = Digits(p);
            const std::optional<std::u16string> value = BondValueOf(trial.circle[at], settings);
            if (!value)
                return false;
            trial.circle[at][BondValue] = *value;
            return Reaches(trial, target.value, settings);
        });
    const std::u16string who = u"新羁绊（" + std::u16string(level) + u"）的" + std::u16string(kBondCaptions[BondPower]);
    if (!power) {
        goal.words = who + u"在 0 到 2147483647 之间都达不到" + std::u16string(kGoalCaption) + u" " +
                     std::u16string(targetText) + u"。";
        return goal;
    }
    goal.power = std::int32_t(*power);
    goal.words = who + u"至少 " + Digits(*power);
    return goal;
}

std::u16string GoalWords(const General &general, std::u16string_view target, std::u16string_view level,
                         const TFormatSettings &settings)
{
    if (std::u16string problem = ReadTarget(general, target, settings).problem; !problem.empty())
        return problem;  // said once, not for each goal
    return LeastMerit(general, target, settings).words + u"\n" + LeastBondPower(general, target, level, settings).words;
}

namespace {

// The best a suffix of the lines can do within a budget: the largest gain
// (in units), then the least cost.
struct Score {
    std::int64_t gain = 0;
    std::int64_t cost = 0;
    friend bool operator==(const Score &, const Score &) = default;
};
bool Better(const Score &a, const Score &b) { return a.gain > b.gain || (a.gain == b.gain && a.cost < b.cost); }

// A line as the programme sees it: its cost per level, and the gain in units
// after each number of levels (gains[0] = 0) for a line with an end, or per
// level for one without.
struct Choice {
    const Line *line;
    std::int64_t cost;
    std::vector<std::int64_t> gains;
    bool endless = false;
    std::int64_t perLevel = 0;
};

}  // namespace

Plan BudgetPlan(const General &general, const Costs &costs, std::u16string_view budgetText,
                const TFormatSettings &settings)
{
    Plan plan;
    if (budgetText.empty())
        return plan;
    std::int32_t budgetValue = 0;
    if (!numtext::TryStrToInt(budgetText, budgetValue) || budgetValue < 0 || budgetValue > kMaxBudget) {
        plan.words = std::u16string(kBudgetCaption) + u"须是 0 到 " + Digits(kMaxBudget) + u" 之间的整数。";
        return plan;
    }
    const std::int64_t budget = budgetValue;
    const std::optional<Total> before = TotalOf(general, settings);
    if (!before) {
        plan.words = StoppedWords(general, settings);
        return plan;
    }

    if (std::none_of(costs.begin(), costs.end(), [](const std::u16string &cost) { return CostOf(cost); })) {
        plan.words = u"请先填写" + std::u16string(kCostsCaption) + u"。";
        return plan;
    }
    const std::vector<Line> lines = Lines(general);
    std::vector<Choice> choices;
    for (const Line &line : lines) {
        const std::optional<std::int64_t> cost = CostOf(costs[std::size_t(line.kind)]);
        if (!cost || *cost > budget)
            continue;
        Choice choice{&line, *cost, {0}};
        // Each level the rules' gain, as far as the line and the budget go
        // (the lines without an end: their first level's gain for each).
        const std::int64_t most = line.amount ? 1 : budget / *cost;
        for (std::int64_t k = 1; k <= most; ++k) {
            const std::optional<std::u16string> to = LevelsUp(line, general, k, settings);
            const std::optional<General> after = to ? Raised(general, line.kind, line.at, *to, settings) : std::nullopt;
            const std::optional<Total> total = after ? TotalOf(*after, settings) : std::nullopt;
            if (!total)
                break;
            try {
                choice.gains.push_back(Units(numtext::Sub(total->value, before->value)));
            } catch (const numtext::Exception &) {
                break;
            }
        }
        if (choice.gains.size() < 2)
            continue;
        choice.endless = line.amount != 0;
        choice.perLevel = choice.gains[1];
        choices.push_back(std::move(choice));
    }

    // best[i * width + b]: the best of choices i... within budget b.
    const std::size_t width = std::size_t(budget) + 1;
    std::vector<Score> best((choices.size() + 1) * width);
    auto at = [&](std::size_t i, std::int64_t b) -> Score & { return best[i * width + std::size_t(b)]; };
    // Taking k levels of choice i out of budget b.
    auto taking = [&](std::size_t i, std::int64_t b, std::int64_t k) {
        const Choice &c = choices[i];
        const Score &rest = at(i + 1, b - k * c.cost);
        const std::int64_t gain = c.endless ? k * c.perLevel : c.gains[std::size_t(k)];
        return Score{gain + rest.gain, k * c.cost + rest.cost};
    };
    auto most = [&](std::size_t i, std::int64_t b) {
        const Choice &c = choices[i];
        const std::int64_t affordable = b / c.cost;
        return c.endless ? affordable : std::min<std::int64_t>(affordable, std::int64_t(c.gains.size()) - 1);
    };
    for (std::size_t i = choices.size(); i-- > 0;) {
        const Choice &c = choices[i];
        for (std::int64_t b = 0; b <= budget; ++b) {
            Score s = at(i + 1, b);
            if (c.endless) {
                // A line without an end: one level more than the best at b - cost.
                if (b >= c.cost) {
                    const Score more{at(i, b - c.cost).gain + c.perLevel, at(i, b - c.cost).cost + c.cost};
                    if (Better(more, s))
                        s = more;
                }
            } else {
                for (std::int64_t k = 1; k <= most(i, b); ++k)
                    if (const Score t = taking(i, b, k); Better(t, s))
                        s = t;
            }
            at(i, b) = s;
        }
    }

    // The levels of each line, earlier lines taking as many as the best allows.
    General after = general;
    std::int64_t left = budget;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        std::int64_t k = most(i, left);
        while (k > 0 && !(taking(i, left, k) == at(i, left)))
            --k;
        if (k == 0)
            continue;
        const Choice &c = choices[i];
        const std::u16string to = *LevelsUp(*c.line, general, k, settings);
        after = *Raised(after, c.line->kind, c.line->at, to, settings);
        plan.parts.push_back({Arrow(c.line->caption, c.line->from, to), k * c.cost});
        plan.cost += k * c.cost;
        left -= k * c.cost;
    }
    if (plan.parts.empty()) {
        plan.words = u"预算内没有能提高总战斗力的提升。";
        return plan;
    }
    const std::optional<Total> total = TotalOf(after, settings);
    if (!total) {
        plan.parts.clear();
        plan.words = StoppedWords(after, settings);
        return plan;
    }
    plan.total = total->text;
    plan.gain = numtext::FloatToStr(numtext::Sub(total->value, before->value), settings);
    plan.words = u"花费 " + Digits(plan.cost) + u" / " + Digits(budget) + u"，之后总战斗力 " + plan.total +
                 u"（增加 " + plan.gain + u"）";
    return plan;
}

}  // namespace frontcore
