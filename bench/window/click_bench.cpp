// What a user's click on Calculation costs in the real program, through the
// whole event loop (click_timer.cpp, preloaded): with its save, and under
// --fresh, which saves nothing; each program run in turn, several rounds, in
// one run of this benchmark. Prints each way's median in microseconds and
// the ratio of the two; the bar is a click with its save within 1.5 times
// the click without.
//
// CPC_REFERENCE_PROGRAM names another build of the program (an older
// commit's, say) to time the same way, without options; its ratio to the
// click under --fresh is printed too.
//
// Usage: click_bench [rounds]   (CPC_CLICKS sets the clicks per run)

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Way {
    const char *name;
    QString program;
    QStringList arguments;
    std::vector<double> medians;
};

// One run of a program: its median click, or a negative number when it
// reported none.
double timeOnce(const Way &way)
{
    QTemporaryDir scratch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *place : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = scratch.filePath(QString::fromLatin1(place));
        QDir().mkpath(folder);
        environment.insert(QString::fromLatin1(place), folder);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CPC_CLICK_TIMER));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(way.program, way.arguments);
    if (!process.waitForFinished(120000))
        return -1;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
        if (line.startsWith("clicks ")) {
            bool ok = false;
            const double median = line.split(' ').value(1).toDouble(&ok);
            return ok ? median : -1;
        }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<Way> ways = {
        {"click under --fresh (no save)", QStringLiteral(CPC_PROGRAM), {QStringLiteral("--fresh")}, {}},
        {"click with its save", QStringLiteral(CPC_PROGRAM), {}, {}},
    };
    const QString reference = qEnvironmentVariable("CPC_REFERENCE_PROGRAM");
    if (!reference.isEmpty())
        ways.push_back({"click in the reference build", reference, {}, {}});
    for (int round = 0; round < rounds; ++round)
        for (Way &way : ways)
            if (const double m = timeOnce(way); m >= 0)
                way.medians.push_back(m);
            else
                std::fprintf(stderr, "%s: no figure from %s\n", way.name, qPrintable(way.program));

    for (const Way &way : ways)
        std::printf("%-34s %8.1f us (median of %zu runs)\n", way.name, median(way.medians), way.medians.size());
    const double fresh = median(ways[0].medians);
    std::printf("with its save / under --fresh       %8.2f (bar: 1.5)\n", median(ways[1].medians) / fresh);
    if (ways.size() > 2)
        std::printf("under --fresh / reference build     %8.2f (bar: 2)\n", fresh / median(ways[2].medians));
    return 0;
}
