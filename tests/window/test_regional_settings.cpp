// Windows: the decimal symbol of the user's regional settings, changed while
// the program runs, is the one the next calculation reads and writes.

#include "WindowTest.h"

#include "number_text/number_text.h"

#include <windows.h>

namespace {

// What the Control Panel does: save the setting, then tell every program.
void setDecimalSymbol(const wchar_t *symbol)
{
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
    static const wchar_t intl[] = L"intl";
    QVERIFY(PostThreadMessageW(GetCurrentThreadId(), WM_SETTINGCHANGE, 0, LPARAM(intl)));
}

}  // namespace

class TestRegionalSettings : public QObject {
    Q_OBJECT

private slots:
    void init() { showFreshForm(); }
    void cleanup() { setDecimalSymbol(L"."); }

    void followedAtTheNextCalculation()
    {
        ErrorBoxWatcher watcher;
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168.7"));

        setDecimalSymbol(L",");
        QTRY_COMPARE(numtext::FormatSettings.DecimalSeparator, u',');
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Edit8->text(), QStringLiteral("93,1"));
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168,7"));

        setDecimalSymbol(L".");
        QTRY_COMPARE(numtext::FormatSettings.DecimalSeparator, u'.');
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168.7"));
        QCOMPARE(watcher.boxes.size(), 0);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestRegionalSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_regional_settings.moc"
