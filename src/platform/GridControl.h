#pragma once
// The grid control: a table view widget that shows its one GridTableView and
// lets the user edit, insert and delete records the way a data grid does.
//
// Keys: typing, F2, Enter or a double click start an edit; Enter or Tab
// keep it, Esc drops it; Tab and the arrow keys move between cells; Delete
// empties the focused cell; Insert adds an empty record above the focused
// one; Ctrl+Delete deletes the focused record after asking. Tab on the last
// cell, and Shift+Tab on the first, pass the focus on to the next control.
// A mouse drag or Shift with the arrows selects a block of cells; Ctrl+C
// copies it and Ctrl+V pastes a block at its top left cell (or the focused
// one) as spreadsheets do; Ctrl+O imports the records from a CSV file and
// Ctrl+S exports them to one (platform/GridTransfer.h has the rules); after
// an import or a paste the control says so (recordsReplaced), so that the
// values can be computed at once. The
// context menu offers the same commands. Moving past the last record never
// adds one. A record the user inserts and leaves without entering anything
// is removed again once the focus moves to another record; records the
// program creates are never removed that way.

#include <QPersistentModelIndex>
#include <QRect>
#include <QTableView>

// Users of the control work with its view, columns and store: one include.
#include "GridTableView.h"

class QAction;

class GridControl : public QTableView {
    Q_OBJECT

public:
    explicit GridControl(QWidget *parent = nullptr);

    // Created with the control, for its life.
    GridTableView *View() const { return view_; }

    // The context menu's commands, also bound to Insert, Ctrl+Delete, Ctrl+C,
    // Ctrl+V, Ctrl+O and Ctrl+S.
    QAction *insertRecordAction() const { return insertRecordAction_; }
    QAction *deleteRecordAction() const { return deleteRecordAction_; }
    QAction *copyAction() const { return copyAction_; }
    QAction *pasteAction() const { return pasteAction_; }
    QAction *importAction() const { return importAction_; }
    QAction *exportAction() const { return exportAction_; }

    void insertRecord();
    void deleteRecord();
    void copyCells();
    void pasteCells();
    // Ask for a file, then import or export it.
    void importFromChosenFile();
    void exportToChosenFile();
    // The same without asking; a failure is shown in a box. True when done.
    bool importFile(const QString &path);
    bool exportFile(const QString &path);

signals:
    // An import or a paste wrote records: their values are owed.
    void recordsReplaced();

public:
    // Points the player at a cell to correct: scrolls to it, makes it the
    // current and only selected cell, gives the grid the focus and marks the
    // cell with a red frame and `tip` as its tooltip until its text changes.
    void markCell(int row, int column, const QString &tip);
    // The marked cell; invalid when none is.
    QModelIndex markedCell() const { return marked_; }

    // Typing in a read-only cell would otherwise jump to the next record
    // starting with that letter, leaving the focused record by accident.
    void keyboardSearch(const QString &search) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    bool confirmDelete();
    void commitEdit();
    // Columns across, records down; empty when nothing is selected or focused.
    QRect selectedBlock() const;
    void showRefusal(const QString &title, const QString &text);
    void dropLeftInsertedRecord();
    void fitRowHeight();
    void updateRow(int row);

    GridTableView *view_;
    QAction *insertRecordAction_;
    QAction *deleteRecordAction_;
    QAction *copyAction_;
    QAction *pasteAction_;
    QAction *importAction_;
    QAction *exportAction_;
    // The record the user inserted last, while nothing has been entered in it.
    QPersistentModelIndex insertedRecord_;
    QPersistentModelIndex marked_;
    QString markTip_;
    // Header and scroll bar geometry owed since the control was last hidden.
    bool geometriesPending_ = false;
};
