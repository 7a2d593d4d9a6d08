#pragma once
// The one place that reads the user's locale: the decimal separator of the
// process-wide format settings. Read at start-up and again whenever Qt
// announces a locale change; the conversions never look at the environment.

#include <QLocale>

#include "number_text/number_text.h"

// The process-wide format settings: what every conversion and calculation
// of the window is handed. Only UpdateFormatSettings writes them.
extern numtext::TFormatSettings FormatSettings;

// The first character of the locale's decimal symbol, or "." when the symbol
// is empty or longer than one character.
char16_t DecimalSeparatorOf(const QLocale &locale);
char16_t DecimalSeparatorOf(const QString &decimalSymbol);

// Reads the system locale (which follows LC_ALL, LC_NUMERIC, LANG; on
// Windows, the user's regional settings) into FormatSettings. The
// application object calls it at start-up and on every QEvent::LocaleChange
// it receives.
void UpdateFormatSettings();

#ifdef Q_OS_WIN
// Has the application sent a QEvent::LocaleChange whenever the user changes
// the regional settings (RegionalSettingsWin.cpp).
void WatchRegionalSettings();
// The decimal symbol of the user's regional settings, as they are now.
QString UserDecimalSymbol();
#endif
