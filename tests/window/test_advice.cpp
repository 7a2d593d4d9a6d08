// The advice page as a player uses it: the fourth tab lists the steps of the
// form as it stands, the goal answers in words, the costs add the gain per
// cost and a plan, and are kept with the session; nothing on the other pages
// changes.

#include "WindowTest.h"

#include "advice/AdvicePage.h"
#include "form/FormFields.h"
#include "generals/GeneralsPage.h"
#include "generals/SessionKeeper.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

// Each test gets a new temporary folder and a window built by start(). The helpers below find
// widgets by object name through Form1, so they act on the window that start() built last.
class TestAdvice : public QObject {
    Q_OBJECT

    // A session folder of each test's own.
    std::unique_ptr<QTemporaryDir> folder_;
    // The advice page of the window start() built last; start() overwrites it, as it does keeper_.
    AdvicePage *page_ = nullptr;
    // Kept so a test can save the session and wait for the save to finish before start() rebuilds
    // the window from the same folder.
    SessionKeeper *keeper_ = nullptr;

    void start()
    {
        // The previous window goes first. After a second start() in one test, as after the save,
        // only the new window's widgets are there to be found.
        delete Form1;
        Form1 = nullptr;
        auto *form = new TForm1();
        // Given this test's own folder path, so costs saved in one test never reach another.
        keeper_ = new SessionKeeper(form, folder_->path(), false);
        new GeneralsPage(form, keeper_);
        page_ = new AdvicePage(form, keeper_);
        showActive(form);
    }
    // qFatal ends the whole run at a missing name instead of returning null for a later crash, so
    // a renamed widget shows up by its name.
    template <class T>
    T *child(const QString &name) const
    {
        auto *found = Form1->findChild<T *>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
    QTableWidget *table() const { return child<QTableWidget>(u"PlanTable"_s); }
    // Only visible columns count, and a missing item counts as an empty text. A row therefore
    // reads as three cells while the per-cost column 3 is hidden, and as four once entered costs
    // show it.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < table()->columnCount(); ++c)
            if (!table()->isColumnHidden(c))
                cells << (table()->item(r, c) ? table()->item(r, c)->text() : QString());
        return cells;
    }
    void showAdvice() { Form1->PageControl1->setCurrentWidget(page_); }
    // What the other pages show: every output, every grid cell.
    QStringList elsewhere() const
    {
        // Collects the text of each output in formfields::kOutputs and of each of the
        // frontcore::BondCellCount cells of every record. When two calls compare equal, nothing
        // there changed between them.
        QStringList texts;
        for (std::size_t n = 0; n < formfields::kOutputs.size(); ++n)
            texts << formfields::ShownText(Form1->OutputControl(n));
        const GridModel *records = Form1->cxGrid1TableView1->DataController();
        for (int i = 0; i < records->RecordCount(); ++i)
            for (int cell = 0; cell < frontcore::BondCellCount; ++cell)
                texts << records->GetValue(i, cell);
        return texts;
    }

private slots:
    void init()
    {
        // A new folder per test; QVERIFY stops the test if it cannot be made.
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        start();
    }
    void cleanup()
    {
        // Setting the global to null keeps the next start() from deleting this window a second
        // time.
        delete Form1;
        Form1 = nullptr;
    }

    void theFourthTabListsTheWorkedExample()
    {
        // Index 3 is the fourth tab. With the starting inputs the table holds 25 steps: row 0
        // gains 1 to reach 169.7, and row 24 gains 0.1 to reach 168.8, both from a total of 168.7.
        QCOMPARE(Form1->PageControl1->tabText(3), u"提升建议"_s);
        showAdvice();
        QCOMPARE(table()->rowCount(), 25);
        QCOMPARE(row(0), (QStringList{u"说破 0→1"_s, u"169.7"_s, u"1"_s}));
        QCOMPARE(row(24), (QStringList{u"智力 83→84"_s, u"168.8"_s, u"0.1"_s}));
        QCOMPARE(table()->horizontalHeaderItem(2)->text(), u"增加"_s);
        QVERIFY(table()->isColumnHidden(3));
    }

    void goalInWords()
    {
        // The answer needs 87600 merit and is 62600 short, so the form's merit stands at 87600 −
        // 62600 = 25000.
        showAdvice();
        typeInto(child<QLineEdit>(u"GoalEdit"_s), u"200"_s);
        clickButton(child<QPushButton>(u"GoalButton"_s));
        QCOMPARE(child<QLabel>(u"GoalResult"_s)->text(),
                 u"功勋至少 87600（还差 62600）\n新羁绊（亲密）的对方个人战斗力至少 7825"_s);
        // A goal beyond double, confirmed with Return instead of the button, still gets an answer
        // in words. It names the range 0 to 9223372036854775807, the largest qint64.
        typeInto(child<QLineEdit>(u"GoalEdit"_s), u"1E4000"_s);
        QTest::keyClick(child<QLineEdit>(u"GoalEdit"_s), Qt::Key_Return);
        QVERIFY(child<QLabel>(u"GoalResult"_s)->text().startsWith(u"功勋在 0 到 9223372036854775807 之间都达不到"_s));
    }

