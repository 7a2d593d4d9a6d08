// A preload library that times a user's click on the personal page's
// Calculation in any build of the real program, without a line of
// benchmark code in it, so that builds of different times compare.
//
// Once the main window is up and has settled, it fills the friend circle's
// first 100 records through the grid's model and works their values out
// with the circle's Calculation (Button1), then clicks Button2 with the
// mouse, CPC_CLICKS times (default 300): a press and a release delivered to
// the button as the platform delivers them, then the event loop run until
// nothing is left (the repaint included). It prints the median and the
// quartiles of the clicks in microseconds, "clicks <median> <q1> <q3>", and
// quits the program the normal way. With CPC_COUNT_PAINTS set it also
// prints, per click, how often each widget was painted: "paints <name> <n>".

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <map>
#include <cstdio>
#include <vector>

namespace {

// Counts paint events by the painted widget's name (or class).
class PaintCounter : public QObject {
public:
    std::map<QString, int> counts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched->objectName().isEmpty() ? QString::fromLatin1(watched->metaObject()->className())
                                                     : watched->objectName()];
        return false;
    }
};

// Runs the event loop until a pass delivers nothing more: the click's
// handlers, the repaints they asked for, and what those posted.
void drain()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void click(QPushButton *button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

void run(QWidget *form)
{
    auto *grid = form->findChild<QTableView *>(QStringLiteral("cxGrid1"));
    auto *button = form->findChild<QPushButton *>(QStringLiteral("Button2"));
    if (!grid || !button) {
        std::printf("clicks: no window\n");
        QApplication::exit(2);
        return;
    }
    static const char16_t *const levels[] = {u"仇敌", u"认识", u"信赖", u"亲密", u"结拜", u"夫妻"};
    QAbstractItemModel *model = grid->model();
    for (int row = 0; row < std::min(100, model->rowCount()); ++row) {
        model->setData(model->index(row, 0), QStringLiteral("羁绊%1").arg(row));
        model->setData(model->index(row, 1), QString::number(1000 + row * 37));
        model->setData(model->index(row, 2), QString::fromUtf16(levels[row % 6]));
    }
    // The circle's values, as the player gets them before the first click.
    if (auto *circleButton = form->findChild<QPushButton *>(QStringLiteral("Button1")))
        circleButton->click();
    drain();

    const int count = qEnvironmentVariableIsSet("CPC_CLICKS") ? qEnvironmentVariableIntValue("CPC_CLICKS") : 300;
    PaintCounter paints;
    std::vector<double> micros;
    QElapsedTimer clock;
    for (int n = 0; n < 20 + count; ++n) {
        clock.start();
        click(button);
        drain();
        if (n >= 20)  // the first ones warm the caches up
            micros.push_back(double(clock.nsecsElapsed()) / 1000);
        if (n == 19 && qEnvironmentVariableIsSet("CPC_COUNT_PAINTS"))
            qApp->installEventFilter(&paints);
    }
    qApp->removeEventFilter(&paints);
    for (const auto &[name, times] : paints.counts)
        std::printf("paints %s %.2f\n", qPrintable(name), double(times) / count);
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double q) { return micros[std::size_t(q * double(micros.size() - 1))]; };
    std::printf("clicks %.1f %.1f %.1f\n", at(0.5), at(0.25), at(0.75));
    std::fflush(stdout);
    form->close();
}

void start()
{
    // Once the window is shown and its first frames are out.
    QTimer::singleShot(500, qApp, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Form1") && window->isVisible())
                return run(window);
        std::printf("clicks: no window\n");
        QApplication::exit(2);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
