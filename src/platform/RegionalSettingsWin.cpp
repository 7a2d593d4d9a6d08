// Windows: the user's regional settings, followed while the program runs.
//
// Qt 6.4's windows platform does not turn WM_SETTINGCHANGE into a
// QEvent::LocaleChange, and QLocale::system() keeps reading the locale it
// found at start-up (a new format chosen in the Control Panel is another
// locale). So the change is heard here, and the decimal symbol is read from
// Windows itself each time the format settings are updated.

#include "LocaleFormat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>

#include <windows.h>

#include <cwchar>

namespace {

class RegionalSettingsFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        // The Control Panel broadcasts "intl" once it has saved a change.
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam
            && std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
        return false;
    }
};

}  // namespace

void WatchRegionalSettings()
{
    static RegionalSettingsFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

QString UserDecimalSymbol()
{
    wchar_t symbol[4];  // the longest decimal symbol Windows allows, and its terminator
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 4);
    return length > 1 ? QString::fromWCharArray(symbol, length - 1) : QString();
}
