#pragma once
// The third page, 武将对比: the player's generals side by side, one column
// each, with the inputs that name them (FormFields.h kNaming) and the
// results of their last calculation (kOutputs from kFirstCompared on), as
// the form's captions name them. The current general's column reads the
// form as it is.
//
// From here the player adds a general (empty, or a copy of the current
// one), switches to one (a double click on its column does too), renames
// one and removes one (after asking); the table copies to the clipboard as
// tab-separated lines, caption first, and exports as a CSV file. Buttons act
// on the column selected, else on the current general.
//
// The whole session (every general) exports as one session file, and a
// session file (either version) imports: its generals come after the ones
// there, and a file that cannot be used is refused with the reason.

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTableWidget;
class SessionKeeper;
class TForm1;

class GeneralsPage : public QWidget {
    Q_OBJECT

public:
    // Appends itself to the form's pages.
    GeneralsPage(TForm1 *form, SessionKeeper *keeper);

    QTableWidget *table() const { return table_; }
    QPushButton *button(const char *objectName) const;

    // The table as rows of texts: a caption, then one text per general.
    QList<QStringList> rows() const;

    void addEmpty();
    void addCopy();
    void switchToSelected();
    // Ask first; the rename also asks for the name.
    void renameSelected();
    void removeSelected();
    void copyTable();
    void exportTable();
    bool exportFile(const QString &path);
    void exportSession();
    bool exportSessionFile(const QString &path);
    void importSession();
    bool importSessionFile(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshIfShown();
    // The selected general's index, else the current one's.
    qsizetype selected() const;
    bool askRemove(const QString &question);
    void warn(const QString &title, const QString &text, const QString &objectName);

    TForm1 *form_;
    SessionKeeper *keeper_;
    QTableWidget *table_;
    qsizetype shownCount_ = 0;
    qsizetype shownCurrent_ = 0;
};
