// The results as a player reads and takes them: output text that stands out
// from its box at any scale, a long result shown from its start and whole on
// demand, each result or all of them copied, and a total that stays inside
// the window.

#include "WindowTest.h"

#include "platform/Controls.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QToolTip>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QList<QLineEdit *> outputBoxes()
{
    return {Form1->Edit8,  Form1->Edit11, Form1->Edit12, Form1->Edit13,
            Form1->Edit14, Form1->Edit15, Form1->Edit16, Form1->Edit17};
}

void calculate()
{
    ErrorBoxWatcher watcher;
    clickButton(Form1->Button2);
    QCOMPARE(watcher.texts(), QStringList{});
}

// Opens a widget's context menu as a right click does and picks the entry
// with that text; returns every entry the menu offered.
QStringList pickFromMenu(QWidget *widget, const QString &entry)
{
    QStringList offered;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->text() == entry)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start(5);
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return offered;
}

// The darkest pixel inside the box's frame, where the text is drawn, against
// the box's own colour next to the frame.
double measuredContrast(QLineEdit *box)
{
    const QImage image = box->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QRect inside(QPoint(int(4 * scale), int(4 * scale)),
                       QPoint(image.width() - int(5 * scale), image.height() - int(5 * scale)));
    QColor darkest = Qt::white;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(darkest.rgb()))
                darkest = image.pixelColor(x, y);
    return ContrastRatio(darkest, image.pixelColor(inside.right(), inside.center().y()));
}

// The rows of a box's inside where its text leaves ink: the gaps above and
// below it, in device pixels.
std::pair<int, int> inkGaps(QWidget *box)
{
    const QImage image = box->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const int frame = int(3 * scale);
    const QColor ground = image.pixelColor(image.width() - frame - 1, image.height() / 2);
    int top = -1;
    int bottom = -1;
    for (int y = frame; y < image.height() - frame; ++y)
        for (int x = frame; x < image.width() - frame; ++x)
            if (qAbs(qGray(image.pixel(x, y)) - qGray(ground.rgb())) > 60) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top - frame, image.height() - frame - 1 - bottom};
}

}  // namespace

class TestResults : public QObject {
    Q_OBJECT

private slots:
    void init() { showFreshForm(); }

    void outputsReadButAreNotTyped()
    {
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QVERIFY(qAbs(ContrastRatio(QColor(0x6D, 0x6D, 0x6D), QColor(0xF0, 0xF0, 0xF0)) - 4.54) < 0.01);

        calculate();
        for (QLineEdit *box : outputBoxes()) {
            QVERIFY(box->isEnabled());
            QVERIFY(box->isReadOnly());
            QCOMPARE(box->focusPolicy(), Qt::ClickFocus);
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QPalette &palette = box->palette();
                QVERIFY(ContrastRatio(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base))
                        >= 4.5);
                // Still the button face, not the white of an input box.
                QCOMPARE(palette.color(group, QPalette::Base), palette.color(QPalette::Active, QPalette::Button));
            }
            const double measured = measuredContrast(box);
            QVERIFY2(measured >= 4.5, qPrintable(u"%1: %2:1"_s.arg(box->objectName()).arg(measured)));
        }
        // Typing into a focused box changes nothing.
        Form1->Edit12->setFocus(Qt::MouseFocusReason);
        typeText(Form1->Edit12, u"99"_s);
        QCOMPARE(Form1->Edit12->text(), u"12.5"_s);
    }

    // Chinese text sits in the middle of its box as digits do, at every
    // scale this test runs at (QT_SCALE_FACTOR 1, 1.5 and 2).
    void chineseTextIsCentred()
    {
        for (QLineEdit *box : {Form1->Edit1, Form1->Edit3, Form1->Edit2}) {
            const auto [above, below] = inkGaps(box);
            QVERIFY2(above >= 1 && qAbs(above - below) <= 2 + int(box->devicePixelRatioF()),
                     qPrintable(u"%1: %2 above, %3 below"_s.arg(box->objectName()).arg(above).arg(below)));
        }
    }

    void longResultShowsItsStart()
    {
        typeInto(Form1->Edit2, u"1234567890123"_s);
        typeInto(Form1->Edit10, u"123456789012345678901234567890"_s);
        calculate();
        QCOMPARE(Form1->Edit12->text(), u"617283945.0615"_s);
        for (QLineEdit *box : outputBoxes())
            QCOMPARE(box->cursorPosition(), 0);
        // The box is too short: the whole text comes as its tooltip.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), Form1->Edit14->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Form1->Edit14, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"123456789012345678901234567890"_s);
        // A short result has no tooltip.
        QToolTip::hideText();
        QHelpEvent shortHelp(QEvent::ToolTip, QPoint(5, 5), Form1->Edit15->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Form1->Edit15, &shortHelp);
        QVERIFY(!QToolTip::isVisible() || QToolTip::text() != Form1->Edit15->text());
    }

    void copyOneOrAllResults()
    {
        typeInto(Form1->Edit1, u"黄忠"_s);
        calculate();
        QApplication::clipboard()->clear();
        QCOMPARE(pickFromMenu(Form1->Edit12, u"复制此项"_s), (QStringList{u"复制此项"_s, u"复制全部结果"_s}));
        QCOMPARE(QApplication::clipboard()->text(), u"12.5"_s);

        // All of them: the general's name first, each result once.
        pickFromMenu(Form1->Label43, u"复制全部结果"_s);
        QCOMPARE(QApplication::clipboard()->text(),
                 u"武将名称\t黄忠\n属性\t93.1\n功勋\t12.5\n技能\t23.1\n战技\t10\n兵种适应\t30\n合计\t168.7\n"
                 "朋友圈\t0\n总战斗力\t168.7\n"_s);

        // Selected in its box and copied by keyboard, once the window has its
        // activation back from the menu (the platform returns it later).
        QApplication::clipboard()->clear();
        activate(Form1);
        QTest::mouseClick(Form1->Edit16, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit16);
        QTest::keyClick(Form1->Edit16, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Form1->Edit16, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), u"168.7"_s);
    }

    void totalStaysInsideTheWindow_data()
    {
        QTest::addColumn<QString>("merit");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("moved");

        QTest::newRow("short total, designed size") << u"25000"_s << 635 << false;
        QTest::newRow("long total, designed size") << u"-1234567890123.1234567"_s << 635 << true;
        QTest::newRow("long total, narrow window") << u"-1234567890123.1234567"_s << 480 << true;
        QTest::newRow("short total, narrow window") << u"25000"_s << 480 << false;
    }

    void totalStaysInsideTheWindow()
    {
        QFETCH(QString, merit);
        QFETCH(int, windowWidth);
        QFETCH(bool, moved);

        const QPoint designed = Form1->Label43->pos();
        typeInto(Form1->Edit2, merit);
        calculate();
        Form1->resize(windowWidth, Form1->height());
        QTRY_COMPARE(Form1->width(), windowWidth);
        const QRect total(Form1->Label43->mapTo(Form1, QPoint(0, 0)), Form1->Label43->size());
        QVERIFY2(total.right() < Form1->width(), qPrintable(Form1->Label43->text()));
        QCOMPARE(Form1->Label43->y(), designed.y());
        QCOMPARE(Form1->Label43->x() < designed.x(), moved);

        // Back to a short total and the full width: back to its place.
        typeInto(Form1->Edit2, u"25000"_s);
        calculate();
        Form1->resize(635, Form1->height());
        QTRY_COMPARE(Form1->Label43->pos(), designed);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestResults test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_results.moc"
