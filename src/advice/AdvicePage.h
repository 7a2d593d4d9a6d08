#pragma once
// The fourth page, 提升建议: what to raise next for the general the form
// shows (front_core/advice.h). The table PlanTable lists every single step
// with the total after it and the gain, and the gain per cost when a cost is
// set; the cost boxes (kCostKinds), the order by gain per cost, the budget
// box with its plan (BudgetResult), and the goal: GoalEdit with the new
// bond's level, GoalButton, and GoalResult in words.
//
// Everything here is read from the form's texts and the grid's cells as
// they stand and handed to the core; nothing is written back to the other
// pages. The page is brought up to date after every calculation while it is
// shown, and whenever it is shown; a change of a cost, the budget or the
// order does so at once, and the costs are saved with the session.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SessionKeeper;
class TForm1;

class AdvicePage : public QWidget {
    Q_OBJECT

public:
    // Appends itself to the form's pages, after the generals' page.
    AdvicePage(TForm1 *form, SessionKeeper *keeper);

    void refresh();
    void seekGoal();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshIfShown();

    TForm1 *form_;
    SessionKeeper *keeper_;
    QLabel *summary_;
    QLabel *note_;
    QTableWidget *table_;
    QCheckBox *byCost_;
    QLineEdit *budget_;
    QLabel *plan_;
    QLineEdit *goal_;
    QComboBox *goalLevel_;
    QPushButton *goalButton_;
    QLabel *goalResult_;
};
