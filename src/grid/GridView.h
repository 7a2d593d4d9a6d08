#pragma once
// The grid's view: a table view widget that shows its one GridColumns (the
// columns and the model behind them) and lets the user edit, insert and
// delete records the way a data grid does.
//
// Keys: typing, F2 or a double click start an edit; Enter or Tab keep it,
// Esc drops it; Enter (Shift+Enter), with or without an edit, goes down
// (up) a record, as in a spreadsheet; Tab and the arrow keys move between
// cells; Delete
// empties every editable cell of the selection; Insert adds an empty record
// above the focused one; Ctrl+Delete deletes the focused record after
// asking. Ctrl+Z undoes and Ctrl+Y (or Ctrl+Shift+Z) redoes each change the
// user made: an edit, a paste, a cut, a clear, an insert, a delete, an
// import; changes the program makes (values, a restored session) are none. Tab on the last
// cell, and Shift+Tab on the first, pass the focus on to the next control.
// A mouse drag or Shift with the arrows selects a block of cells; Ctrl+C
// copies it, Ctrl+X cuts it, and Ctrl+V pastes a block at its top left cell
// (or the focused one) as spreadsheets do, or fills the whole selection
// with one copied value; Ctrl+O imports the records from a CSV file and
// Ctrl+S exports them to one (grid/GridTransfer.h has the rules, the
// owner's FileFormat the rest); after an import or a paste the view says so
// (recordsReplaced), so that the values can be computed at once; so it does
// after an undo or a redo. An import shows its first record, selected. The
// columns of free text widen with the view; a text too long for its cell
// shows whole as the cell's tooltip. The
// context menu offers the same commands. Moving past the last record never
// adds one. A record the user inserts and leaves without entering anything
// is removed again once the focus moves to another record; records the
// program creates are never removed that way.

#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QTableView>

#include <functional>
#include <optional>

// Users of the view work with its columns and model: one include.
#include "grid/GridColumns.h"
#include "grid/GridTransfer.h"
#include "platform/ErrorMark.h"

class QAction;
class QUndoStack;

class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);

    // Created with the view, for its life.
    GridColumns *columns() const { return columns_; }

    // What the records are as a file, and how a list cell's text is read;
    // until it is set the grid imports nothing.
    void setFileFormat(const gridtransfer::FileFormat &format) { fileFormat_ = format; }

    // Why the grid cannot hold `records` records, e.g. beside what other
    // grids of its owner hold; empty when it can. Every change that adds
    // records (an insert, a paste, an import, an undo or a redo) asks it
    // first and, refused, says so and changes nothing.
    using RecordLimit = std::function<QString(int records)>;
    void setRecordLimit(RecordLimit limit) { recordLimit_ = std::move(limit); }

    // Turns a pasted text into a record's cells (tab-separated) to paste at
    // the start of the record the paste lands on, e.g. a friend's share link
    // as a bond; none: the text pastes as it is; an empty text: nothing is
    // pasted (the filter told the user why, or the user cancelled).
    using PasteFilter = std::function<std::optional<QString>(const QString &text)>;
    void setPasteFilter(PasteFilter filter) { pasteFilter_ = std::move(filter); }

    // The context menu's commands, also bound to Insert, Ctrl+Delete, Ctrl+C,
    // Ctrl+V, Ctrl+O and Ctrl+S.
    QAction *insertRecordAction() const { return insertRecordAction_; }
    QAction *deleteRecordAction() const { return deleteRecordAction_; }
    QAction *copyAction() const { return copyAction_; }
    QAction *cutAction() const { return cutAction_; }
    QAction *undoAction() const { return undoAction_; }
    QAction *redoAction() const { return redoAction_; }
    // The user's changes to the records; cleared when the program replaces
    // them all (a reset).
    QUndoStack *undoStack() const { return undoStack_; }
    QAction *pasteAction() const { return pasteAction_; }
    QAction *importAction() const { return importAction_; }
    QAction *exportAction() const { return exportAction_; }

    // Stores what is typed into an open cell editor and closes it.
    void commitEdit();

    void insertRecord();
    void deleteRecord();
    void copyCells();
    void cutCells();
    void clearCells();
    void pasteCells();
    // Ask for a file, then import or export it.
    void importFromChosenFile();
    void exportToChosenFile();
    // The folder the file dialogs open in: the one a file was last chosen in
    // while it exists, else Documents, else home; never a folder that is
    // not there (a dialog would take its name for a file name).
    QString dialogFolder() const;
    QString lastFolder() const { return lastFolder_; }
    void setLastFolder(const QString &folder) { lastFolder_ = folder; }

    // The same for a path; a failure is shown in a box. An import over
    // records that hold anything asks first. True when done.
    bool importFile(const QString &path);
    bool exportFile(const QString &path);

signals:
    // An import or a paste wrote records: their values are owed.
    void recordsReplaced();

public:
    // Points the player at a cell to correct: scrolls to it, makes it the
    // current and only selected cell, gives the grid the focus and marks the
    // cell with a red frame and `tip` (in a balloon below it, as its tooltip
    // and as the grid's accessible description) until its text changes.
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
    void scrollContentsBy(int dx, int dy) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool confirmDelete();
    bool confirmReplace();
    bool ask(const QString &title, const QString &question, QMessageBox::StandardButton preset);
    // Runs a change of the records and makes it one step to undo.
    template <class Change>
    void recorded(const QString &text, Change &&change, int kind = 0);
    void clearBlock(const QString &text);
    void showRecords(const QList<QStringList> &records, const QList<QStringList> &from);
    void commitData(QWidget *editor) override;
    // Columns across, records down; empty when nothing is selected or focused.
    QRect selectedBlock() const;
    void showRefusal(const QString &title, const QString &text);
    // The limit's refusal of `records` records; empty when they fit.
    QString recordsRefusal(int records) const;
    // Undoes or redoes the next step unless it would add records past the limit.
    void stepThrough(bool back);
    void dropLeftInsertedRecord();
    void fitRowHeight();
    void fitColumns();
    void moveDown(int by);
    void unmark();
    void placeBalloon();
    void updateRow(int row);

    GridColumns *columns_;
    gridtransfer::FileFormat fileFormat_;
    PasteFilter pasteFilter_;
    RecordLimit recordLimit_;
    QAction *insertRecordAction_;
    QAction *deleteRecordAction_;
    QAction *copyAction_;
    QAction *cutAction_;
    QAction *pasteAction_;
    QAction *importAction_;
    QAction *exportAction_;
    QUndoStack *undoStack_;
    QAction *undoAction_;
    QAction *redoAction_;
    // The record the user inserted last, while nothing has been entered in it.
    QPersistentModelIndex insertedRecord_;
    QString lastFolder_;
    QPersistentModelIndex marked_;
    QString markTip_;
    QPointer<TipBalloon> balloon_;
    // Header and scroll bar geometry owed since the view was last hidden.
    bool geometriesPending_ = false;
};
