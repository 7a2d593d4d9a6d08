// The personal calculation driven through the real window: inputs typed or
// picked, "Calculation" clicked, the nine outputs and the error box read.

#include "WindowTest.h"

#include "front_core/form.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>


using namespace Qt::StringLiterals;

namespace {

using Inputs = QList<QPair<QString, QString>>;  // control name -> text to type

const QStringList kWorked = {"93.1", "93.1", "12.5", "23.1", "10", "30", "168.7", "0", "168.7"};

QStringList outputs()
{
    return shownResults(Form1);
}

void enter(const Inputs &inputs)
{
    for (const auto &[name, text] : inputs) {
        QWidget *w = Form1->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            typeInto(edit, text);
        } else if (auto *box = qobject_cast<QComboBox *>(w)) {
            if (box->isEditable())
                typeInto(box, text);
            else
                pickItem(box, box->findText(text));
            QCOMPARE(box->currentText(), text);
        }
    }
}

// Runs the calculation and returns the texts of the error boxes it showed.
QStringList calculate()
{
    ErrorBoxWatcher watcher;
    clickButton(Form1->Button2);
    return watcher.texts();
}

// Saved into CPC_SHOTS, when set, for looking at.
void saveShot(const QString &name)
{
    const QString folder = qEnvironmentVariable("CPC_SHOTS");
    if (!folder.isEmpty())
        Form1->grab().save(QDir(folder).filePath(name + u".png"_s));
}

}  // namespace

class TestCal : public QObject {
    Q_OBJECT

private slots:
    void init() { showFreshForm(); }

    void freshWindow()
    {
        QCOMPARE(outputs(), (QStringList{"", "", "", "", "", "", "", "", "nil"}));
    }

    void workedExample()
    {
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(outputs(), kWorked);
        // Inputs no calculation reads change nothing; a second run writes the same.
        enter({{"Edit1", ""}, {"Edit3", "任意"}, {"Edit9", ""}});
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(outputs(), kWorked);
    }

    // The rules' own cases are tables against the rules library; these rows
    // show that each result lands in its control, and that after an error box
    // the outputs a run reached show their new texts and the others keep
    // theirs. Each row starts from a completed run of the initial inputs, so
    // outputs a failing run does not reach still read as in the worked
    // example.
    void cases_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("expected");
        const auto attrs = [](QString a4, QString a5, QString a6, QString a7) {
            return Inputs{{"Edit4", a4}, {"Edit5", a5}, {"Edit6", a6}, {"Edit7", a7}};
        };
        const QString notFloat = QStringLiteral("'%1' is not a valid floating point value.");
        const QString overflow = QStringLiteral("Floating point overflow.");

