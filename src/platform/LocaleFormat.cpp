/*
 * Holds the process-wide format settings and fills their decimal separator from the user's locale:
 * Windows regional settings on Windows, QLocale::system() elsewhere. A symbol other than one
 * character becomes ".".
 */
#include "LocaleFormat.h"

numtext::TFormatSettings FormatSettings;

char16_t DecimalSeparatorOf(const QLocale &locale)
{
    return DecimalSeparatorOf(locale.decimalPoint());
}

char16_t DecimalSeparatorOf(const QString &decimalSymbol)
{
    return decimalSymbol.size() == 1 ? char16_t(decimalSymbol.front().unicode()) : u'.';
}

void UpdateFormatSettings()
{
#ifdef Q_OS_WIN
    FormatSettings.DecimalSeparator = DecimalSeparatorOf(UserDecimalSymbol());
#else
    FormatSettings.DecimalSeparator = DecimalSeparatorOf(QLocale::system());
#endif
}
