#include "Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QTextLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "front_core/calculation.h"
#include "front_core/messages.h"

using namespace Qt::StringLiterals;

namespace {
class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !key->isAutoRepeat()) {
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
        return false;
    }
};

// Shows an output box's whole text as its tooltip, but only while the box
// is too short to show it.
class WholeTextTip : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *box = static_cast<QLineEdit *>(watched);
        // The frame and the line edit's own margin of two pixels a side.
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        const int room = box->contentsRect().width() - 2 * frame - 4;
        if (box->fontMetrics().horizontalAdvance(box->text()) > room)
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), box->text(), box);
        else
            QToolTip::hideText();
        return true;
    }
};

QString ResultText(const QWidget *result)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(result))
        return box->text();
    return static_cast<const QLabel *>(result)->text();
}

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}
// The middle of the ink `text` leaves, above its baseline (negative), in the
// fonts that actually draw it (the box's font, or a fallback for Chinese).
qreal InkMiddle(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QRectF ink;
    for (const QGlyphRun &run : layout.glyphRuns())
        ink |= run.boundingRect();
    return ink.center().y() - line.ascent();
}

}  // namespace

void SetOutputText(QLineEdit *box, const QString &text)
{
    // The same text again changes nothing the player sees; setText would
    // still move the cursor and so repaint the box (and the group behind it).
    if (box->text() != text)
        box->setText(text);
    // setText leaves the cursor at the end, which scrolls a long text to its
    // end; a result reads from its start.
    box->setCursorPosition(0);
}

void SetUpOutputBox(QLineEdit *box)
{
    box->setEnabled(true);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = box->palette();
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor ink = ReadableInk(face, palette.color(QPalette::Active, QPalette::Text));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, face);
        palette.setColor(group, QPalette::Text, ink);
    }
    box->setPalette(palette);
    box->installEventFilter(new WholeTextTip(box));
}

double ContrastRatio(const QColor &first, const QColor &second)
{
    const double one = Luminance(first);
    const double other = Luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor ReadableInk(const QColor &background, const QColor &ink)
{
    // From about the greyed look of a disabled box towards the full ink, by
    // steps of 5 %.
    for (int percent = 55; percent < 100; percent += 5) {
        const auto mix = [&](double back, double front) { return back + (front - back) * percent / 100.0; };
        const QColor grey = QColor::fromRgbF(float(mix(background.redF(), ink.redF())),
                                             float(mix(background.greenF(), ink.greenF())),
                                             float(mix(background.blueF(), ink.blueF())));
        // 4.5:1 is the least a text needs; the small font's thin strokes,
        // smoothed, come out a shade lighter than their colour, so the colour
        // itself aims higher.
        if (ContrastRatio(grey, background) >= 5.0)
            return grey;
    }
    return ink;
}

void MarkStale(QWidget *result, bool stale)
{
    // Only a change: a new font lays the box out again.
    if (IsStale(result) == stale)
        return;
    QFont font = result->font();
    font.setStrikeOut(stale);
    result->setFont(font);
    result->setAccessibleDescription(
        stale ? QString::fromUtf16(frontcore::kStaleDescription.data(), qsizetype(frontcore::kStaleDescription.size()))
              : QString());
}

bool IsStale(const QWidget *result) { return result->font().strikeOut(); }

void CentreChineseText(QLineEdit *box)
{
    // The ink of an ideograph and of a digit, each centred on its own; the
    // box's line is placed by the digits' font. Half the difference down
    // puts both within half of it from the middle; a top margin moves the
    // line by half its height.
    const int margin = qRound(2 * (InkMiddle(u"0"_s, box->font()) - InkMiddle(u"国"_s, box->font())));
    if (margin > 0)
        box->setTextMargins(0, margin, 0, 0);
}

ResultsCopy::ResultsCopy(QObject *parent, const QLineEdit *name)
    : QObject(parent), name_(name)
{
}

void ResultsCopy::add(QLabel *caption, QWidget *result)
{
    results_.append(std::pair<QLabel *, QWidget *>(caption, result));
    if (auto *label = qobject_cast<QLabel *>(result))
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    offerMenu(result);
}

QString ResultsCopy::allResults() const
{
    std::vector<std::u16string> texts;
    std::vector<bool> stale;
    for (const auto &[caption, result] : results_) {
        texts.push_back(ResultText(result).toStdU16String());
        stale.push_back(IsStale(result));
    }
    const std::u16string name = name_->text().toStdU16String();
    const std::u16string lines = frontcore::AllResultsText(name, texts, stale);
    return QString(reinterpret_cast<const QChar *>(lines.data()), qsizetype(lines.size()));
}

void ResultsCopy::offerMenu(QWidget *result)
{
    result->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(result, &QWidget::customContextMenuRequested, this, [this, result](const QPoint &at) {
        QMenu menu(result);
        menu.addAction(u"复制此项"_s, this, [result] { QApplication::clipboard()->setText(ResultText(result)); });
        menu.addAction(u"复制全部结果"_s, this, [this] { QApplication::clipboard()->setText(allResults()); });
        menu.exec(result->mapToGlobal(at));
    });
}

KeepInsideWindow::KeepInsideWindow(QLabel *label)
    : QObject(label), label_(label), designed_(label->pos())
{
    label->installEventFilter(this);
    label->window()->installEventFilter(this);
    place();
}

bool KeepInsideWindow::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return false;
}

void KeepInsideWindow::place()
{
    const QWidget *parent = label_->parentWidget();
    const QWidget *window = label_->window();
    // Clear of the frames drawn along both edges, by a little more than
    // their width.
    const int margin = 6;
    const int windowRight = parent->mapFrom(window, QPoint(window->width(), 0)).x();
    const int right = std::min(parent->width(), windowRight) - margin;
    const int left = std::max(0, std::min(designed_.x(), right - label_->width()));
    if (label_->x() != left)
        label_->move(left, designed_.y());
}

void SetCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->adjustSize();
}

void ClickOnEnter(QPushButton *button)
{
    button->installEventFilter(new EnterClicks(button));
}

PageSwitchKeys::PageSwitchKeys(QTabWidget *pages)
    : QObject(pages), pages_(pages)
{
    qApp->installEventFilter(this);
}

bool PageSwitchKeys::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    int step = 0;
    if (key->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
        step = 1;
    else if ((key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab)
             && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        step = -1;
    if (step == 0 || pages_->count() < 2)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || QApplication::activeModalWidget() || !pages_->isAncestorOf(focus))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so no shortcut eats it; the switch happens on KeyPress.
        event->accept();
        return true;
    }
    pages_->setCurrentIndex((pages_->currentIndex() + step + pages_->count()) % pages_->count());
    return true;
}
