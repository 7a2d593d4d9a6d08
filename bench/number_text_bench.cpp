// Number text conversions against the C library on the same inputs, the
// arithmetic of Extended against the x87 unit (its reference, on x86), and a
// whole personal calculation; then the ratios of the times and the targets.
// Run: number_text_bench [benchmark flags].

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "number_text/number_text.h"
#include "rules/personal_power.h"
#include "worked_example.h"
#include "x87_reference.h"

namespace {

// Parallel vectors: floatTexts16, values and cValues are built from floatTexts in the same order,
// and intTexts16 from intTexts, so index i names the same text in each and the paired benchmarks
// convert the same inputs.
struct Inputs {
    std::vector<std::string> floatTexts, intTexts;
    std::vector<std::u16string> floatTexts16, intTexts16;
    std::vector<numtext::Extended> values;
    std::vector<long double> cValues;  // the same values as the C library's long double
};

// Returns a string of max(n, 1) digits whose first digit is 1 to 9, so no text has a leading zero;
// for n = 3 it gives something like "407".
std::string randomDigits(std::mt19937_64 &rng, int n)
{
    std::string s(1, static_cast<char>('1' + rng() % 9));
    while (static_cast<int>(s.size()) < n)
        s += static_cast<char>('0' + rng() % 10);
    return s;
}

// What the calculator sees: short integers and decimals of a few digits,
// with now and then a long or an exponent form.
const Inputs &inputs()
{
    // Built once, on the first call, by the lambda; every benchmark calls inputs() before its
    // timed loop, so generating the texts never counts in a timing. The fixed seed 42 gives the
    // same inputs on every run.
    static const Inputs in = [] {
        Inputs r;
        r.floatTexts = {"98", "25000", "12.5", "0.002", "-61.725", "12884901.882", "1E15", "1.5E-7", "-3.25e+12"};
        r.intTexts = {"98", "25000", "0", "-61", "1000", "2147483647", "-2147483648"};
        std::mt19937_64 rng(42);
        for (int i = 0; i < 300; ++i) {
            // Lengths run from 1 to 19 digits.
            const int n = 1 + static_cast<int>(rng() % 19);
            std::string digits = randomDigits(rng, n);
            // i % 4 cycles through the forms, so the 300 random texts are 75 integers, 150
            // decimals and 75 exponent forms.
            switch (i % 4) {
            case 0:  // integer
                r.floatTexts.push_back(digits);
                break;
            case 1:
            case 2: {  // decimal
                // point is below digits.size(), so the point never ends the text: at 0, "123"
                // becomes "0.123"; at 2 it becomes "12.3".
                const std::size_t point = rng() % digits.size();
                // Built in place: GCC 12 warns (-Wrestrict) on "0." + digits.
                digits.insert(point, point ? "." : "0.");
                r.floatTexts.push_back(digits);
                break;
            }
            default:  // exponent form
                // Exponents run from -30 to 30, giving texts such as "4.07E-12".
                r.floatTexts.push_back(digits.substr(0, 1) + "." + digits.substr(1) + "E" +
                                       std::to_string(static_cast<int>(rng() % 61) - 30));
                // With a single digit the text would be "5.E3"; erasing the point leaves "5E3".
                if (r.floatTexts.back().find(".E") != std::string::npos)
                    r.floatTexts.back().erase(1, 1);
            }
            // Integer texts have 1 to 9 digits, so with their sign they stay within 32 bits. They
            // are drawn in the same loop, so both lists come from one random sequence.
            const std::string sign = rng() % 4 == 0 ? "-" : "";
            r.intTexts.push_back(sign + randomDigits(rng, 1 + static_cast<int>(rng() % 9)));
        }
        for (const auto &t : r.floatTexts) {
            r.floatTexts16.emplace_back(t.begin(), t.end());
            // The same text goes to StrToFloat and to strtold, so values[i] and cValues[i] are the
            // same number in each arithmetic.
            r.values.push_back(numtext::StrToFloat(std::u16string(t.begin(), t.end()), {u'.'}));
            r.cValues.push_back(std::strtold(t.c_str(), nullptr));
        }
        for (const auto &t : r.intTexts)
            r.intTexts16.emplace_back(t.begin(), t.end());
        return r;
    }();
    return in;
}

const numtext::TFormatSettings kDot{u'.'};

void BM_StrToFloat(benchmark::State &state)
{
    const auto &texts = inputs().floatTexts16;
    for (auto _ : state)
        for (const auto &t : texts)
            benchmark::DoNotOptimize(numtext::StrToFloat(t, kDot));
    // Counting one item per text makes the reported rate per conversion, which can be compared
    // across each pair of benchmarks.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void BM_strtold(benchmark::State &state)
{
    const auto &texts = inputs().floatTexts;
    for (auto _ : state)
        for (const auto &t : texts)
            benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void BM_StrToInt(benchmark::State &state)
{
    const auto &texts = inputs().intTexts16;
    for (auto _ : state)
        for (const auto &t : texts)
            benchmark::DoNotOptimize(numtext::StrToInt(t));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void BM_strtol(benchmark::State &state)
{
    const auto &texts = inputs().intTexts;
    for (auto _ : state)
        for (const auto &t : texts)
            benchmark::DoNotOptimize(std::strtol(t.c_str(), nullptr, 10));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void BM_FloatToStr(benchmark::State &state)
{
    const auto &values = inputs().values;
    for (auto _ : state)
        for (const numtext::Extended v : values)
            benchmark::DoNotOptimize(numtext::FloatToStr(v, kDot));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void BM_snprintf(benchmark::State &state)
{
    const auto &values = inputs().cValues;
    char buf[64];
    for (auto _ : state)
        for (const long double v : values) {
            // "%.17Le" writes 18 significant digits in exponent form. DoNotOptimize on buf keeps
            // the formatting from being dropped.
            std::snprintf(buf, sizeof buf, "%.17Le", v);
            benchmark::DoNotOptimize(buf);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

// One arithmetic operation over every pair of neighbouring inputs, in our
// integer arithmetic (Ours) and on the x87 unit (X87), with the same checks.
template <class T, class F>
void runPairs(benchmark::State &state, const std::vector<T> &values, F op)
{
    // Each iteration applies op to every neighbouring pair, that is values.size() - 1 operations:
    // 308 for the 309 float inputs.
    for (auto _ : state)
        for (std::size_t i = 1; i < values.size(); ++i)
            benchmark::DoNotOptimize(op(values[i - 1], values[i]));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size() - 1));
}

void BM_OursAdd(benchmark::State &s) { runPairs(s, inputs().values, numtext::Add); }
void BM_OursMul(benchmark::State &s) { runPairs(s, inputs().values, numtext::Mul); }
void BM_OursDiv(benchmark::State &s) { runPairs(s, inputs().values, numtext::Div); }
void BM_OursToDouble(benchmark::State &s)
{
    // The first operand is ignored, so the one-operand conversion reuses the pair loop and still
    // counts one item per pair.
    runPairs(s, inputs().values, [](numtext::Extended, numtext::Extended b) { return numtext::ToDouble(b); });
}

#if CPC_HAVE_X87
namespace x87 = numtext::test::x87::reference;
// The x87 versions take the long double values parsed by strtold. Without CPC_HAVE_X87 they are
// not registered, their names never reach the reporter, and main skips the four x87 ratios.
void BM_X87Add(benchmark::State &s) { runPairs(s, inputs().cValues, x87::Add); }
void BM_X87Mul(benchmark::State &s) { runPairs(s, inputs().cValues, x87::Mul); }
void BM_X87Div(benchmark::State &s) { runPairs(s, inputs().cValues, x87::Div); }
void BM_X87ToDouble(benchmark::State &s)
{
    runPairs(s, inputs().cValues, [](long double, long double b) { return x87::ToDouble(b); });
}
BENCHMARK(BM_X87Add);
BENCHMARK(BM_X87Mul);
BENCHMARK(BM_X87Div);
BENCHMARK(BM_X87ToDouble);
#endif

// A whole Calculation click: the worked example of the personal rules, every
// input read from its text and every result written as text.
void BM_CalculatePersonal(benchmark::State &state)
{
    // The inputs are built once, outside the loop. Each iteration reads and writes every value as
    // text, like one click.
    const rules::PersonalInputs in = rules::test::Initial();
    for (auto _ : state)
        benchmark::DoNotOptimize(rules::CalculatePersonal(in, kDot));
}

BENCHMARK(BM_OursAdd);
BENCHMARK(BM_OursMul);
BENCHMARK(BM_OursDiv);
BENCHMARK(BM_OursToDouble);
BENCHMARK(BM_CalculatePersonal);
BENCHMARK(BM_StrToFloat);
BENCHMARK(BM_strtold);
BENCHMARK(BM_StrToInt);
BENCHMARK(BM_strtol);
BENCHMARK(BM_FloatToStr);
BENCHMARK(BM_snprintf);

// Keeps the console output and remembers each benchmark's CPU time per
// iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only when stdout is a terminal, so redirected output stays plain.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The console output comes first. Only iteration runs without errors are recorded, so
        // aggregate rows never replace a measured time.
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Any flag that Initialize did not consume ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const struct {
        const char *ours, *theirs, *label;
        // target 0 means the ratio is printed without a target.
        double target;  // 0: no target, the ratio is for information
    } pairs[] = {
        {"BM_StrToFloat", "BM_strtold", "StrToFloat/strtold", 1.0},
        {"BM_StrToInt", "BM_strtol", "StrToInt/strtol", 1.0},
        {"BM_FloatToStr", "BM_snprintf", "FloatToStr/snprintf(\"%.17Le\")", 0.5},
        {"BM_OursAdd", "BM_X87Add", "Add/x87", 0},
        {"BM_OursMul", "BM_X87Mul", "Mul/x87", 0},
        {"BM_OursDiv", "BM_X87Div", "Div/x87", 0},
        {"BM_OursToDouble", "BM_X87ToDouble", "ToDouble/x87", 0},
    };
    for (const auto &p : pairs) {
        // A pair is skipped if either benchmark did not run, whether it was filtered out by a flag
        // or not built.
        const auto a = reporter.times.find(p.ours), b = reporter.times.find(p.theirs);
        if (a == reporter.times.end() || b == reporter.times.end())
            continue;
        // Both loops of a pair cover the same inputs each iteration, so the ratio of times per
        // iteration is also the ratio per item. For example, 120 ns against 100 ns gives 1.20,
        // which is above a target of 1.0 and is marked MISSED.
        const double ratio = a->second / b->second;
        if (p.target == 0)
            std::printf("%s ratio: %.2f\n", p.label, ratio);
        else
            std::printf("%s ratio: %.2f (target <= %.1f)%s\n", p.label, ratio, p.target,
                        ratio <= p.target ? "" : "  MISSED");
    }
    // The reporter's times are in nanoseconds.
    const auto click = reporter.times.find("BM_CalculatePersonal");
    // The time is in nanoseconds: dividing by 1000 gives microseconds, and 1e6 ns is the 1000 us
    // target.
    if (click != reporter.times.end())
        std::printf("CalculatePersonal: %.1f us (target < 1000 us)%s\n", click->second / 1000,
                    click->second < 1e6 ? "" : "  MISSED");
    // The exit status stays 0 even when a target is missed; the result is only in the printed
    // lines.
    return 0;
}
