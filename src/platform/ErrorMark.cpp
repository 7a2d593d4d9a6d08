/*
 * Marks input controls that hold an error or a note. PointAtInput lays a red Frame over a line
 * edit, and NoteInput attaches a bare TipOn to a line edit or combo box; both show the tip in a
 * TipBalloon. A TipOn owns its balloon, which is a child of the control's page rather than of the
 * control, so it is not clipped to the control's rect. A Frame owns one TipOn and also swaps the
 * edit's tooltip, and both are undone when the edit's text changes. Marks are found again by
 * object name among the control's direct children, so a new mark clears the old one first.
 */
#include "ErrorMark.h"

#include <QColor>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QComboBox>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>

namespace {

// The page a control is on (the child of a tab widget's stack), else its
// window: a balloon there hides with the page.
QWidget *PageOf(QWidget *widget)
{
    QWidget *page = widget;
    // Stops at a top-level window, at a widget with no parent, or at a widget whose parent is a
    // stack.
    while (page->parentWidget() && !page->isWindow() && !qobject_cast<QStackedWidget *>(page->parentWidget()))
        page = page->parentWidget();
    return page;
}

// Shows a tip beside a control and as its accessible description while it
// lives; gone, it gives the control back what it had.
class TipOn : public QObject {
public:
    TipOn(QWidget *control, const QString &tip, TipSide side = TipSide::Below)
        : QObject(control), control_(control), oldDescription_(control->accessibleDescription()),
          balloon_(new TipBalloon(control, tip, side))
    {
        control->setAccessibleDescription(tip);
        balloon_->place(control->rect());
        control->installEventFilter(this);
    }
    // Deleting a TipOn is how every mark or note is removed. The QPointer guard means that if the
    // control is already destroyed, only the balloon is deleted.
    ~TipOn() override
    {
        delete balloon_;
        if (control_)
            control_->setAccessibleDescription(oldDescription_);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A move of the control inside its parent changes where it sits on the page, so both a
        // move and a resize re-place the balloon.
        if (watched == control_ && balloon_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            balloon_->place(control_->rect());
        return false;
    }

private:
    QPointer<QWidget> control_;
    QString oldDescription_;
    QPointer<TipBalloon> balloon_;
};

// Drawn over the control rather than set by a style sheet, which would
// replace the platform's look of the whole box.
class Frame : public QWidget {
public:
    Frame(QLineEdit *edit, const QString &tip)
        : QWidget(edit), edit_(edit), oldTip_(edit->toolTip()), tip_(new TipOn(edit, tip))
    {
        setObjectName(QStringLiteral("ErrorFrame"));
        // Clicks fall through to the line edit underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(edit->rect());
        edit->installEventFilter(this);
        edit->setToolTip(tip);
        connect(edit, &QLineEdit::textChanged, this, &Frame::clear);
        show();
    }

    // Runs again on a frame that is already cleared but not yet deleted. Here tip_ is null, so the
    // delete does nothing.
    void clear()
    {
        if (edit_) {
            edit_->setToolTip(oldTip_);
            edit_->removeEventFilter(this);
        }
        delete tip_;
        deleteLater();
        // The hide matters because deletion is deferred: IsMarked counts only visible frames, so a
        // cleared frame stops counting at once.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Two pixels wide at any scale, inside the control's edge.
        QPen pen(ErrorFrameColor(), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // A 2-pixel pen is centred on its line, so insetting by 1 makes the stroke cover pixels 0
        // and 1 from each edge. Nothing is cut off.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    // The frame is a child of the edit at (0,0), so only a resize needs following.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == edit_ && event->type() == QEvent::Resize)
            setGeometry(edit_->rect());
        return false;
    }

private:
    QPointer<QLineEdit> edit_;
    QString oldTip_;
    QPointer<TipOn> tip_;
};

}  // namespace

QColor ErrorFrameColor()
{
    return QColor(0xD0, 0x10, 0x10);
}

bool IsMarked(const QWidget *widget)
{
    const auto *frame = widget->findChild<QWidget *>(QStringLiteral("ErrorFrame"), Qt::FindDirectChildrenOnly);
    return frame && frame->isVisible();
}

void PointAtInput(QLineEdit *edit, const QString &tip)
{
    // The old marks are cleared before the new frame is built. That way it saves the edit's
    // restored tooltip and description, not the previous tip.
    for (QWidget *old : edit->findChildren<QWidget *>(QStringLiteral("ErrorFrame"), Qt::FindDirectChildrenOnly))
        static_cast<Frame *>(old)->clear();
    new Frame(edit, tip);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void NoteInput(QWidget *box, const QString &tip, TipSide side)
{
    // These are deleted first, for the same reason: the new note must save the original accessible
    // description.
    for (QObject *old : box->children())
        if (old->objectName() == QStringLiteral("Note"))
            delete old;
    auto *note = new TipOn(box, tip, side);
    note->setObjectName(QStringLiteral("Note"));
    const QPointer<TipOn> gone = note;
    // The QPointer makes a second signal after deletion harmless. The connection uses note as its
    // context, so it ends when note is deleted.
    const auto clear = [gone] { delete gone.data(); };
    if (auto *list = qobject_cast<QComboBox *>(box))
        QObject::connect(list, &QComboBox::currentTextChanged, note, clear);
    else if (auto *edit = qobject_cast<QLineEdit *>(box))
        QObject::connect(edit, &QLineEdit::textChanged, note, clear);
}

TipBalloon::TipBalloon(QWidget *anchor, const QString &tip, TipSide side)
    : QLabel(tip, PageOf(anchor)), anchor_(anchor), side_(side)
{
    setObjectName(QStringLiteral("TipBalloon"));
    setWordWrap(true);
    // Plain text, so the tip is never taken as markup.
    setTextFormat(Qt::PlainText);
    setMargin(3);
    setFrameShape(QFrame::Box);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read from the box it belongs to, not as a control of its own.
    setAccessibleName(QString());
}

void TipBalloon::place(const QRect &area)
{
    QWidget *page = parentWidget();
    // Keeps at least 40 pixels even on a very narrow page.
    const int room = std::max(page->width() - 8, 40);
    const int width = std::min(sizeHint().width(), std::min(room, 360));
    resize(width, heightForWidth(width));
    const QRect on(anchor_->mapTo(page, area.topLeft()), area.size());
    // The upper bound is raised to 4 so it never falls below the lower bound. Example: page 300
    // wide, balloon 200, area left 150: clamp(150, 4, 96) gives x = 96.
    const int x = std::clamp(on.left(), 4, std::max(4, page->width() - width - 4));
    const int below = on.bottom() + 3;
    const int above = on.top() - height() - 3;
    const bool roomBelow = below + height() <= page->height();
    // Above is chosen only when it fits, with above at 0 or more. Example: page 300 high, balloon
    // 30, area from 260 to 280: below = 283 and 283 + 30 > 300, so y = 260 − 30 − 3 = 227.
    const int y = (side_ == TipSide::Above && above >= 0) || (!roomBelow && above >= 0) ? above : below;
    move(x, y);
    // Raised so it is drawn over sibling controls on the page.
    raise();
    show();
}
