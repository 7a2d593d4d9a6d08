#include "LocaleFormat.h"

#include "number_text/number_text.h"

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
    numtext::FormatSettings.DecimalSeparator = DecimalSeparatorOf(UserDecimalSymbol());
#else
    numtext::FormatSettings.DecimalSeparator = DecimalSeparatorOf(QLocale::system());
#endif
}
