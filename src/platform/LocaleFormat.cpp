#include "LocaleFormat.h"

#include "number_text/number_text.h"

char16_t DecimalSeparatorOf(const QLocale &locale)
{
    const QString symbol = locale.decimalPoint();
    return symbol.size() == 1 ? char16_t(symbol.front().unicode()) : u'.';
}

void UpdateFormatSettings()
{
    numtext::FormatSettings.DecimalSeparator = DecimalSeparatorOf(QLocale::system());
}
