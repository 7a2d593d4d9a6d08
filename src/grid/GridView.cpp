#include "grid/GridView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QToolTip>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <utility>

#include "front_core/circle_file.h"
#include "front_core/circle_io.h"
#include "grid/GridColumns.h"
#include "grid/GridDelegates.h"
#include "grid/GridTransfer.h"

using namespace Qt::StringLiterals;

namespace {

// One change of the records, kept as all the records before and after it:
// undone and redone cell for cell, whatever the change was.
class RecordsChange : public QUndoCommand {
public:
    enum Kind { Other, Insert, DropInserted };
    using Show = std::function<void(const QList<QStringList> &, const QList<QStringList> &)>;

    RecordsChange(const QString &text, QList<QStringList> before, QList<QStringList> after, int kind, Show show)
        : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), kind_(kind), show_(std::move(show))
    {
    }

    int id() const override { return 1; }
    // A record inserted and dropped again untouched is no change at all.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const RecordsChange *>(other);
        if (kind_ != Insert || next->kind_ != DropInserted)
            return false;
        after_ = next->after_;
        setObsolete(before_ == after_);
        return true;
    }
    const QList<QStringList> &before() const { return before_; }
    const QList<QStringList> &after() const { return after_; }
    void undo() override { show_(before_, after_); }
    void redo() override
    {
        // Pushed after the change was made.
        if (std::exchange(made_, false))
            return;
        show_(after_, before_);
    }

private:
    QList<QStringList> before_;
    QList<QStringList> after_;
    int kind_;
    Show show_;
    bool made_ = true;
};

}  // namespace

GridView::GridView(QWidget *parent)
    : QTableView(parent),
      columns_(new GridColumns(this)),
      insertRecordAction_(new QAction(u"插入记录"_s, this)),
      deleteRecordAction_(new QAction(u"删除记录"_s, this)),
      copyAction_(new QAction(u"复制"_s, this)),
      cutAction_(new QAction(u"剪切"_s, this)),
      pasteAction_(new QAction(u"粘贴"_s, this)),
      importAction_(new QAction(u"从 CSV 文件导入…"_s, this)),
      exportAction_(new QAction(u"导出到 CSV 文件…"_s, this)),
      undoStack_(new QUndoStack(this))
{
    undoAction_ = undoStack_->createUndoAction(this, u"撤销"_s);
    redoAction_ = undoStack_->createRedoAction(this, u"重做"_s);
    // The actions step through the records' history here, where a step that
    // would pass the record limit is refused.
    for (QAction *action : {undoAction_, redoAction_}) {
        disconnect(action, &QAction::triggered, undoStack_, nullptr);
        connect(action, &QAction::triggered, this, [this, action] { stepThrough(action == undoAction_); });
    }
    GridModel *store = columns_->DataController();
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

    connect(store, &QAbstractItemModel::columnsInserted, this, [this] { fitColumns(); });
    connect(store, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (insertedRecord_.isValid() && topLeft.row() <= insertedRecord_.row()
                    && insertedRecord_.row() <= bottomRight.row())
                    insertedRecord_ = QPersistentModelIndex();
                if (marked_.isValid() && QItemSelectionRange(topLeft, bottomRight).contains(marked_)) {
                    updateRow(marked_.row());
                    unmark();
                }
            });

    // The keys are handled in keyPressEvent (so that an open editor keeps
    // them); the shortcuts here only label the menu entries.
    const auto bind = [this](QAction *action, const QKeySequence &keys, void (GridView::*command)()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, command);
    };
    bind(insertRecordAction_, QKeySequence(Qt::Key_Insert), &GridView::insertRecord);
    bind(deleteRecordAction_, QKeySequence(Qt::CTRL | Qt::Key_Delete), &GridView::deleteRecord);
    bind(copyAction_, QKeySequence::Copy, &GridView::copyCells);
    bind(cutAction_, QKeySequence::Cut, &GridView::cutCells);
    for (QAction *action : {undoAction_, redoAction_}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    bind(pasteAction_, QKeySequence::Paste, &GridView::pasteCells);
    bind(importAction_, QKeySequence::Open, &GridView::importFromChosenFile);
    bind(exportAction_, QKeySequence::Save, &GridView::exportToChosenFile);
}

