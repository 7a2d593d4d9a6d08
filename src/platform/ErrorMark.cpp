#include "ErrorMark.h"

#include <QColor>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {

// Drawn over the control rather than set by a style sheet, which would
// replace the platform's look of the whole box.
class Frame : public QWidget {
public:
    Frame(QLineEdit *edit, const QString &tip)
        : QWidget(edit), edit_(edit), oldTip_(edit->toolTip())
    {
        setObjectName(QStringLiteral("ErrorFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(edit->rect());
        edit->installEventFilter(this);
        edit->setToolTip(tip);
        connect(edit, &QLineEdit::textChanged, this, &Frame::clear);
        show();
    }

    void clear()
    {
        if (edit_) {
            edit_->setToolTip(oldTip_);
            edit_->removeEventFilter(this);
        }
        deleteLater();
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
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == edit_ && event->type() == QEvent::Resize)
            setGeometry(edit_->rect());
        return false;
    }

private:
    QPointer<QLineEdit> edit_;
    QString oldTip_;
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
    for (QWidget *old : edit->findChildren<QWidget *>(QStringLiteral("ErrorFrame"), Qt::FindDirectChildrenOnly))
        static_cast<Frame *>(old)->clear();
    new Frame(edit, tip);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}
