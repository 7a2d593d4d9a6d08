#include "Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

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
}  // namespace

void SetOutputText(QLineEdit *box, const QString &text)
{
    box->setText(text);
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
