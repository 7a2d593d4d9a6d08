// What a click costs: each handler the user can start, timed in the real
// window with a full friend circle, from gathering the texts to the last
// output written. Medians of repeated runs, taken in a shuffled order, are
// printed in microseconds at the end; the bar is a click well under 1 ms.

#include "form/FormState.h"
#include "generals/Generals.h"
#include "generals/SessionKeeper.h"
#include "Unit1.h"
#include "platform/Application.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

GridModel *grid() { return Form1->cxGrid1TableView1->DataController(); }

// 100 complete bonds of every level, powers of a few digits up to the limits.
void fillBonds()
{
    static const char16_t *const levels[] = {u"仇敌", u"认识", u"信赖", u"亲密", u"结拜", u"夫妻"};
    static const char *const powers[] = {"10000", "12345", "98", "2147483647", "-2147483648", "250", "7777"};
    for (int i = 0; i < 100; ++i) {
        grid()->SetValue(i, 0, QStringLiteral("羁绊%1").arg(i));
        grid()->SetValue(i, 1, QString::fromLatin1(powers[i % 7]));
        grid()->SetValue(i, 2, QString::fromUtf16(levels[i % 6]));
    }
    calfriends();
}

void BM_cal(benchmark::State &state)
{
    for (auto _ : state)
        Form1->Button2Click();
}

void BM_calfriends(benchmark::State &state)
{
    for (auto _ : state)
        Form1->Button1Click();
}

// Switching pages recomputes the friend circle and repaints nothing here
// (offscreen); a pair of switches leaves the window as it was.
void BM_pageSwitch(benchmark::State &state)
{
    for (auto _ : state) {
        Form1->PageControl1->setCurrentIndex(1);
        Form1->PageControl1->setCurrentIndex(0);
    }
}

// Switching between 20 generals of 100 bonds each: the form takes the next
// one's inputs, circle and results, and the window repaints.
Generals *generals = nullptr;

void BM_switchGeneral(benchmark::State &state)
{
    qsizetype next = 0;
    for (auto _ : state) {
        next = (next + 1) % generals->count();
        generals->switchTo(next);
        QCoreApplication::processEvents();
    }
}

// Remembers each benchmark's median so the ratios can be printed.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BM_cal)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_calfriends)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_pageSwitch)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_switchGeneral)->Repetitions(15)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    QCoreApplication::processEvents();
    fillBonds();
    // Twenty generals, each with its own full circle; the keeper saves nothing.
    auto *keeper = new SessionKeeper(Form1, QString(), true);
    generals = keeper->generals();
    QList<session::SavedGeneral> twenty;
    for (int g = 0; g < 20; ++g) {
        session::SavedGeneral general = formstate::Capture(*Form1);
        formstate::SetName(general, QStringLiteral("武将%1").arg(g));
        for (QStringList &record : general.circle)
            record[0] += QString::number(g);
        twenty << general;
    }
    generals->replaceAll(twenty, 0);

    // Repetitions run in a shuffled order, so that a slow spell of the
    // machine does not fall on one kind of click alone; a flag on the
    // command line still wins.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto print = [&](const char *what, const std::string &name, int calculations) {
        if (reporter.medians.count(name))
            std::printf("%-34s %8.1f us per click (bar: well under 1000 us)\n", what,
                        reporter.medians[name] / 1000 / calculations);
    };
    print("personal Calculation (cal)", "BM_cal", 1);
    print("friend Calculation (calfriends)", "BM_calfriends", 1);
    print("page switch (calfriends)", "BM_pageSwitch", 2);
    if (reporter.medians.count("BM_switchGeneral"))
        std::printf("%-34s %8.2f ms per switch (bar: 50 ms, 20 generals of 100 bonds)\n", "general switch",
                    reporter.medians["BM_switchGeneral"] / 1e6);
    return 0;
}
