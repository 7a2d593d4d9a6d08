#include "GridControl.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "GridDelegates.h"
#include "GridTableView.h"

using namespace Qt::StringLiterals;

GridControl::GridControl(QWidget *parent)
    : QTableView(parent),
      view_(new GridTableView(this)),
      insertRecordAction_(new QAction(u"插入记录"_s, this)),
      deleteRecordAction_(new QAction(u"删除记录"_s, this))
{
    GridDataController *store = view_->DataController();
    setModel(store);
    setItemDelegate(new GridItemDelegate(this));

    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(true);
    setSortingEnabled(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);

    // A header only names its column: a click neither sorts nor shows a
    // pressed look that promises it would. Columns keep their order but can
    // be widened.
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // No record numbers: the columns start at the left edge, as designed.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowHeight();

    connect(store, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex &, int first, int last) {
        for (int item = first; item <= last; ++item)
            setColumnWidth(item, view_->Columns().at(item)->width());
    });
    connect(store, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (insertedRecord_.isValid() && topLeft.row() <= insertedRecord_.row()
                    && insertedRecord_.row() <= bottomRight.row())
                    insertedRecord_ = QPersistentModelIndex();
            });

    // The keys are handled in keyPressEvent (so that an open editor keeps
    // them); the shortcuts here only label the menu entries.
    insertRecordAction_->setShortcut(QKeySequence(Qt::Key_Insert));
    insertRecordAction_->setShortcutContext(Qt::WidgetShortcut);
    insertRecordAction_->setShortcutVisibleInContextMenu(true);
    deleteRecordAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    deleteRecordAction_->setShortcutContext(Qt::WidgetShortcut);
    deleteRecordAction_->setShortcutVisibleInContextMenu(true);
    connect(insertRecordAction_, &QAction::triggered, this, &GridControl::insertRecord);
    connect(deleteRecordAction_, &QAction::triggered, this, &GridControl::deleteRecord);
}

void GridControl::insertRecord()
{
    // A record left behind whose removal is still queued goes first, so that
    // it cannot outlive the mark moving on to the new one.
    dropLeftInsertedRecord();
    QAbstractItemModel *store = model();
    const QModelIndex current = currentIndex();
    // A second insert on a still untouched record would only queue up
    // another record to discard.
    if (insertedRecord_.isValid() && current.isValid() && current.row() == insertedRecord_.row())
        return;
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    if (!store->insertRows(row, 1))
        return;
    insertedRecord_ = store->index(row, 0);
    setCurrentIndex(store->index(row, column));
}

void GridControl::deleteRecord()
{
    const QPersistentModelIndex current = currentIndex();
    if (!current.isValid() || !confirmDelete())
        return;
    // The box ran an event loop of its own; the record may be gone by now.
    if (current.isValid())
        model()->removeRows(current.row(), 1);
}

bool GridControl::confirmDelete()
{
    QMessageBox box(QMessageBox::Question, u"确认"_s, u"删除这条记录吗？"_s,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(u"是(&Y)"_s);
    box.button(QMessageBox::No)->setText(u"否(&N)"_s);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void GridControl::keyboardSearch(const QString &)
{
}

void GridControl::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_Insert:
            if (modifiers == Qt::NoModifier) {
                insertRecord();
                event->accept();
                return;
            }
            break;
        case Qt::Key_Delete:
            if (modifiers == Qt::ControlModifier) {
                deleteRecord();
                event->accept();
                return;
            }
            if (modifiers == Qt::NoModifier) {
                const QModelIndex current = currentIndex();
                if (current.isValid() && (current.flags() & Qt::ItemIsEditable))
                    model()->setData(current, QStringLiteral(""), Qt::EditRole);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Item views only report activation on Enter; a grid edits.
            if (modifiers == Qt::NoModifier) {
                edit(currentIndex(), EditKeyPressed, event);
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridControl::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex clicked = indexAt(event->pos());
        if (clicked.isValid())
            setCurrentIndex(clicked);
    } else if (currentIndex().isValid()) {
        where = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    }
    deleteRecordAction_->setEnabled(currentIndex().isValid());
    QMenu menu(this);
    menu.addAction(insertRecordAction_);
    menu.addAction(deleteRecordAction_);
    menu.exec(where);
    event->accept();
}

void GridControl::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base commits an open editor of the previous cell first, so an
    // entry typed there counts before the inserted record is judged.
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row()) {
        updateRow(previous.row());
        updateRow(current.row());
    }
    // Removing rows from inside the selection model's own notification
    // would leave it handing stale indexes to later listeners.
    if (insertedRecord_.isValid() && current.row() != insertedRecord_.row())
        QTimer::singleShot(0, this, &GridControl::dropLeftInsertedRecord);
}

QModelIndex GridControl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // The table view wraps Tab from the last cell round to the first record,
    // a jump of a hundred records; staying put lets the focus move on to the
    // next control instead.
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const QAbstractItemModel *store = model();
        const bool atEnd = current.row() == store->rowCount() - 1 && current.column() == store->columnCount() - 1;
        const bool atStart = current.row() == 0 && current.column() == 0;
        if ((cursorAction == MoveNext && atEnd) || (cursorAction == MovePrevious && atStart))
            return current;
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void GridControl::dropLeftInsertedRecord()
{
    if (!insertedRecord_.isValid())
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == insertedRecord_.row())
        return;
    const int row = insertedRecord_.row();
    insertedRecord_ = QPersistentModelIndex();
    model()->removeRows(row, 1);
}

void GridControl::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void GridControl::updateGeometries()
{
    // Sizing the header measures every caption in bold, which loads a font
    // of its own; a grid on a page nobody has opened yet needs none of it,
    // and a window's first frame should not wait for it.
    if (!isVisible()) {
        geometriesPending_ = true;
        return;
    }
    geometriesPending_ = false;
    QTableView::updateGeometries();
}

void GridControl::showEvent(QShowEvent *event)
{
    if (geometriesPending_)
        updateGeometries();
    QTableView::showEvent(event);
}

void GridControl::fitRowHeight()
{
    // Compact rows: the text line plus a few pixels for the editor's margins.
    const int height = fontMetrics().height() + 6;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void GridControl::updateRow(int row)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}
