#include "LocaleFormat.h"

#include "number_text/number_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

char16_t DecimalSeparatorOf(const QLocale &locale)
{
    const QString symbol = locale.decimalPoint();
    return symbol.size() == 1 ? char16_t(symbol.front().unicode()) : u'.';
}

void UpdateFormatSettings()
{
    numtext::FormatSettings.DecimalSeparator = DecimalSeparatorOf(QLocale::system());
}

namespace {
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            UpdateFormatSettings();
        return false;
    }
};
}  // namespace

void WatchFormatSettings(QCoreApplication *app)
{
    UpdateFormatSettings();
    app->installEventFilter(new LocaleWatcher(app));
}
