#pragma once
// Pointing the player at the text to correct after an error box: the
// control gets the focus with its text selected, a red frame, and the tip
// that says what is wrong and how to write it, shown without hover in a
// balloon just below it (TipBalloon), as its tooltip, and as its accessible
// description for screen readers. The mark stays until the text changes.
// A note (NoteInput) is the same tip without the frame or the focus: for a
// text the calculation took but that may not be what the player meant.

#include <QLabel>
#include <QString>

class QColor;
class QLineEdit;
class QRect;
class QWidget;

// Marks `edit`, gives it the focus and selects its text.
void PointAtInput(QLineEdit *edit, const QString &tip);

// Shows `tip` beside `box` (a line edit or a combo box) until its text
// changes; a second note on the same box replaces the first. Above the box
// where what lies below it must stay in sight.
enum class TipSide { Below, Above };
void NoteInput(QWidget *box, const QString &tip, TipSide side = TipSide::Below);

// The balloon that shows a tip: a label in the tooltip's colours on the page
// that holds `anchor`, just below `area` (in `anchor`'s coordinates), or
// just above it when there is no room below (or asked so); never over it. It lives until
// deleted; place() moves it after the area moved.
class TipBalloon : public QLabel {
public:
    TipBalloon(QWidget *anchor, const QString &tip, TipSide side = TipSide::Below);
    void place(const QRect &area);

private:
    QWidget *anchor_;
    TipSide side_;
};

// The red frame's colour, also the grid's for a marked cell.
QColor ErrorFrameColor();

// True while `widget` carries a mark.
bool IsMarked(const QWidget *widget);
