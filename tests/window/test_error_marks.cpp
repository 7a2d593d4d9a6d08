// Errors that point: after the error box the control whose text stopped the
// calculation has the focus, its text selected, a red frame and a tooltip
// saying how to write it, until its text changes. A grid power is scrolled
// to, selected and marked the same way.
//
// With CPC_SHOTS set to a folder, the marked field and cell are also saved
// there as pictures (for looking at, at any QT_SCALE_FACTOR).

#include <QDir>

#include "WindowTest.h"
#include "platform/ErrorMark.h"

using namespace Qt::StringLiterals;

namespace {

QStringList calculate(QPushButton *button)
{
    ErrorBoxWatcher watcher;
    clickButton(button);
    settle();
    return watcher.texts();
}

void saveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("CPC_SHOTS");
    if (!folder.isEmpty())
        widget->window()->grab().save(QDir(folder).filePath(name + u".png"_s));
}

}  // namespace

class TestErrorMarks : public QObject {
    Q_OBJECT

private slots:
    void init() { showFreshForm(); }
    void personalInputs_data();
    void personalInputs();
    void gridPower_data();
    void gridPower();
    void tooLargePower();
};

void TestErrorMarks::personalInputs_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");

    QTest::newRow("full-width digit") << u"Edit4"_s << u"9８"_s << u"“9８”里有全角字符。请输入半角数字，例如 98"_s;
    QTest::newRow("thousands separator") << u"Edit2"_s << u"25,000"_s
                                         << u"数字里不要写千位分隔符。请输入半角数字，例如 25000"_s;
    QTest::newRow("empty") << u"Edit7"_s << u""_s << u"这里不能空着。请输入半角数字，例如 98"_s;
    QTest::newRow("a word, copied before it fails") << u"Edit10"_s << u"十"_s
                                                    << u"“十”不是数字。请输入半角数字，例如 10"_s;
}

void TestErrorMarks::personalInputs()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    auto *edit = Form1->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    typeInto(edit, text);
    Form1->Edit1->setFocus();

    QCOMPARE(calculate(Form1->Button2), QStringList{u"'%1' is not a valid floating point value."_s.arg(text)});
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), text);
    QVERIFY(IsMarked(edit));
    QCOMPARE(edit->toolTip(), tip);
    // The tip shows without hover, beside the box and not over it, and is
    // what a screen reader reads with the box.
    TipBalloon *balloon = visibleBalloon(tip);
    QVERIFY(balloon);
    QVERIFY(!balloon->geometry().intersects(QRect(edit->mapTo(balloon->parentWidget(), QPoint()), edit->size())));
    QVERIFY(balloon->parentWidget()->rect().contains(balloon->geometry()));
    QCOMPARE(edit->accessibleDescription(), tip);
    if (QTest::currentDataTag() == "full-width digit"_L1)
        saveShot(edit, u"marked-field"_s);

    // Marked until the text changes; the tooltip goes with the mark.
    QTest::keyClick(edit, Qt::Key_End);
    QVERIFY(IsMarked(edit));
    typeText(edit, u"0"_s);
    settle();
    QVERIFY(!IsMarked(edit));
    QCOMPARE(edit->toolTip(), QString());
    QVERIFY(!visibleBalloon(tip));
    QCOMPARE(edit->accessibleDescription(), QString());
}

void TestErrorMarks::gridPower_data()
{
    QTest::addColumn<int>("page");  // where the calculation runs: 1 by its button, 0 by switching back
    QTest::newRow("friend page's Calculation") << 1;
    QTest::newRow("switching to the personal page") << 0;
}

// A power far down the grid: the run stops there, and the grid shows it.
void TestErrorMarks::gridPower()
{
    QFETCH(int, page);
    Form1->PageControl1->setCurrentIndex(1);
    enterBond(3, u"刘备"_s, u"10000"_s, u"亲密"_s);
    enterBond(58, u"关羽"_s, u"12.5"_s, u"结拜"_s);
    GridView *grid = Form1->cxGrid1;
    grid->setCurrentIndex(grid->model()->index(0, formfields::BondName));
    grid->scrollToTop();

    ErrorBoxWatcher watcher;
    if (page == 1)
        clickButton(Form1->Button1);
    else
        Form1->PageControl1->setCurrentIndex(0);
    settle();
    QCOMPARE(watcher.texts(), QStringList{u"'12.5' is not a valid integer value."_s});
    QCOMPARE(valueCell(3), u"40"_s);
    const QModelIndex power = grid->model()->index(58, formfields::BondPower);
    QCOMPARE(grid->markedCell(), power);
    if (page == 0) {
        // The page the player chose stays; the mark waits on the grid.
        QCOMPARE(Form1->PageControl1->currentIndex(), 0);
        Form1->PageControl1->setCurrentIndex(1);
        settle();
        QCOMPARE(grid->markedCell(), power);
        return;
    }
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(grid->currentIndex(), power);
    QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{power});
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(power)));
    const QString tip = u"对方个人战斗力“12.5”不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000"_s;
    TipBalloon *balloon = visibleBalloon(tip);
    QVERIFY(balloon);
    QVERIFY(!balloon->geometry().intersects(
        QRect(grid->viewport()->mapTo(balloon->parentWidget(), grid->visualRect(power).topLeft()),
              grid->visualRect(power).size())));
    QCOMPARE(grid->accessibleDescription(), tip);
    saveShot(grid, u"marked-cell"_s);

    editCell(grid, 58, 1, u"12"_s);
    QVERIFY(!grid->markedCell().isValid());
    QVERIFY(!visibleBalloon(tip));
    QCOMPARE(grid->accessibleDescription(), QString());
    QCOMPARE(calculate(Form1->Button1), QStringList{});
    QCOMPARE(valueCell(58), u"0.06"_s);
}

// A power past the integer range is called too large, with the limit.
void TestErrorMarks::tooLargePower()
{
    Form1->PageControl1->setCurrentIndex(1);
    enterBond(0, u"刘备"_s, u"9999999999"_s, u"亲密"_s);
    QCOMPARE(calculate(Form1->Button1), QStringList{u"'9999999999' is not a valid integer value."_s});
    QVERIFY(visibleBalloon(u"对方个人战斗力“9999999999”太大，不能超过 2147483647"_s));
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestErrorMarks test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_error_marks.moc"
