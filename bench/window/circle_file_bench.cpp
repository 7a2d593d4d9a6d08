// What a large circle costs in the real window: a 20 MB file refused, and
// 10,000 records imported, calculated and shown on a page switch. Each part
// runs in a process of its own, so that its peak memory (getrusage's maximum
// resident set) is its own. Prints seconds and megabytes against the bars:
// a refusal within 2 s, each step of 10,000 records under 1 s, the peak
// under 100 MB.
//
// Usage: circle_file_bench            runs both parts and prints the table
//        circle_file_bench refuse|import   one part, printing its lines

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "Unit1.h"
#include "grid/GridView.h"
#include "platform/Application.h"

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Closes every message box the moment it shows, and tells when the first did.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(const QElapsedTimer &clock) : clock_(clock)
    {
        auto *timer = new QTimer(this);
        timer->setInterval(1);
        connect(timer, &QTimer::timeout, this, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                if (firstBox_ < 0)
                    firstBox_ = double(clock_.nsecsElapsed()) / 1e9;
                box->close();
            }
        });
        timer->start();
    }
    double firstBox() const { return firstBox_; }

private:
    const QElapsedTimer &clock_;
    double firstBox_ = -1;
};

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int refuse(const QString &folder)
{
    // A 20 MB log without commas: one record a line, were it read. Written
    // a line at a time, so that the file costs this process no memory.
    const QString path = folder + QStringLiteral("/log.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray line = QByteArray(62, 'x') + "\r\n";
    for (qint64 written = 0; written < 20 * 1024 * 1024; written += line.size())
        if (file.write(line) != line.size())
            return 1;
    file.close();
    const double before = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    BoxCloser closer(clock);
    const bool taken = Form1->cxGrid1->importFile(path);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    std::printf("20 MB file refused        %s  %6.3f s (box after %.3f s; bar 2 s)\n", taken ? "NO " : "yes", seconds,
                closer.firstBox());
    std::printf("  peak memory             %6.1f MB (window alone %.1f MB; bar 100 MB)\n", peakMegabytes(), before);
    return taken ? 1 : 0;
}

int import(const QString &folder)
{
    static const char *const levels[] = {"仇敌", "认识", "信赖", "亲密", "结拜", "夫妻"};
    QByteArray bytes = "\xEF\xBB\xBF羁绊名,对方个人战斗力,羁绊等级,\r\n";
    for (int n = 0; n < 10000; ++n)
        bytes +=
            "羁绊" + QByteArray::number(n) + "," + QByteArray::number(1000 + n * 7) + "," + levels[n % 6] + ",\r\n";
    const QString path = folder + QStringLiteral("/circle.csv");
    if (!write(path, bytes))
        return 1;
    const double before = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    BoxCloser closer(clock);
    const bool taken = Form1->cxGrid1->importFile(path);
    QCoreApplication::processEvents();
    const double imported = double(clock.nsecsElapsed()) / 1e9;
    clock.restart();
    Form1->Button1Click();
    const double calculated = double(clock.nsecsElapsed()) / 1e9;
    clock.restart();
    Form1->PageControl1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    Form1->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const double switched = double(clock.nsecsElapsed()) / 2e9;
    std::printf("10,000 records (%d KB)    %s\n", int(bytes.size() / 1024), taken ? "imported" : "REFUSED");
    std::printf("  import and its calculation %6.3f s (bar 1 s)\n", imported);
    std::printf("  calculation                %6.3f s (bar 1 s)\n", calculated);
    std::printf("  page switch                %6.3f s (bar 1 s)\n", switched);
    std::printf("  peak memory                %6.1f MB (window alone %.1f MB; bar 100 MB)\n", peakMegabytes(), before);
    return taken ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        // Each part in a fresh process, for a peak of its own.
        int failed = 0;
        for (const char *part : {"refuse", "import"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(part)});
            child.waitForFinished(120000);
            failed += child.exitCode() != 0;
        }
        return failed;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    Form1->PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    return std::strcmp(argv[1], "refuse") == 0 ? refuse(folder.path()) : import(folder.path());
}
