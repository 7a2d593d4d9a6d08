#pragma once
// The one place that reads the user's locale: the decimal separator of the
// process-wide format settings. Read at start-up and again whenever Qt
// announces a locale change; the conversions never look at the environment.

#include <QLocale>

// The first character of the locale's decimal symbol, or "." when the symbol
// is empty or longer than one character.
char16_t DecimalSeparatorOf(const QLocale &locale);

// Reads the system locale (which follows LC_ALL, LC_NUMERIC, LANG) into
// numtext::FormatSettings. The application object calls it at start-up and on
// every QEvent::LocaleChange it receives.
void UpdateFormatSettings();
