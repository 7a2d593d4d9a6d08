#pragma once
// Pointing the player at the text to correct after an error box: the
// control gets the focus with its text selected, a red frame and a tooltip
// that says what is wrong and how to write it. The mark stays until the
// text changes.

#include <QString>

class QColor;

class QLineEdit;
class QWidget;

// Marks `edit`, gives it the focus and selects its text.
void PointAtInput(QLineEdit *edit, const QString &tip);

// The red frame's colour, also the grid's for a marked cell.
QColor ErrorFrameColor();

// True while `widget` carries a mark.
bool IsMarked(const QWidget *widget);
