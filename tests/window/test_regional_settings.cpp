// Windows: the decimal symbol of the user's regional settings, changed while
// the program runs, is the one the next calculation reads and writes. Runs on
// the windows platform, whose windows receive the change as Windows sends it;
// it sets the user's decimal symbol and puts the user's own back after.

#include "WindowTest.h"

#include "number_text/number_text.h"
#include "platform/LocaleFormat.h"

#include <windows.h>

namespace {

// What the Control Panel does: save the setting, then tell every window.
void setDecimalSymbol(const wchar_t *symbol)
{
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, LPARAM(L"intl"), SMTO_ABORTIFHUNG, 5000, &result);
}

}  // namespace

class TestRegionalSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, userSymbol_, 4) > 0);
    }
    void init() { showFreshForm(); }
    void cleanup() { setDecimalSymbol(userSymbol_); }

    void followedAtTheNextCalculation()
    {
        ErrorBoxWatcher watcher;
        setDecimalSymbol(L".");
        QTRY_COMPARE(FormatSettings.DecimalSeparator, u'.');
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168.7"));

        setDecimalSymbol(L",");
        QTRY_COMPARE(FormatSettings.DecimalSeparator, u',');
        clickButton(Form1->Button2);
        QCOMPARE(Form1->Edit8->text(), QStringLiteral("93,1"));
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168,7"));

        QCOMPARE(watcher.boxes.size(), 0);
    }

private:
    wchar_t userSymbol_[4] = {};  // the user's own, put back after each test
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestRegionalSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_regional_settings.moc"
