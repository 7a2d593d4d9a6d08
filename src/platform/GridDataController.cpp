/*
 * Keeps a grid's records as rows of text cells and serves them to Qt views as a flat, single-level
 * table model. Program code uses the capitalised methods, which throw EGridError on a bad record
 * or item index, while views use the QAbstractTableModel overrides. Both paths change records
 * through insertRows, removeRows, store or SetRecords, which announce the change to views. Columns
 * are only appended, and appendColumn pads every existing record with the new column's default
 * text.
 */
#include "GridDataController.h"

#include "GridColumn.h"

namespace {

// A null QString compares equal to the empty one but reads as "no value" to
// QVariant-minded code; the store hands out real empty texts only.
QString asText(const QString &text)
{
    // Returns a real empty text instead of a null one, so a stored cell is never null.
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

GridDataController::GridDataController(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int GridDataController::RecordCount() const
{
    return static_cast<int>(records_.size());
}

void GridDataController::SetRecords(const QList<QStringList> &records)
{
    // With an unchanged record count, the cells are replaced in place and a single dataChanged
    // covers the whole table. Views then keep their current cell and selection, which a model
    // reset would clear.
    if (records.size() == records_.size()) {
        records_ = records;
        if (!records_.isEmpty())
            emit dataChanged(index(0, 0), index(RecordCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    records_ = records;
    endResetModel();
}

void GridDataController::SetRecordCount(int count)
{
    // A negative count throws before anything changes. Growing appends fresh records at the end
    // and shrinking drops the last ones: for example, 3 records with count 5 calls insertRows(3,
    // 2).
    if (count < 0)
        throw EGridError(u"RecordCount out of range");
    const int current = RecordCount();
    if (count > current)
        insertRows(current, count - current);
    else if (count < current)
        removeRows(count, current - count);
}

QString GridDataController::GetValue(int recordIndex, int itemIndex) const
{
    checkRecordIndex(recordIndex);
    checkItemIndex(itemIndex);
    return records_[recordIndex][itemIndex];
}

void GridDataController::SetValue(int recordIndex, int itemIndex, const QString &value)
{
    checkRecordIndex(recordIndex);
    checkItemIndex(itemIndex);
    // A null value is stored as the empty text, the same as asText does for setData.
    store(recordIndex, itemIndex, asText(value));
}

void GridDataController::SetValue(int recordIndex, int itemIndex, QStringView value)
{
    checkRecordIndex(recordIndex);
    checkItemIndex(itemIndex);
    // Comparing against the view first means an unchanged cell costs no string copy.
    if (records_[recordIndex][itemIndex] == value)
        return;
    store(recordIndex, itemIndex, value.toString());
}

void GridDataController::InsertRecord(int before)
{
    // before may equal RecordCount(), which appends a record after the last one.
    if (before < 0 || before > RecordCount())
        throw EGridError(u"RecordIndex out of range");
    insertRows(before, 1);
}

void GridDataController::DeleteRecord(int recordIndex)
{
    checkRecordIndex(recordIndex);
    removeRows(recordIndex, 1);
}

GridColumn *GridDataController::column(int itemIndex) const
{
    // An index out of range gives nullptr instead of throwing, so headerData can ask for any
    // section.
    return itemIndex >= 0 && itemIndex < columns_.size() ? columns_[itemIndex] : nullptr;
}

void GridDataController::appendColumn(GridColumn *column)
{
    const int item = static_cast<int>(columns_.size());
    beginInsertColumns(QModelIndex(), item, item);
    columns_.append(column);
    // The padding happens between beginInsertColumns and endInsertColumns, so views never see a
    // column that some record lacks a cell for.
    for (QStringList &record : records_)
        record.append(column->defaultText());
    endInsertColumns();
}

int GridDataController::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a child level, which this flat table never has.
    return parent.isValid() ? 0 : RecordCount();
}

int GridDataController::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridDataController::data(const QModelIndex &index, int role) const
{
    if (!holds(index))
        return {};
    // Only the display and edit roles carry the cell text; other roles get an invalid QVariant.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return records_[index.row()][index.column()];
    return {};
}

bool GridDataController::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    if (!holds(index))
        return false;
    const GridColumn *target = columns_[index.column()];
    const QString text = asText(value.toString());
    // Label cells refuse every edit. FixedList cells take the empty text or one of the column's
    // items. Text cells take anything.
    switch (target->editor()) {
    case GridColumn::Label:
        return false;
    case GridColumn::FixedList:
        if (!text.isEmpty() && !target->items().contains(text))
            return false;
        break;
    case GridColumn::Text:
        break;
    }
    store(index.row(), index.column(), text);
    return true;
}

Qt::ItemFlags GridDataController::flags(const QModelIndex &index) const
{
    if (!holds(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (columns_[index.column()]->editor() != GridColumn::Label)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant GridDataController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (const GridColumn *header = column(section))
            return header->caption();
        return {};
    }
    if (section >= 0 && section < RecordCount())
        return section + 1;
    return {};
}

bool GridDataController::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal RecordCount(), which appends. Each new record is a copy of freshRecord(): for
    // example, row 2 and count 3 announce rows 2 to 4.
    if (parent.isValid() || row < 0 || row > RecordCount() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    records_.insert(row, count, freshRecord());
    endInsertRows();
    return true;
}

bool GridDataController::removeRows(int row, int count, const QModelIndex &parent)
{
    // The bound is written as count > RecordCount() - row, so row + count is never formed. For
    // example, with 5 records, row 3 allows at most count 2.
    if (parent.isValid() || row < 0 || count < 1 || count > RecordCount() - row)
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    records_.remove(row, count);
    endRemoveRows();
    return true;
}

bool GridDataController::holds(const QModelIndex &index) const
{
    // index.model() == this rejects indexes from other models. The row and column bounds reject
    // indexes that outlived a removal.
    return index.isValid() && index.model() == this && !index.parent().isValid()
        && index.row() < RecordCount() && index.column() < columns_.size();
}

QStringList GridDataController::freshRecord() const
{
    QStringList record;
    record.reserve(columns_.size());
    // Cells follow column order, each holding that column's default text.
    for (const GridColumn *each : columns_)
        record.append(each->defaultText());
    return record;
}

void GridDataController::checkRecordIndex(int recordIndex) const
{
    if (recordIndex < 0 || recordIndex >= RecordCount())
        throw EGridError(u"RecordIndex out of range");
}

void GridDataController::checkItemIndex(int itemIndex) const
{
    if (itemIndex < 0 || itemIndex >= columns_.size())
        throw EGridError(u"ItemIndex out of range");
}

void GridDataController::store(int recordIndex, int itemIndex, const QString &text)
{
    // The reference is taken after the caller's index checks, so both indexes are in range here.
    QString &cell = records_[recordIndex][itemIndex];
    // An unchanged cell stays quiet: views need no repaint, and a write of
    // the same text is no entry into a record the user has just inserted.
    if (cell == text)
        return;
    cell = text;
    const QModelIndex changed = index(recordIndex, itemIndex);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}
