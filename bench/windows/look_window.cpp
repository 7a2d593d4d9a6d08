// A window of the fewest parts that shows how titled group boxes and bold
// text come out on Windows (and under Wine) at a display scale: group boxes
// titled in the window's Tahoma of 11 pixels (as the calculator's form has
// it), in Qt's default font, and with the style sheet that only names the
// title (what the calculator does under Qt's Windows styles); and the
// total's bold 35-pixel text in Tahoma, in Qt's default family, and with a
// point size. Beside each, what Qt resolved: the font's family, its pixel
// height at this scale, and whether it is bold. scripts/windows/look.sh
// takes its screenshots.

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QString Resolved(const QWidget *widget)
{
    const QFontInfo info(widget->font());
    return QStringLiteral("%1, %2 px, %3").arg(info.family()).arg(info.pixelSize()).arg(info.bold() ? "bold" : "regular");
}

void GroupRow(QWidget *window, int y, const QFont *font, bool titleRule = false)
{
    auto *box = new QGroupBox(QStringLiteral("属性 Title"), window);
    if (font)
        box->setFont(*font);
    if (titleRule)
        box->setStyleSheet(QStringLiteral("QGroupBox::title { }"));
    box->setGeometry(10, y, 150, 52);
    auto *edit = new QLineEdit(QStringLiteral("98"), box);
    edit->setGeometry(10, 20, 74, 21);
    auto *about = new QLabel(Resolved(box) + (titleRule ? QStringLiteral(", title rule") : QString()), window);
    about->setGeometry(170, y + 14, 300, 20);
}

void BoldRow(QWidget *window, int y, const QFont &font)
{
    auto *total = new QLabel(QStringLiteral("168.7"), window);
    total->setFont(font);
    total->setGeometry(10, y, 150, 44);
    auto *about = new QLabel(Resolved(total), window);
    about->setGeometry(170, y + 12, 300, 20);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("LookWindow"));
    window.setWindowTitle(QStringLiteral("LookWindow"));
    window.resize(480, 390);

    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    GroupRow(&window, 8, &tahoma);
    GroupRow(&window, 68, nullptr);
    GroupRow(&window, 128, &tahoma, true);

    QFont total(QStringLiteral("Tahoma"));
    total.setPixelSize(35);
    total.setBold(true);
    BoldRow(&window, 190, total);
    QFont defaultBold = QApplication::font();
    defaultBold.setPixelSize(35);
    defaultBold.setBold(true);
    BoldRow(&window, 240, defaultBold);
    QFont points(QStringLiteral("Tahoma"), 26, QFont::Bold);
    BoldRow(&window, 290, points);

    auto *about = new QLabel(QStringLiteral("style %1, scale %2, default font %3")
                                 .arg(QApplication::style()->name())
                                 .arg(window.screen()->devicePixelRatio())
                                 .arg(QApplication::font().family()),
                             &window);
    about->setGeometry(10, 350, 460, 20);
    window.show();
    return app.exec();
}
