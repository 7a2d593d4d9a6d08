// The advice's entry points (front_core/advice.h), called by the page's
// script (web/src/advice.ts), in the text lists of text_list.h, as
// exports.cpp's. An answer stays here until the next call here,
// AdviceAnswerUnits() long.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "front_core/advice.h"
#include "front_core/form.h"
#include "text_list.h"

namespace {

std::u16string g_answer;

class Reader {
public:
    Reader(const char16_t *units, std::size_t count) : texts_(web::ReadTexts(std::u16string_view(units, count))) {}
    std::u16string Next() { return at_ < texts_.size() ? texts_[at_++].value_or(u"") : std::u16string(); }
    bool AtEnd() const { return at_ >= texts_.size(); }
    numtext::TFormatSettings Settings()
    {
        const std::u16string separator = Next();
        return {separator.size() == 1 ? separator[0] : u'.'};
    }
    // One text per input of the form, then every record's four cells.
    frontcore::General General()
    {
        frontcore::General general;
        for (std::size_t n = 0; n < frontcore::kInputs.size(); ++n)
            general.inputs.push_back(Next());
        while (!AtEnd())
            general.circle.push_back({Next(), Next(), Next(), Next()});
        return general;
    }

private:
    std::vector<web::Text> texts_;
    std::size_t at_ = 0;
};

std::u16string Digits(std::int64_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

const char16_t *Answer(const web::TextWriter &out)
{
    g_answer = out.Units();
    return g_answer.data();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::size_t AdviceAnswerUnits() { return g_answer.size(); }

// Out: the tab's caption, the four column captions, the goal's caption, its
// button's, the new bond level's, the costs', the order's and the budget's;
// then per cost kind: object, caption, session key.
EMSCRIPTEN_KEEPALIVE const char16_t *AdviceTexts()
{
    web::TextWriter out;
    out.Add(frontcore::kAdviceTabCaption);
    for (const std::u16string_view column : frontcore::kStepColumns)
        out.Add(column);
    for (const std::u16string_view caption : {frontcore::kGoalCaption, frontcore::kGoalButtonCaption,
                                              frontcore::kGoalLevelCaption, frontcore::kCostsCaption,
                                              frontcore::kByCostCaption, frontcore::kBudgetCaption}) {
        out.Add(caption);
    }
    for (const frontcore::CostKind &kind : frontcore::kCostKinds) {
        out.Add(kind.object);
        out.Add(kind.caption);
        out.Add(kind.key);
    }
    return Answer(out);
}

// In: separator, "1" to order by gain per cost, the six costs, the budget,
// then the general (Reader::General).
// Out: the total now, why the list is empty, the costs' note, "1" when a
// cost is set, the count of steps and each step's what, total, gain and gain
// per cost; then the plan's words, the count of its parts and each part's
// what and cost.
EMSCRIPTEN_KEEPALIVE const char16_t *AdviceSteps(const char16_t *units, std::size_t count)
{
    Reader in(units, count);
    const numtext::TFormatSettings settings = in.Settings();
    const bool byCost = in.Next() == u"1";
    frontcore::Costs costs;
    for (std::u16string &cost : costs)
        cost = in.Next();
    const std::u16string budget = in.Next();
    const frontcore::General general = in.General();

    const frontcore::StepList list = frontcore::SingleSteps(
        general, costs, byCost ? frontcore::StepOrder::ByGainPerCost : frontcore::StepOrder::ByGain, settings);
    const frontcore::Plan plan = frontcore::BudgetPlan(general, costs, budget, settings);
    web::TextWriter out;
    out.Add(list.before);
    out.Add(list.whyEmpty);
    out.Add(list.costNote);
    out.Add(list.costsSet ? u"1" : u"");
    out.Add(Digits(std::int64_t(list.steps.size())));
    for (const frontcore::Step &step : list.steps)
        for (const std::u16string *text : {&step.what, &step.total, &step.gain, &step.perCost})
            out.Add(*text);
    out.Add(plan.words);
    out.Add(Digits(std::int64_t(plan.parts.size())));
    for (const frontcore::PlanPart &part : plan.parts) {
        out.Add(part.what);
        out.Add(Digits(part.cost));
    }
    return Answer(out);
}

// In: separator, the target, the new bond's level, then the general
// (Reader::General). Out: the goal's words.
EMSCRIPTEN_KEEPALIVE const char16_t *AdviceGoal(const char16_t *units, std::size_t count)
{
    Reader in(units, count);
    const numtext::TFormatSettings settings = in.Settings();
    const std::u16string target = in.Next();
    const std::u16string level = in.Next();
    web::TextWriter out;
    out.Add(frontcore::GoalWords(in.General(), target, level, settings));
    return Answer(out);
}

}  // extern "C"