void GridView::insertRecord()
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
    if (const std::string full = circlecsv::TooManyRecords(std::size_t(store->rowCount()) + 1); !full.empty()) {
        showRefusal(u"插入记录"_s, QString::fromStdString(full) + u'。');
        return;
    }
    if (const QString full = recordsRefusal(store->rowCount() + 1); !full.isEmpty()) {
        showRefusal(u"插入记录"_s, full);
        return;
    }
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    bool inserted = false;
    recorded(u"插入记录"_s, [&] { inserted = store->insertRows(row, 1); }, RecordsChange::Insert);
    if (!inserted)
        return;
    insertedRecord_ = store->index(row, 0);
    setCurrentIndex(store->index(row, column));
}

void GridView::deleteRecord()
{
    const QPersistentModelIndex current = currentIndex();
    if (!current.isValid() || !confirmDelete())
        return;
    // The box ran an event loop of its own; the record may be gone by now.
    if (!current.isValid())
        return;
    const int row = current.row();
    const int column = current.column();
    recorded(u"删除记录"_s, [&] { model()->removeRows(row, 1); });
    // The focus goes on to the next record, or to the new last one; a block
    // selection would otherwise leave it on the record before.
    if (model()->rowCount() > 0)
        setCurrentIndex(model()->index(std::min(row, model()->rowCount() - 1), column));
}

bool GridView::confirmDelete()
{
    return ask(u"确认"_s, u"删除这条记录吗？"_s, QMessageBox::No);
}

bool GridView::confirmReplace()
{
    return ask(u"导入"_s, fileFormat_.replaceQuestion, QMessageBox::Yes);
}

bool GridView::ask(const QString &title, const QString &question, QMessageBox::StandardButton preset)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(u"是(&Y)"_s);
    box.button(QMessageBox::No)->setText(u"否(&N)"_s);
    box.setDefaultButton(preset);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

template <class Change>
void GridView::recorded(const QString &text, Change &&change, int kind)
{
    GridModel *store = columns_->DataController();
    QList<QStringList> before = store->Records();
    change();
    if (store->Records() != before)
        undoStack_->push(new RecordsChange(text, std::move(before), store->Records(), kind,
                                           [this](const QList<QStringList> &records, const QList<QStringList> &from) {
                                               showRecords(records, from);
                                           }));
}

void GridView::commitData(QWidget *editor)
{
    recorded(u"编辑"_s, [&] { QTableView::commitData(editor); });
}

void GridView::showRecords(const QList<QStringList> &records, const QList<QStringList> &from)
{
    // An edit still open belongs to the records being left.
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == EditingState)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    insertedRecord_ = QPersistentModelIndex();
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    columns_->DataController()->SetRecords(records);
    if (records.isEmpty())
        return;
    // The focus goes to the first record that changed, to show what came back.
    qsizetype row = 0;
    while (row < records.size() - 1 && row < from.size() && records[row] == from[row])
        ++row;
    const QModelIndex cell = model()->index(int(row), column);
    setCurrentIndex(cell);
    scrollTo(cell);
    // The values are owed again, as after any change of the records.
    emit recordsReplaced();
}

