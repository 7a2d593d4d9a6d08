#include "GridControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "GridDelegates.h"
#include "GridTableView.h"
#include "GridTransfer.h"

using namespace Qt::StringLiterals;

GridControl::GridControl(QWidget *parent)
    : QTableView(parent),
      view_(new GridTableView(this)),
      insertRecordAction_(new QAction(u"插入记录"_s, this)),
      deleteRecordAction_(new QAction(u"删除记录"_s, this)),
      copyAction_(new QAction(u"复制"_s, this)),
      pasteAction_(new QAction(u"粘贴"_s, this)),
      importAction_(new QAction(u"从 CSV 文件导入…"_s, this)),
      exportAction_(new QAction(u"导出到 CSV 文件…"_s, this))
{
    GridDataController *store = view_->DataController();
    setModel(store);
    setItemDelegate(new GridItemDelegate(this));

    setSelectionMode(ContiguousSelection);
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
                if (marked_.isValid() && QItemSelectionRange(topLeft, bottomRight).contains(marked_)) {
                    updateRow(marked_.row());
                    marked_ = QPersistentModelIndex();
                }
            });

    // The keys are handled in keyPressEvent (so that an open editor keeps
    // them); the shortcuts here only label the menu entries.
    const auto bind = [this](QAction *action, const QKeySequence &keys, void (GridControl::*command)()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, command);
    };
    bind(insertRecordAction_, QKeySequence(Qt::Key_Insert), &GridControl::insertRecord);
    bind(deleteRecordAction_, QKeySequence(Qt::CTRL | Qt::Key_Delete), &GridControl::deleteRecord);
    bind(copyAction_, QKeySequence::Copy, &GridControl::copyCells);
    bind(pasteAction_, QKeySequence::Paste, &GridControl::pasteCells);
    bind(importAction_, QKeySequence::Open, &GridControl::importFromChosenFile);
    bind(exportAction_, QKeySequence::Save, &GridControl::exportToChosenFile);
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
    if (!current.isValid())
        return;
    const int row = current.row();
    const int column = current.column();
    model()->removeRows(row, 1);
    // The focus goes on to the next record, or to the new last one; a block
    // selection would otherwise leave it on the record before.
    if (model()->rowCount() > 0)
        setCurrentIndex(model()->index(std::min(row, model()->rowCount() - 1), column));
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

void GridControl::commitEdit()
{
    // What the user has typed into an open editor counts, and it must not
    // land later on top of what a paste or an import wrote.
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QRect GridControl::selectedBlock() const
{
    // The selection is contiguous: one block, however many ranges it took
    // to make it.
    QRect block;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        block |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    if (block.isEmpty() && currentIndex().isValid())
        block = QRect(currentIndex().column(), currentIndex().row(), 1, 1);
    return block;
}

void GridControl::copyCells()
{
    commitEdit();
    const QRect block = selectedBlock();
    if (!block.isEmpty())
        QApplication::clipboard()->setText(
            gridtransfer::copyBlock(*view_->DataController(), block.top(), block.left(), block.bottom(), block.right()));
}

void GridControl::pasteCells()
{
    commitEdit();
    const QString text = QApplication::clipboard()->text();
    // At the block's top left cell, as a spreadsheet pastes; into an empty
    // grid at the start.
    const QRect block = selectedBlock();
    const int row = block.isEmpty() ? 0 : block.top();
    const int column = block.isEmpty() ? 0 : block.left();
    const gridtransfer::Pasted pasted = gridtransfer::pasteBlock(*view_->DataController(), row, column, text);
    if (!pasted.error.isEmpty()) {
        showRefusal(u"粘贴"_s, pasted.error);
        return;
    }
    if (pasted.rows == 0)
        return;
    // The pasted block stays selected, as in a spreadsheet.
    setCurrentIndex(model()->index(row, column));
    selectionModel()->select(QItemSelection(model()->index(row, column),
                                            model()->index(row + pasted.rows - 1, column + pasted.columns - 1)),
                             QItemSelectionModel::ClearAndSelect);
    emit recordsReplaced();
}

void GridControl::importFromChosenFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, u"导入朋友圈"_s, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        u"CSV 文件 (*.csv);;文本文件 (*.txt *.tsv);;所有文件 (*)"_s);
    if (!path.isEmpty())
        importFile(path);
}

void GridControl::exportToChosenFile()
{
    QFileDialog dialog(this, u"导出朋友圈"_s, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       u"CSV 文件 (*.csv)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"csv"_s);
    dialog.selectFile(u"朋友圈.csv"_s);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        exportFile(dialog.selectedFiles().constFirst());
}

bool GridControl::importFile(const QString &path)
{
    commitEdit();
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showRefusal(u"导入"_s, u"无法读取文件“%1”：%2"_s.arg(shown, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showRefusal(u"导入"_s, u"无法读取文件“%1”：%2"_s.arg(shown, file.errorString()));
        return false;
    }
    const QString error = gridtransfer::importFile(*view_->DataController(), bytes);
    if (!error.isEmpty()) {
        showRefusal(u"导入"_s, u"文件“%1”\n"_s.arg(shown) + error);
        return false;
    }
    // Every record is rewritten; a record the user inserted is now the
    // file's, not one to drop when the focus leaves it.
    insertedRecord_ = QPersistentModelIndex();
    emit recordsReplaced();
    return true;
}

bool GridControl::exportFile(const QString &path)
{
    commitEdit();
    QSaveFile file(path);
    const QByteArray bytes = gridtransfer::exportFile(*view_->DataController());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showRefusal(u"导出"_s, u"无法写入文件“%1”：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void GridControl::showRefusal(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(u"确定"_s);
    box.exec();
}

void GridControl::markCell(int row, int column, const QString &tip)
{
    const QModelIndex index = model()->index(row, column);
    if (!index.isValid())
        return;
    commitEdit();
    marked_ = index;
    markTip_ = tip;
    // On a page not shown the mark waits for the player to come back.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index, PositionAtCenter);
    updateRow(row);
}

bool GridControl::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && marked_.isValid()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (indexAt(help->pos()) == QModelIndex(marked_)) {
            QToolTip::showText(help->globalPos(), markTip_, viewport(), visualRect(marked_));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

void GridControl::keyboardSearch(const QString &)
{
}

void GridControl::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (state() != EditingState) {
        const std::pair<QKeySequence::StandardKey, void (GridControl::*)()> commands[] = {
            {QKeySequence::Copy, &GridControl::copyCells},
            {QKeySequence::Paste, &GridControl::pasteCells},
            {QKeySequence::Open, &GridControl::importFromChosenFile},
            {QKeySequence::Save, &GridControl::exportToChosenFile},
        };
        for (const auto &[keys, command] : commands) {
            if (event->matches(keys)) {
                (this->*command)();
                event->accept();
                return;
            }
        }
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
        // A click inside the selected block keeps it, for copying.
        const QModelIndex clicked = indexAt(event->pos());
        if (clicked.isValid() && selectionModel()->isSelected(clicked))
            selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::NoUpdate);
        else if (clicked.isValid())
            setCurrentIndex(clicked);
    } else if (currentIndex().isValid()) {
        where = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    }
    deleteRecordAction_->setEnabled(currentIndex().isValid());
    copyAction_->setEnabled(currentIndex().isValid());
    pasteAction_->setEnabled(!QApplication::clipboard()->text().isEmpty());
    QMenu menu(this);
    menu.addActions({insertRecordAction_, deleteRecordAction_});
    menu.addSeparator();
    menu.addActions({copyAction_, pasteAction_});
    menu.addSeparator();
    menu.addActions({importAction_, exportAction_});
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