        QTest::newRow("two equal largest") << attrs("100", "100", "0", "0") << QString()
            << QStringList{"80", "80", "12.5", "23.1", "10", "30", "155.6", "0", "155.6"};
        QTest::newRow("largest beyond double") << attrs("98", "50", "83", "1E309") << overflow << kWorked;
        QTest::newRow("empty merit")
            << attrs("100", "100", "100", "100") + Inputs{{"Edit2", ""}} << notFloat.arg("")
            << QStringList{"100", "100", "12.5", "23.1", "10", "30", "168.7", "0", "168.7"};
        QTest::newRow("command value abc")
            << attrs("100", "100", "100", "100") + Inputs{{"Edit2", "0"}, {"Edit10", "abc"}}
            << notFloat.arg("abc")
            << QStringList{"100", "100", "0", "23.1", "abc", "30", "168.7", "0", "168.7"};
        QTest::newRow("grades full-width S, empty item, S")
            << Inputs{{"ComboBox21", "Ｓ"}, {"ComboBox22", ""}, {"ComboBox23", "S"}} << QString()
            << QStringList{"93.1", "93.1", "12.5", "23.1", "10", "10", "148.7", "0", "148.7"};
    }
    void cases()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, error);
        QFETCH(QStringList, expected);
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(outputs(), kWorked);
        enter(inputs);
        QCOMPARE(calculate(), error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(outputs(), expected);
    }

    // A failing first run leaves "nil" and the later outputs empty.
    void failureBeforeAnyCompleteRun()
    {
        enter({{"Edit2", ""}});
        QCOMPARE(calculate(), QStringList{"'' is not a valid floating point value."});
        QCOMPARE(outputs(), (QStringList{"93.1", "93.1", "", "", "", "", "", "", "nil"}));
    }

    // The longest text a box takes stays whole, in the copy and in the
    // message; the box takes no more, typed or pasted.
    void longTextStaysWhole()
    {
        const QString longest = QString(int(frontcore::kMaxInputChars) - 1, u'7') + u'x';
        QApplication::clipboard()->setText(longest + u"89"_s);
        Form1->Edit10->setFocus();
        Form1->Edit10->selectAll();
        QTest::keyClick(Form1->Edit10, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(Form1->Edit10, u"9"_s);
        QCOMPARE(Form1->Edit10->text(), longest);
        QCOMPARE(calculate(), QStringList{"'" + longest + "' is not a valid floating point value."});
        QCOMPARE(Form1->Edit14->text(), longest);
        // A name and a typed list's text alike.
        for (QLineEdit *input : {Form1->Edit1, Form1->ComboBox21->lineEdit()}) {
            input->setFocus();
            input->selectAll();
            QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(input->text(), longest);
        }
    }

    void aptitudeIsReadAfresh()
    {
        calculate();
        enter({{"ComboBox21", "x"}});
        calculate();
        QCOMPARE(Form1->Edit15->text(), QStringLiteral("20"));
    }

    // Every partial sum of the value column is rounded to double.
    void friendSumRoundsToDouble()
    {
        fillCircle(QStringLiteral("25"), QStringLiteral("亲密"));
        QCOMPARE(valueCell(99), QStringLiteral("0.1"));
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(Form1->Edit17->text(), QStringLiteral("9.99999999999998"));
        QCOMPARE(Form1->Label43->text(), QStringLiteral("178.7"));
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(Form1->Label43->text(), QStringLiteral("178.7"));
    }

    void friendValueNotANumber()
    {
        Form1->cxGrid1TableView1->DataController()->SetValue(42, formfields::BondValue, QStringLiteral("x"));
        QCOMPARE(calculate(), QStringList{"'x' is not a valid floating point value."});
        QCOMPARE(Form1->Edit16->text(), QStringLiteral("168.7"));
        QCOMPARE(Form1->Edit17->text(), QString());
    }

    void largeTotalGrowsToTheRight()
    {
        calculate();
        const QRect small = Form1->Label43->geometry();
        enter({{"Edit2", "123456789012"}});
        calculate();
        const QRect large = Form1->Label43->geometry();
        QCOMPARE(large.topLeft(), small.topLeft());
        QVERIFY(large.width() > small.width());
        QCOMPARE(large.height(), small.height());
        QVERIFY(large.width() >= Form1->Label43->sizeHint().width());
    }

    // The sum covers every record the grid holds, whatever their number.
    void sumAfterDeletingARecord()
    {
        fillCircle(QStringLiteral("250"), QStringLiteral("亲密"));
        GridView *grid = Form1->cxGrid1;
        Form1->PageControl1->setCurrentIndex(1);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(10, formfields::BondName));
        answerNextBox(QStringLiteral("Yes"));
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Form1->cxGrid1TableView1->DataController()->RecordCount(), 99);
        Form1->PageControl1->setCurrentIndex(0);  // recomputes the value column
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(Form1->Edit17->text(), QStringLiteral("99"));
    }

    // Results a stopped run did not reach keep their texts but are drawn out
    // of date (struck through, described as 未更新) until a run writes them.
    void staleResultsLookStale()
    {
        QCOMPARE(calculate(), QStringList{});
        enter({{"Edit2", "25，000"}});
        QCOMPARE(calculate(), QStringList{"'25，000' is not a valid floating point value."});
        QCOMPARE(outputs(), kWorked);
        for (std::size_t n = 0; n < formfields::kOutputs.size(); ++n) {
            QWidget *result = Form1->OutputControl(n);
            const bool stale = n >= rules::MeritScore;
            QCOMPARE(result->font().strikeOut(), stale);
            QCOMPARE(result->accessibleDescription(), stale ? QStringLiteral("未更新") : QString());
        }
        saveShot(u"stale-total"_s);

        enter({{"Edit2", "25000"}});
        QCOMPARE(calculate(), QStringList{});
        for (std::size_t n = 0; n < formfields::kOutputs.size(); ++n) {
            QVERIFY(!Form1->OutputControl(n)->font().strikeOut());
            QCOMPARE(Form1->OutputControl(n)->accessibleDescription(), QString());
        }
    }

    // 刘备's value, calculated at a power of 150, must not count once his
    // power is "1,200", which the circle refuses: the personal Calculation
    // shows the circle's error and points at his record, and the sum and the
    // total are stale (the player once read a total of 182.06 this way).
    void aRefusedBondNeverEntersTheTotal()
    {
        Form1->PageControl1->setCurrentIndex(1);
        enterBond(2, u"刘备"_s, u"150"_s, u"夫妻"_s);
        Form1->PageControl1->setCurrentIndex(0);
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(Form1->Label43->text(), u"169.6"_s);

        Form1->PageControl1->setCurrentIndex(1);
        editCell(Form1->cxGrid1, 2, formfields::BondPower, u"1,200"_s);
        {
            ErrorBoxWatcher watcher;
            Form1->PageControl1->setCurrentIndex(0);
            settle();
            QCOMPARE(watcher.texts(), QStringList{"'1,200' is not a valid integer value."});
        }
        QCOMPARE(valueCell(2), u"0.9"_s);
        // The value left behind is drawn out of date in the grid too.
        const QModelIndex value = Form1->cxGrid1->model()->index(2, formfields::BondValue);
        QVERIFY(value.data(Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(value.data(Qt::AccessibleDescriptionRole).toString(), u"未更新"_s);

        {
            ErrorBoxWatcher watcher;
            QTest::keyClick(Form1->Edit2, Qt::Key_F9);
            settle();
            QCOMPARE(watcher.texts(), QStringList{"'1,200' is not a valid integer value."});
            QVERIFY(watcher.boxes[0].overWindow);
        }
        QCOMPARE(Form1->cxGrid1->markedCell(), Form1->cxGrid1->model()->index(2, formfields::BondPower));
        QCOMPARE(Form1->Edit16->text(), u"168.7"_s);
        QCOMPARE(Form1->Label43->text(), u"169.6"_s);
        QVERIFY(!Form1->Edit16->font().strikeOut());
        QVERIFY(Form1->Edit17->font().strikeOut());
        QVERIFY(Form1->Label43->font().strikeOut());
        // The circle's tip shows on this page too, beside the friend sum.
        QVERIFY(visibleBalloon(u"朋友圈第 3 条：对方个人战斗力“1,200”不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000"_s));
        saveShot(u"stale-total-refused-bond"_s);

        // Mended, it counts again.
        {
            ErrorBoxWatcher watcher;
            Form1->PageControl1->setCurrentIndex(1);
            settle();
            QCOMPARE(watcher.texts(), QStringList{"'1,200' is not a valid integer value."});
        }
        editCell(Form1->cxGrid1, 2, formfields::BondPower, u"200"_s);
        Form1->PageControl1->setCurrentIndex(0);
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(Form1->Label43->text(), u"169.9"_s);
        QVERIFY(!Form1->Label43->font().strikeOut());
        QVERIFY(!value.data(Qt::FontRole).isValid());
    }

    // A grade in lower case counts as none, as before, and the box says so.
    void aGradeThatCountsAsNoneIsNoted()
    {
        enter({{"ComboBox22", "s"}});
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(Form1->Edit15->text(), u"20"_s);
        const QString tip = u"兵种适应只认大写的 S、A、B、C"_s;
        QCOMPARE(Form1->ComboBox22->accessibleDescription(), tip);
        TipBalloon *balloon = visibleBalloon(tip);
        QVERIFY(balloon);
        QVERIFY(!balloon->geometry().intersects(
            QRect(Form1->ComboBox22->mapTo(balloon->parentWidget(), QPoint()), Form1->ComboBox22->size())));
        saveShot(u"grade-tip"_s);
        enter({{"ComboBox22", "S"}});
        settle();
        QVERIFY(!visibleBalloon(tip));
        QCOMPARE(Form1->ComboBox22->accessibleDescription(), QString());
    }

    void sumAfterInsertingARecord()
    {
        GridModel *dc = Form1->cxGrid1TableView1->DataController();
        GridView *grid = Form1->cxGrid1;
        Form1->PageControl1->setCurrentIndex(1);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(99, formfields::BondName));
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(dc->RecordCount(), 101);
        dc->SetValue(99, formfields::BondName, QStringLiteral("赵云"));
        dc->SetValue(100, formfields::BondName, QStringLiteral("黄忠"));
        dc->SetValue(100, formfields::BondPower, QStringLiteral("100"));
        dc->SetValue(100, formfields::BondLevel, QStringLiteral("认识"));
        Form1->PageControl1->setCurrentIndex(0);
        QCOMPARE(dc->RecordCount(), 101);
        QCOMPARE(calculate(), QStringList{});
        QCOMPARE(Form1->Edit17->text(), QStringLiteral("0.2"));
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168.9"));
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestCal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cal.moc"