void GridView::commitEdit()
{
    // What the user has typed into an open editor counts, and it must not
    // land later on top of what a paste or an import wrote.
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QRect GridView::selectedBlock() const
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

void GridView::copyCells()
{
    commitEdit();
    const QRect block = selectedBlock();
    if (!block.isEmpty())
        QApplication::clipboard()->setText(gridtransfer::copyBlock(*columns_->DataController(), block.top(),
                                                                   block.left(), block.bottom(), block.right()));
}

void GridView::cutCells()
{
    copyCells();
    clearBlock(u"剪切"_s);
}

void GridView::clearCells()
{
    clearBlock(u"清除"_s);
}

void GridView::clearBlock(const QString &text)
{
    commitEdit();
    const QRect block = selectedBlock();
    recorded(text, [&] {
        for (int row = block.top(); row <= block.bottom(); ++row)
            for (int column = block.left(); column <= block.right(); ++column)
                if (const QModelIndex cell = model()->index(row, column); cell.flags() & Qt::ItemIsEditable)
                    model()->setData(cell, u""_s, Qt::EditRole);
    });
}

void GridView::pasteCells()
{
    commitEdit();
    // At the block's top left cell, as a spreadsheet pastes; into an empty
    // grid at the start. One value fills the whole block.
    const QRect block = selectedBlock();
    const int row = block.isEmpty() ? 0 : block.top();
    int column = block.isEmpty() ? 0 : block.left();
    QSize selected = block.size();
    QString text = QApplication::clipboard()->text();
    if (std::optional<QString> record = pasteFilter_ ? pasteFilter_(text) : std::nullopt) {
        if (record->isEmpty())
            return;
        text = *record;
        column = 0;
        selected = {1, 1};
    }
    gridtransfer::Pasted pasted;
    recorded(u"粘贴"_s, [&] {
        pasted = gridtransfer::pasteBlock(*columns_->DataController(), row, column, selected.height(), selected.width(),
                                          text, fileFormat_, [this](int records) { return recordsRefusal(records); });
    });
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

void GridView::importFromChosenFile()
{
    if (!fileFormat_.read)
        return;
    const QString path = QFileDialog::getOpenFileName(this, fileFormat_.importTitle, dialogFolder(),
                                                      u"CSV 文件 (*.csv);;文本文件 (*.txt *.tsv);;所有文件 (*)"_s);
    if (path.isEmpty())
        return;
    lastFolder_ = QFileInfo(path).absolutePath();
    importFile(path);
}

void GridView::exportToChosenFile()
{
    QFileDialog dialog(this, fileFormat_.exportTitle, dialogFolder(), u"CSV 文件 (*.csv)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"csv"_s);
    if (fileFormat_.fileName)
        dialog.selectFile(fileFormat_.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(path).absolutePath();
    exportFile(path);
}

QString GridView::dialogFolder() const
{
    for (const QString &folder : {lastFolder_, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

bool GridView::importFile(const QString &path)
{
    if (!fileFormat_.read)
        return false;
    commitEdit();
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showRefusal(u"导入"_s, u"无法读取文件“%1”：%2"_s.arg(shown, file.errorString()));
        return false;
    }
    // A file over the limit is refused by its size, unread; one that grew
    // since is read one byte past the limit, which the core refuses.
    const std::u16string tooLarge = frontcore::FileTooLargeRefusal(std::size_t(std::max<qint64>(file.size(), 0)));
    if (!tooLarge.empty()) {
        showRefusal(u"导入"_s, u"文件“%1”\n"_s.arg(shown) + QString(reinterpret_cast<const QChar *>(tooLarge.data()),
                                                                      qsizetype(tooLarge.size())));
        return false;
    }
    const QByteArray bytes = file.read(qint64(circlecsv::kMaxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        showRefusal(u"导入"_s, u"无法读取文件“%1”：%2"_s.arg(shown, file.errorString()));
        return false;
    }
    const gridtransfer::Imported imported =
        gridtransfer::readFile(bytes, fileFormat_, columns_->DataController()->RecordCount());
    if (!imported.error.isEmpty()) {
        showRefusal(u"导入"_s, u"文件“%1”\n"_s.arg(shown) + imported.error);
        return false;
    }
    if (const QString full = recordsRefusal(int(imported.records.size())); !full.isEmpty()) {
        showRefusal(u"导入"_s, u"文件“%1”\n导入后"_s.arg(shown) + full +
                                    QString::fromUtf16(frontcore::kNothingImported.data(), qsizetype(frontcore::kNothingImported.size())));
        return false;
    }
    if (gridtransfer::holdsRecords(*columns_->DataController()) && !confirmReplace())
        return false;
    recorded(u"导入"_s, [&] { gridtransfer::importRecords(*columns_->DataController(), imported.records); });
    // Every record is rewritten; a record the user inserted is now the
    // file's, not one to drop when the focus leaves it.
    insertedRecord_ = QPersistentModelIndex();
    // The imported records start at the first: shown, and the first selected.
    const QModelIndex first = model()->index(0, 0);
    setCurrentIndex(first);
    selectionModel()->select(QItemSelection(first, model()->index(0, model()->columnCount() - 1)),
                             QItemSelectionModel::ClearAndSelect);
    scrollTo(first, PositionAtTop);
    emit recordsReplaced();
    return true;
}

bool GridView::exportFile(const QString &path)
{
    commitEdit();
    QSaveFile file(path);
    const GridModel &store = *columns_->DataController();
    const QByteArray bytes = fileFormat_.write ? fileFormat_.write(store.Records()) : gridtransfer::exportFile(store);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showRefusal(u"导出"_s, u"无法写入文件“%1”：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void GridView::showRefusal(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(u"确定"_s);
    box.exec();
}

QString GridView::recordsRefusal(int records) const
{
    // Fewer records than now never pass a limit the records now keep.
    return recordLimit_ && records > model()->rowCount() ? recordLimit_(records) : QString();
}

void GridView::stepThrough(bool back)
{
    const int at = undoStack_->index() - (back ? 1 : 0);
    if (const auto *step = static_cast<const RecordsChange *>(undoStack_->command(at))) {
        const QString full = recordsRefusal(int((back ? step->before() : step->after()).size()));
        if (!full.isEmpty()) {
            showRefusal(back ? u"撤销"_s : u"重做"_s, full);
            return;
        }
    }
    back ? undoStack_->undo() : undoStack_->redo();
}

void GridView::markCell(int row, int column, const QString &tip)
{
    const QModelIndex index = model()->index(row, column);
    if (!index.isValid())
        return;
    commitEdit();
    unmark();
    marked_ = index;
    markTip_ = tip;
    // On a page not shown the mark waits for the player to come back.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index, PositionAtCenter);
    updateRow(row);
    setAccessibleDescription(tip);
    if (!tip.isEmpty()) {
        balloon_ = new TipBalloon(viewport(), tip);
        placeBalloon();
    }
}

void GridView::unmark()
{
    marked_ = QPersistentModelIndex();
    markTip_.clear();
    setAccessibleDescription(QString());
    delete balloon_.data();
}

void GridView::placeBalloon()
{
    if (!balloon_)
        return;
    const QRect area = marked_.isValid() ? visualRect(marked_) : QRect();
    if (area.isEmpty() || !viewport()->rect().intersects(area))
        balloon_->hide();
    else
        balloon_->place(area);
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeBalloon();
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // The delegate ends an edit with Enter this way: the next record's cell
    // comes up, as in a spreadsheet.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        moveDown(1);
}

void GridView::moveDown(int by)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int row = std::clamp(current.row() + by, 0, model()->rowCount() - 1);
    setCurrentIndex(model()->index(row, current.column()));
}

void GridView::fitColumns()
{
    // The columns of free text (names, powers) share what the window gives
    // beyond the designed widths, in their proportions; the others keep theirs.
    const QList<GridColumn *> &columns = columns_->Columns();
    int designed = 0;
    int widening = 0;
    for (const GridColumn *column : columns) {
        designed += column->width();
        if (column->editor() == GridColumn::Text)
            widening += column->width();
    }
    const int extra = std::max(0, viewport()->width() - designed);
    for (int item = 0; item < columns.size(); ++item) {
        const GridColumn *column = columns.at(item);
        const bool widens = column->editor() == GridColumn::Text && widening > 0;
        setColumnWidth(item, column->width() + (widens ? extra * column->width() / widening : 0));
    }
}

bool GridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex cell = indexAt(help->pos());
        if (marked_.isValid() && cell == QModelIndex(marked_)) {
            QToolTip::showText(help->globalPos(), markTip_, viewport(), visualRect(marked_));
            return true;
        }
        // A text too long for its cell shows whole.
        const QString text = cell.data().toString();
        const QRect area = visualRect(cell);
        if (cell.isValid() && fontMetrics().horizontalAdvance(text) > area.width() - 6)
            QToolTip::showText(help->globalPos(), text, viewport(), area);
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::Resize)
        fitColumns();
    return QTableView::viewportEvent(event);
}

void GridView::keyboardSearch(const QString &)
{
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (state() != EditingState) {
        const std::pair<QKeySequence::StandardKey, void (GridView::*)()> commands[] = {
            {QKeySequence::Copy, &GridView::copyCells},
            {QKeySequence::Cut, &GridView::cutCells},
            {QKeySequence::Paste, &GridView::pasteCells},
            {QKeySequence::Open, &GridView::importFromChosenFile},
            {QKeySequence::Save, &GridView::exportToChosenFile},
        };
        for (const auto &[keys, command] : commands) {
            if (event->matches(keys)) {
                (this->*command)();
                event->accept();
                return;
            }
        }
        const QKeyCombination combination = event->keyCombination();
        for (QAction *action : {undoAction_, redoAction_}) {
            if (action->shortcuts().contains(QKeySequence(combination))
                || (action == undoAction_ && event->matches(QKeySequence::Undo))
                || (action == redoAction_ && event->matches(QKeySequence::Redo))) {
                action->trigger();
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
                clearCells();
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Down to the next record, up with Shift, as in a spreadsheet
            // (item views would only report an activation).
            if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
                moveDown(modifiers == Qt::NoModifier ? 1 : -1);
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

void GridView::contextMenuEvent(QContextMenuEvent *event)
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
    cutAction_->setEnabled(currentIndex().isValid());
    pasteAction_->setEnabled(!QApplication::clipboard()->text().isEmpty());
    QMenu menu(this);
    menu.addActions({undoAction_, redoAction_});
    menu.addSeparator();
    menu.addActions({insertRecordAction_, deleteRecordAction_});
    menu.addSeparator();
    menu.addActions({cutAction_, copyAction_, pasteAction_});
    menu.addSeparator();
    menu.addActions({importAction_, exportAction_});
    menu.exec(where);
    event->accept();
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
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
        QTimer::singleShot(0, this, &GridView::dropLeftInsertedRecord);
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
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

void GridView::dropLeftInsertedRecord()
{
    if (!insertedRecord_.isValid())
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == insertedRecord_.row())
        return;
    const int row = insertedRecord_.row();
    insertedRecord_ = QPersistentModelIndex();
    recorded(QString(), [&] { model()->removeRows(row, 1); }, RecordsChange::DropInserted);
}

void GridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

void GridView::updateGeometries()
{
    // Speed and memory (start-up benchmark: a bold font of 4 MB kept out of
    // the first frame): sizing the header measures every caption in bold; a
    // grid on a page nobody has opened yet needs none of it.
    if (!isVisible()) {
        geometriesPending_ = true;
        return;
    }
    geometriesPending_ = false;
    QTableView::updateGeometries();
}

void GridView::showEvent(QShowEvent *event)
{
    if (geometriesPending_)
        updateGeometries();
    QTableView::showEvent(event);
}

void GridView::fitRowHeight()
{
    // Compact rows: the text line plus a few pixels for the editor's margins.
    const int height = fontMetrics().height() + 6;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void GridView::updateRow(int row)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}
