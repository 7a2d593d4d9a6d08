/*
 * Holds a grid's records as lists of text, one cell per column, and serves them two ways. Program
 * code goes through the capitalised methods, which throw EGridError on a bad index and write any
 * text. Views go through the item-model overrides, which return false or an empty QVariant
 * instead, and refuse edits the column's editor kind does not allow. Both paths end in store(),
 * which signals only real changes. When the owner has set a current test, store() also marks the
 * record's label cells for repainting, struck through until the test passes again.
 */
#include "grid/GridModel.h"

#include <QFont>

#include "front_core/messages.h"
#include "grid/GridColumn.h"

namespace {

// A null QString compares equal to the empty one but reads as "no value" to
// QVariant-minded code; the model hands out real empty texts only.
QString asText(const QString &text)
{
    // QStringLiteral("") is a non-null empty string, so the result's isNull() is false.
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int GridModel::RecordCount() const
{
    return static_cast<int>(records_.size());
}

void GridModel::SetRecords(const QList<QStringList> &records)
{
    // With an unchanged count the views keep their rows, scroll position and current cell, and one
    // dataChanged over the whole table repaints them; for example, undoing an edit in a 5-record
    // grid comes here through GridView::showRecords, while undoing an insert (6 records back to 5)
    // resets.
    if (records.size() == records_.size()) {
        records_ = records;
        // An empty list has no cell to name, and index(-1, …) would be invalid.
        if (!records_.isEmpty())
            emit dataChanged(index(0, 0), index(RecordCount() - 1, columnCount() - 1));
        return;
    }
    // A reset makes views drop every index, persistent ones included, so rows may both appear and
    // vanish in one step.
    beginResetModel();
    records_ = records;
    endResetModel();
}

void GridModel::SetRecordCount(int count)
{
    if (count < 0)
        throw EGridError(u"RecordCount out of range");
    const int current = RecordCount();
    // Only the end moves: for example, going from 5 records to 3 removes rows 3 and 4 through
    // removeRows, so views are notified and records 0 to 2 stay as they were.
    if (count > current)
        insertRows(current, count - current);
    else if (count < current)
        removeRows(count, current - count);
}

QString GridModel::GetValue(int recordIndex, int itemIndex) const
{
    checkRecordIndex(recordIndex);
    checkItemIndex(itemIndex);
    return records_[recordIndex][itemIndex];
}

void GridModel::SetValue(int recordIndex, int itemIndex, const QString &value)
{
    checkRecordIndex(recordIndex);
    checkItemIndex(itemIndex);
    // No editor check here, unlike setData: label and list columns take any text, and a null value
    // becomes the empty text.
    store(recordIndex, itemIndex, asText(value));
}

void GridModel::InsertRecord(int before)
{
    // before == RecordCount() is allowed and appends.
    if (before < 0 || before > RecordCount())
        throw EGridError(u"RecordIndex out of range");
    insertRows(before, 1);
}

void GridModel::DeleteRecord(int recordIndex)
{
    checkRecordIndex(recordIndex);
    removeRows(recordIndex, 1);
}

GridColumn *GridModel::column(int itemIndex) const
{
    // Returns null rather than throwing, because view code asks with indexes that may not be
    // checked yet.
    return itemIndex >= 0 && itemIndex < columns_.size() ? columns_[itemIndex] : nullptr;
}

void GridModel::appendColumn(GridColumn *column)
{
    const int item = static_cast<int>(columns_.size());
    // The cells are appended between begin and end, so views see the new column and each record's
    // new last cell together.
    beginInsertColumns(QModelIndex(), item, item);
    columns_.append(column);
    for (QStringList &record : records_)
        record.append(column->defaultText());
    endInsertColumns();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RecordCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!holds(index))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return records_[index.row()][index.column()];
    // Only a label cell can be stale, and only while the owner's test rejects the record; any
    // other role, or a current record, gets an empty QVariant.
    if ((role == Qt::FontRole || role == Qt::AccessibleDescriptionRole) &&
        columns_[index.column()]->editor() == GridColumn::Label && !labelsCurrent(index.row())) {
        if (role == Qt::AccessibleDescriptionRole)
            return QString::fromUtf16(frontcore::kStaleDescription.data(), qsizetype(frontcore::kStaleDescription.size()));
        QFont struck;
        struck.setStrikeOut(true);
        return struck;
    }
    return {};
}

bool GridModel::labelsCurrent(int recordIndex) const
{
    // With no test set, every record counts as current and nothing is struck.
    return !currentTest_ || currentTest_(records_.at(recordIndex));
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    if (!holds(index))
        return false;
    const GridColumn *target = columns_[index.column()];
    const QString text = asText(value.toString());
    switch (target->editor()) {
    case GridColumn::Label:
        // GridView::clearBlock checks ItemIsEditable first; this refusal covers any other caller.
        return false;
    case GridColumn::FixedList:
        // The empty text is always accepted, so clearing a list cell works; any other text must
        // match an item exactly. For example, with items {"A", "B"}, "A" is stored, "a" is refused
        // and "" is stored.
        if (!text.isEmpty() && !target->items().contains(text))
            return false;
        break;
    case GridColumn::Text:
        break;
    }
    store(index.row(), index.column(), text);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!holds(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (columns_[index.column()]->editor() != GridColumn::Label)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (const GridColumn *header = column(section))
            return header->caption();
        return {};
    }
    // Record numbers count from 1, so section 0 shows 1.
    if (section >= 0 && section < RecordCount())
        return section + 1;
    return {};
}

bool GridModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal RecordCount() to append; a count below 1 is refused, so beginInsertRows never
    // gets an empty range.
    if (parent.isValid() || row < 0 || row > RecordCount() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // Each of the new records is a copy of one fresh record built from the columns' defaults.
    records_.insert(row, count, freshRecord());
    endInsertRows();
    return true;
}

bool GridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // Comparing count with RecordCount() - row, rather than row + count with RecordCount(), cannot
    // overflow for a huge count; for example, with 5 records and row 3, a count of up to 2 passes.
    if (parent.isValid() || row < 0 || count < 1 || count > RecordCount() - row)
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    records_.remove(row, count);
    endRemoveRows();
    return true;
}