    void costsGivePerCostAndAPlanAndAreKept()
    {
        showAdvice();
        // Costs of 4 for the first kind and 1 for the third make column 3 appear. Row 0 gains 1 at
        // a cost of 4, so its gain per cost reads 1 / 4 = 0.25.
        typeInto(child<QLineEdit>(u"CostEdit1"_s), u"4"_s);
        typeInto(child<QLineEdit>(u"CostEdit3"_s), u"1"_s);
        QVERIFY(!table()->isColumnHidden(3));
        QCOMPARE(row(0), (QStringList{u"说破 0→1"_s, u"169.7"_s, u"1"_s, u"0.25"_s}));
        // Sorting by gain per cost puts 政治 first at 0.7 for a cost of 1. With a budget of 10 the
        // plan takes ten such steps: 10 × 0.7 = 7, and 168.7 + 7 = 175.7.
        child<QCheckBox>(u"ByCostBox"_s)->click();
        QCOMPARE(row(0), (QStringList{u"政治 100→101"_s, u"169.4"_s, u"0.7"_s, u"0.7"_s}));
        typeInto(child<QLineEdit>(u"BudgetEdit"_s), u"10"_s);
        QCOMPARE(child<QLabel>(u"BudgetResult"_s)->text(), u"政治 100→110\n花费 10 / 10，之后总战斗力 175.7（增加 7）"_s);
        // A bond entered and calculated on its page joins the plan.
        GridModel *records = Form1->cxGrid1TableView1->DataController();
        // The bond is filled in here and calculated by Button1. With its step costing 2, the plan
        // spends 8 on 政治 and 2 on the bond, 10 in all.
        records->SetValue(0, frontcore::BondName, u"关羽"_s);
        records->SetValue(0, frontcore::BondPower, u"12000"_s);
        records->SetValue(0, frontcore::BondLevel, u"结拜"_s);
        Form1->Button1->click();
        typeInto(child<QLineEdit>(u"CostEdit6"_s), u"2"_s);
        QCOMPARE(child<QLabel>(u"BudgetResult"_s)->text(),
                 u"政治 100→108、羁绊 关羽 结拜→夫妻\n花费 10 / 10，之后总战斗力 246.3（增加 17.6）"_s);
        typeInto(child<QLineEdit>(u"GoalEdit"_s), u"200"_s);
        clickButton(child<QPushButton>(u"GoalButton"_s));

        // The test saves and waits for the save before start() rebuilds the window from the same
        // folder. The entered costs come back, and the untouched CostEdit2 stays empty.
        keeper_->Save();
        keeper_->WaitForSaves();
        start();
        QCOMPARE(child<QLineEdit>(u"CostEdit1"_s)->text(), u"4"_s);
        QCOMPARE(child<QLineEdit>(u"CostEdit3"_s)->text(), u"1"_s);
        QCOMPARE(child<QLineEdit>(u"CostEdit2"_s)->text(), QString());
    }

    // The page reads the form as it stands and writes nothing back; after a
    // calculation it shows the new state.
    void followsTheFormAndChangesNothingElse()
    {
        // Emptying merit (Edit2) leaves the form uncomputable, so the table is empty and the note
        // says why.
        auto *merit = child<QLineEdit>(u"Edit2"_s);
        typeInto(merit, QString());
        // Taken before any advice input, so the later compare shows that the goal, cost and budget
        // inputs wrote nothing to the other pages.
        const QStringList before = elsewhere();
        showAdvice();
        QCOMPARE(table()->rowCount(), 0);
        QVERIFY(child<QLabel>(u"AdviceNote"_s)->text().startsWith(u"当前的输入无法计算（功勋："_s));
        typeInto(child<QLineEdit>(u"GoalEdit"_s), u"200"_s);
        clickButton(child<QPushButton>(u"GoalButton"_s));
        typeInto(child<QLineEdit>(u"CostEdit1"_s), u"1"_s);
        typeInto(child<QLineEdit>(u"BudgetEdit"_s), u"5"_s);
        QCOMPARE(elsewhere(), before);

        // Emitting calculated stands for a finished calculation, and the page refills. The
        // shortfall now reads 87600 − 26000 = 61600.
        merit->setText(u"26000"_s);
        emit Form1->calculated();
        QCOMPARE(table()->rowCount(), 25);
        QCOMPARE(child<QLabel>(u"GoalResult"_s)->text().section(u'\n', 0, 0), u"功勋至少 87600（还差 61600）"_s);
    }
};

QTEST_MAIN(TestAdvice)
#include "test_advice.moc"
