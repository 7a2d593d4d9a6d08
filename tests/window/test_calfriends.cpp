// The friend calculation driven through the real window: bonds entered with
// the grid's editors, "Calculation" or a page switch, the value column read.

#include "WindowTest.h"

namespace {

// The watcher is opened before the click, so every error box the friend run shows lands in the
// list; an empty list means the run showed none.
QStringList calculateFriends()
{
    ErrorBoxWatcher watcher;
    clickButton(Form1->Button1);
    return watcher.texts();
}

}  // namespace

// init opens a fresh window on the friend page (index 1) for every test, and each test reads
// values back through valueCell.
class TestCalfriends : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        showFreshForm();
        Form1->PageControl1->setCurrentIndex(1);
    }

    void freshGridGivesZeros()
    {
        // Every value cell starts as 5, so reading "0" in all 100 proves each record was rewritten
        // rather than left as it was.
        setValueColumn(QStringLiteral("5"));
        QCOMPARE(calculateFriends(), QStringList{});
        for (int i = 0; i < 100; ++i)
            QCOMPARE(valueCell(i), QStringLiteral("0"));
    }

    void valueTexts_data()
    {
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("level");
        // The rows fit a value of power times a factor per level. For 亲密, 10000 × 0.004 = 40; for
        // 仇敌, 12345 × −0.005 = −61.725; for 夫妻, 2147483647 (the largest int) × 0.006 =
        // 12884901.882, still written in plain decimals.
        QTest::addColumn<QString>("value");
        QTest::newRow("close friend") << "10000" << "亲密" << "40";
        QTest::newRow("enemy") << "12345" << "仇敌" << "-61.725";
        QTest::newRow("largest power") << "2147483647" << "夫妻" << "12884901.882";
    }
    void valueTexts()
    {
        QFETCH(QString, power);
        QFETCH(QString, level);
        QFETCH(QString, value);
        enterBond(7, QStringLiteral("刘备"), power, level);
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(7), value);
        // The view's model must show the same text as the stored value, so the display does not
        // reformat it.
        const QModelIndex shown = Form1->cxGrid1->model()->index(7, formfields::BondValue);
        QCOMPARE(shown.data().toString(), value);
    }

    void outcomeByRecord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("value");
        // A record missing its name or its level is incomplete and worth 0, whatever its power.
        // The 9 set first shows that the 0 was written.
        QTest::newRow("no name") << "" << "10000" << "亲密" << "0";
        QTest::newRow("no level") << "关羽" << "10000" << "" << "0";
        QTest::newRow("complete") << "关羽" << "10000" << "亲密" << "40";
    }
    void outcomeByRecord()
    {
        QFETCH(QString, name);
        QFETCH(QString, power);
        QFETCH(QString, level);
        QFETCH(QString, value);
        setValueColumn(QStringLiteral("9"));
        enterBond(0, name, power, level);
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(0), value);
    }

    // A level text that is none of the six (only code can store one) leaves
    // the value cell as it was.
    void unknownLevelKeepsValue()
    {
        // Set straight in the store, since an unlisted level is not entered through the grid's
        // editors. The run neither shows an error nor touches the 7.
        GridModel *dc = Form1->cxGrid1TableView1->DataController();
        dc->SetValue(0, formfields::BondName, QStringLiteral("甲"));
        dc->SetValue(0, formfields::BondPower, QStringLiteral("100"));
        dc->SetValue(0, formfields::BondLevel, QStringLiteral("朋友"));
        dc->SetValue(0, formfields::BondValue, QStringLiteral("7"));
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(0), QStringLiteral("7"));
    }

    void badPowerStopsTheRun_data()
    {
        // Neither power is an integer: one has a decimal point, the other a trailing space.
        QTest::addColumn<QString>("power");
        QTest::newRow("decimal") << "12.5";
        QTest::newRow("trailing space") << "100 ";
    }
    void badPowerStopsTheRun()
    {
        QFETCH(QString, power);
        setValueColumn(QStringLiteral("9"));
        enterBond(0, QStringLiteral("甲"), QStringLiteral("10000"), QStringLiteral("亲密"));
        enterBond(2, QStringLiteral("乙"), power, QStringLiteral("结拜"));
        enterBond(4, QStringLiteral("丙"), QStringLiteral("100"), QStringLiteral("认识"));
        const QString message = QStringLiteral("'%1' is not a valid integer value.").arg(power);
        // The run goes in record order and stops at record 2. Records 0 and 1 before it get 40 and
        // 0, while record 2 and every record after it, up to 99, keep the 9.
        QCOMPARE(calculateFriends(), QStringList{message});
        QCOMPARE(valueCell(0), QStringLiteral("40"));
        QCOMPARE(valueCell(1), QStringLiteral("0"));
        QCOMPARE(valueCell(2), QStringLiteral("9"));
        QCOMPARE(valueCell(3), QStringLiteral("9"));
        QCOMPARE(valueCell(4), QStringLiteral("9"));
        QCOMPARE(valueCell(99), QStringLiteral("9"));

        // Each further run shows the same error while the record stays.
        QCOMPARE(calculateFriends(), QStringList{message});
        // Emptying the bad power makes the record incomplete: "0", no error.
        editCell(Form1->cxGrid1, 2, 1, QString());
        // Emptied through the editor, the cell holds an empty string. The record is then
        // incomplete, the run goes through, and record 4 gets 100 × 0.002 = 0.2.
        QCOMPARE(Form1->cxGrid1TableView1->DataController()->GetValue(2, formfields::BondPower), QString(""));
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(2), QStringLiteral("0"));
        QCOMPARE(valueCell(4), QStringLiteral("0.2"));
    }

    void emptiedCellsCountAsEmpty()
    {
        enterBond(0, QStringLiteral("甲"), QStringLiteral("10000"), QStringLiteral("亲密"));
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(0), QStringLiteral("40"));
        // Column 0 is the name, and emptying it alone makes the record worth 0.
        editCell(Form1->cxGrid1, 0, 0, QString());
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(0), QStringLiteral("0"));
    }

    // Leaving the friend page recomputes the column; the personal page's
    // button then sums the new values.
    void switchThenPersonalSum()
    {
        enterBond(0, QStringLiteral("甲"), QStringLiteral("10000"), QStringLiteral("亲密"));
        enterBond(1, QStringLiteral("乙"), QStringLiteral("12345"), QStringLiteral("仇敌"));
        QTabBar *tabs = Form1->PageControl1->tabBar();
        ErrorBoxWatcher watcher;
        // Clicking the first tab fills the column without Button1, and the watcher spans both the
        // switch and the personal run. The friend sum is 40 − 61.725 = −21.725, and the total is
        // 168.7 − 21.725 = 146.975.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(Form1->PageControl1->currentIndex(), 0);
        QCOMPARE(valueCell(0), QStringLiteral("40"));
        QCOMPARE(valueCell(1), QStringLiteral("-61.725"));
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Edit17->text(), QStringLiteral("-21.725"));
        QCOMPARE(Form1->Label43->text(), QStringLiteral("146.975"));
        QCOMPARE(watcher.boxes.size(), 0);
    }

    // Every record the grid holds is computed, whatever their number.
    void afterDeletingARecord()
    {
        GridView *grid = Form1->cxGrid1;
        // The last record, worth 100 × 0.002 = 0.2, is the one checked. After record 50 is deleted
        // with the box answered Yes, 99 records remain, and this record moves to index 98 and
        // still gets its value.
        enterBond(99, QStringLiteral("末"), QStringLiteral("100"), QStringLiteral("认识"));
        grid->setCurrentIndex(grid->model()->index(50, formfields::BondName));
        answerNextBox(QStringLiteral("Yes"));
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Form1->cxGrid1TableView1->DataController()->RecordCount(), 99);
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(98), QStringLiteral("0.2"));
    }

    void afterInsertingARecord()
    {
        GridView *grid = Form1->cxGrid1;
        enterBond(99, QStringLiteral("末"), QStringLiteral("100"), QStringLiteral("认识"));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, formfields::BondName));
        // Insert at record 0 adds an empty record worth 0 and pushes the last record to index 100,
        // where it still gets 0.2. The new record's 1000 at 结拜 gives 5.
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(Form1->cxGrid1TableView1->DataController()->RecordCount(), 101);
        QCOMPARE(valueCell(0), QStringLiteral("0"));
        enterBond(0, QStringLiteral("新"), QStringLiteral("1000"), QStringLiteral("结拜"));
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(0), QStringLiteral("5"));
        QCOMPARE(valueCell(100), QStringLiteral("0.2"));
    }

    // Undo and redo bring back the records and, as a calculation would, the
    // values that go with them.
    void undoAndRedoRecomputeTheValues()
    {
        GridView *grid = Form1->cxGrid1;
        enterBond(0, QStringLiteral("刘备"), QStringLiteral("10000"), QStringLiteral("亲密"));
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(0), QStringLiteral("40"));
        editCell(grid, 0, formfields::BondPower, QStringLiteral("20000"));
        QCOMPARE(calculateFriends(), QStringList{});
        QCOMPARE(valueCell(0), QStringLiteral("80"));

        ErrorBoxWatcher watcher;
        grid->setFocus();
        // Undo and redo need no Calculation click: the value follows the restored power, 40 at
        // 10000 and 80 at 20000.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        settle();
        QCOMPARE(Form1->cxGrid1TableView1->DataController()->GetValue(0, formfields::BondPower),
                 QStringLiteral("10000"));
        QCOMPARE(valueCell(0), QStringLiteral("40"));
        QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
        settle();
        QCOMPARE(valueCell(0), QStringLiteral("80"));
        // Undone back to before the level: an incomplete record is worth 0.
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        settle();
        QCOMPARE(Form1->cxGrid1TableView1->DataController()->GetValue(0, formfields::BondLevel), QString());
        QCOMPARE(valueCell(0), QStringLiteral("0"));
        // No box showed through the whole undo and redo sequence.
        QCOMPARE(watcher.texts(), QStringList{});
    }
};

int main(int argc, char **argv)
{
    // The tests run under a TApplication created here instead of through QTEST_MAIN. qExec gets
    // the command line, so single test functions can be picked.
    TApplication app(argc, argv);
    TestCalfriends test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_calfriends.moc"
