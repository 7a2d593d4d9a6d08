// The advice for a general with 100 bonds: the whole step list, a goal
// (both searches), and a budget plan at 1000 units, against the times a
// player would notice (5 ms, 5 ms, 50 ms); each also as a ratio of one
// calculation.
// Run: advice_bench [benchmark flags].

#include <benchmark/benchmark.h>

#include <string>

#include "front_core/advice.h"
#include "front_core/calculation.h"
#include "front_core/form.h"
#include "rules/friend_circle.h"

namespace {

const numtext::TFormatSettings kDot{u'.'};

frontcore::General HundredBonds()
{
    frontcore::General general;
    for (const frontcore::Input &input : frontcore::kInputs)
        general.inputs.emplace_back(input.initial);
    const auto levels = rules::BondLevelTexts();
    for (int i = 0; i < 100; ++i) {
        const std::string power = std::to_string(5000 + 137 * i);
        frontcore::CircleRecord record{u"友" + std::u16string(1, char16_t(u'0' + i % 10)),
                                       std::u16string(power.begin(), power.end()),
                                       std::u16string(levels[std::size_t(i) % levels.size()]), u"0"};
        const rules::BondRecord bond{record[0], record[1], record[2]};
        record[frontcore::BondValue] = *rules::CalculateFriendCircle(std::span(&bond, 1), kDot).values[0];
        general.circle.push_back(record);
    }
    return general;
}

frontcore::Costs SomeCosts()
{
    return {u"3", u"10", u"1", u"2", u"1", u"5"};
}

void BM_OneCalculation(benchmark::State &state)
{
    const frontcore::General general = HundredBonds();
    std::vector<std::u16string> values;
    for (const frontcore::CircleRecord &record : general.circle)
        values.push_back(record[frontcore::BondValue]);
    for (auto _ : state)
        benchmark::DoNotOptimize(frontcore::RunPersonal(general.inputs, values, kDot));
}

void BM_StepList(benchmark::State &state)
{
    const frontcore::General general = HundredBonds();
    std::size_t steps = 0;
    for (auto _ : state)
        steps = frontcore::SingleSteps(general, SomeCosts(), frontcore::StepOrder::ByGainPerCost, kDot).steps.size();
    state.counters["steps"] = double(steps);
}

void BM_Goal(benchmark::State &state)
{
    const frontcore::General general = HundredBonds();
    // Reached by neither search's first probe: each bisects all the way.
    std::u16string words;
    for (auto _ : state)
        words = frontcore::GoalWords(general, u"123456.7", u"亲密", kDot);
    state.counters["found"] = double(words.find(u"至少") != std::u16string::npos);
}

void BM_BudgetPlan(benchmark::State &state)
{
    const frontcore::General general = HundredBonds();
    std::size_t parts = 0;
    for (auto _ : state)
        parts = frontcore::BudgetPlan(general, SomeCosts(), u"1000", kDot).parts.size();
    state.counters["parts"] = double(parts);
}

}  // namespace

BENCHMARK(BM_OneCalculation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Goal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BudgetPlan)->Unit(benchmark::kMillisecond);

// Prints the targets beside the figures: the list and a goal within 5 ms,
// a plan at 1000 units within 50 ms.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("targets: BM_StepList < 5 ms, BM_Goal < 5 ms, BM_BudgetPlan (1000 units) < 50 ms\n");
    return 0;
}
