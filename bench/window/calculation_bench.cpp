// How much the calculations cost beyond touching the controls they must
// touch. Each calculation is timed beside its floor: the same texts read and
// the same outputs written, with no conversion and no arithmetic. Medians of
// repeated runs, taken in a shuffled order; the ratios are printed at the
// end (targets: at most 1.5x).

#include "Unit1.h"
#include "platform/Application.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <map>
#include <string>
#include <vector>

namespace {

GridDataController *grid() { return Form1->cxGrid1TableView1->DataController(); }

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

void BM_calFloor(benchmark::State &state)
{
    TForm1 &f = *Form1;
    QLineEdit *const outputs[] = {f.Edit8, f.Edit11, f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17};
    QStringList texts;
    for (QLineEdit *e : outputs)
        texts << e->text();
    const QString total = f.Label43->text();
    QComboBox *const boxes[] = {f.ComboBox1,  f.ComboBox2,  f.ComboBox3,  f.ComboBox4,  f.ComboBox5,
                                f.ComboBox6,  f.ComboBox7,  f.ComboBox8,  f.ComboBox9,  f.ComboBox10,
                                f.ComboBox11, f.ComboBox12, f.ComboBox13, f.ComboBox14, f.ComboBox15,
                                f.ComboBox16, f.ComboBox17, f.ComboBox18, f.ComboBox19, f.ComboBox20,
                                f.ComboBox21, f.ComboBox22, f.ComboBox23};
    for (auto _ : state) {
        qsizetype sink = 0;
        for (QLineEdit *e : {f.Edit7, f.Edit6, f.Edit4, f.Edit5, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit2, f.Edit10})
            sink += e->text().size();
        for (QComboBox *box : boxes)
            sink += box->currentText().size();
        for (int i = 0; i < grid()->RecordCount(); ++i)
            sink += grid()->GetValue(i, 3).size();
        int n = 0;
        for (QLineEdit *e : outputs) {
            e->setText(texts[n++]);
            sink += e->text().size();  // the totals read their inputs back
        }
        f.Label43->setText(total);
        f.Label43->adjustSize();
        benchmark::DoNotOptimize(sink);
    }
}

void BM_calfriends(benchmark::State &state)
{
    for (auto _ : state)
        Form1->Button1Click();
}

void BM_calfriendsFloor(benchmark::State &state)
{
    QStringList values;
    for (int i = 0; i < 100; ++i)
        values << grid()->GetValue(i, 3);
    for (auto _ : state) {
        GridDataController *dc = grid();
        qsizetype sink = 0;
        for (int i = 0; i < dc->RecordCount(); ++i) {
            sink += dc->GetValue(i, 0).size() + dc->GetValue(i, 1).size() + dc->GetValue(i, 2).size();
            dc->SetValue(i, 3, values[i]);
        }
        benchmark::DoNotOptimize(sink);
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
BENCHMARK(BM_calFloor)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_calfriends)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_calfriendsFloor)->Repetitions(15)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    QCoreApplication::processEvents();
    fillBonds();

    // Repetitions of the four benchmarks run in a shuffled order, so that a
    // slow spell of the machine falls on a calculation and its floor alike
    // instead of on one of them; a flag on the command line still wins.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char *what, const std::string &a, const std::string &b) {
        if (reporter.medians.count(a) && reporter.medians.count(b))
            std::printf("%-12s median %8.2f us, floor %8.2f us, ratio %.2f (target <= 1.5)\n", what,
                        reporter.medians[a] / 1000, reporter.medians[b] / 1000,
                        reporter.medians[a] / reporter.medians[b]);
    };
    ratio("cal", "BM_cal", "BM_calFloor");
    ratio("calfriends", "BM_calfriends", "BM_calfriendsFloor");
    return 0;
}
