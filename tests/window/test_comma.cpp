// A user whose locale writes decimals with a comma (run with a German
// LC_ALL): numbers are read and written with ',' and '.' is no number.

#include "WindowTest.h"

#include "number_text/number_text.h"
#include "platform/LocaleFormat.h"

class TestComma : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before any test: the whole file is skipped unless the system locale writes
        // decimals with a comma, because every expected string below uses ','.
        if (QLocale::system().decimalPoint() != QStringLiteral(","))
            QSKIP("needs a locale with a decimal comma (LC_ALL=de_DE.UTF-8)");
        // FormatSettings must already follow that locale when the tests start.
        QCOMPARE(FormatSettings.DecimalSeparator, u',');
    }
    void init() { showFreshForm(); }

    void personalAndFriendResults()
    {
        GridModel *dc = Form1->cxGrid1TableView1->DataController();
        ErrorBoxWatcher watcher;
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Edit8->text(), QStringLiteral("93,1"));
        QCOMPARE(Form1->Edit16->text(), QStringLiteral("168,7"));
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168,7"));
        dc->SetValue(3, formfields::BondName, QStringLiteral("曹操"));
        dc->SetValue(3, formfields::BondPower, QStringLiteral("12345"));
        dc->SetValue(3, formfields::BondLevel, QStringLiteral("仇敌"));

        Form1->PageControl1->setCurrentIndex(1);
        // Switching to page 1 runs the friend calculation, so row 3's value is already filled in,
        // with a comma.
        QCOMPARE(dc->GetValue(3, formfields::BondValue), QStringLiteral("-61,725"));
        Form1->PageControl1->setCurrentIndex(0);
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Edit17->text(), QStringLiteral("-61,725"));
        // The new total follows from the numbers above: 168,7 + (-61,725) = 106,975.
        QCOMPARE(Form1->Label43->text(), QStringLiteral("106,975"));
        QCOMPARE(watcher.boxes.size(), 0);
    }

    void pointIsNoSeparator()
    {
        typeInto(Form1->Edit2, QStringLiteral("12.5"));
        ErrorBoxWatcher watcher;
        clickButton(Form1->Button2);
        // With a comma locale, '.' makes the text no number, so one error box appears.
        QCOMPARE(watcher.texts(), QStringList{"'12.5' is not a valid floating point value."});
        typeInto(Form1->Edit2, QStringLiteral("12,5"));
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Edit12->text(), QStringLiteral("0,00625"));
        // The watcher still holds the first box, so a count of 1 means the "12,5" run raised none.
        QCOMPARE(watcher.boxes.size(), 1);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestComma test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_comma.moc"