bool GridModel::holds(const QModelIndex &index) const
{
    // Every override taking a QModelIndex checks it here first, so an index left over from before
    // a shrink, such as row 7 of 5 records, reads and writes nothing.
    return index.isValid() && index.model() == this && !index.parent().isValid()
        && index.row() < RecordCount() && index.column() < columns_.size();
}

QStringList GridModel::freshRecord() const
{
    QStringList record;
    record.reserve(columns_.size());
    for (const GridColumn *each : columns_)
        record.append(each->defaultText());
    return record;
}

void GridModel::checkRecordIndex(int recordIndex) const
{
    if (recordIndex < 0 || recordIndex >= RecordCount())
        throw EGridError(u"RecordIndex out of range");
}

void GridModel::checkItemIndex(int itemIndex) const
{
    if (itemIndex < 0 || itemIndex >= columns_.size())
        throw EGridError(u"ItemIndex out of range");
}

void GridModel::store(int recordIndex, int itemIndex, const QString &text)
{
    QString &cell = records_[recordIndex][itemIndex];
    // An unchanged cell stays quiet: views need no repaint, and a write of
    // the same text is no entry into a record the user has just inserted.
    if (cell == text)
        return;
    cell = text;
    const QModelIndex changed = index(recordIndex, itemIndex);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    // What the program computed from the record may be out of date now.
    if (currentTest_ && columns_[itemIndex]->editor() != GridColumn::Label)
        for (int item = 0; item < columns_.size(); ++item)
            if (columns_[item]->editor() == GridColumn::Label) {
                const QModelIndex computed = index(recordIndex, item);
                emit dataChanged(computed, computed, {Qt::FontRole, Qt::AccessibleDescriptionRole});
            }
}
