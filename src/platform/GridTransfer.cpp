/*
 * Moves a grid's cells between the store and text. A CSV file is written from captions and cells,
 * and read through csvtext decoding and circlecsv parsing. A tab-separated block is copied out, or
 * pasted in at a cell. Every import or paste is validated in full before any store write, so a
 * refusal returns a message and leaves the store untouched. Cells are written through SetValue and
 * SetRecordCount, so views hear of each change.
 */
#include "GridTransfer.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>

#include "CsvText.h"
#include "circle_csv/circle_file.h"
#include "GridColumn.h"
#include "GridDataController.h"

using namespace Qt::StringLiterals;

namespace gridtransfer {

namespace {

// Appended to each refusal message, after a line break.
const QString kNothingImported = u"\n未导入任何记录。"_s;
const QString kNothingPasted = u"\n未粘贴任何内容。"_s;

// The text a cell of `column` takes for `text`: a list column's item as the
// circle's files may write it (trimmed, traditional forms); nothing when the
// column cannot take it.
std::optional<QString> cellText(const GridColumn *column, const QString &text)
{
    if (column->editor() != GridColumn::FixedList)
        return text;
    const std::optional<std::string> level = circlecsv::NormaliseLevel(text.toStdString());
    // The level must normalise, and the result must be empty or one of the column's items. A
    // trimmed or alternative writing is thus stored in the column's own form.
    if (!level || !(level->empty() || column->items().contains(QString::fromStdString(*level))))
        return std::nullopt;
    return QString::fromStdString(*level);
}

QString refusal(const GridColumn *column, const QString &text)
{
    // The message names the column's caption, the refused text and the accepted items, joined by
    // '、'.
    return u"%1“%2”不是%3之一。"_s.arg(column->caption(), text, column->items().join(u'、'));
}

}  // namespace

QByteArray exportFile(const GridDataController &store)
{
    QList<QStringList> rows;
    // One extra slot for the caption row.
    rows.reserve(store.RecordCount() + 1);
    QStringList captions;
    for (const GridColumn *column : store.columns())
        captions << column->caption();
    rows << captions;
    for (int record = 0; record < store.RecordCount(); ++record) {
        QStringList cells;
        for (int item = 0; item < store.columnCount(); ++item)
            cells << store.GetValue(record, item);
        rows << cells;
    }
    return csvtext::writeFile(rows);
}

QString importFile(GridDataController &store, QByteArrayView bytes)
{
    QString undecodable;
    const QString text = csvtext::decodeFile(bytes, &undecodable);
    if (!undecodable.isEmpty())
        return undecodable + u"。"_s + kNothingImported;
    const circlecsv::CircleFile file = circlecsv::ReadCircleFile(text.toStdString());
    if (file.refusal)
        return QString::fromStdString(file.refusal->Message()) + kNothingImported;

    // The value column is the calculation's: a file's values are never taken.
    const int count = int(file.records.size());
    // The grid only grows, never shrinks. With 5 records and a 3-record file, records 3 and 4 stay
    // and are reset below. With 7 records in the file, the grid grows to 7.
    store.SetRecordCount(std::max(store.RecordCount(), count));
    for (int record = 0; record < store.RecordCount(); ++record) {
        QStringList cells;
        if (record < count) {
            const circlecsv::CircleRecord &read = file.records[std::size_t(record)];
            // Only name, power and level come from the file. Every item from index 3 on, and every
            // cell of a record past the file's end, takes its column's default text.
            cells = {QString::fromStdString(read.name), QString::fromStdString(read.power),
                     QString::fromStdString(read.level)};
        }
        for (int item = 0; item < store.columnCount(); ++item)
            store.SetValue(record, item, item < cells.size() ? cells[item] : store.column(item)->defaultText());
    }
    return {};
}

QString copyBlock(const GridDataController &store, int top, int left, int bottom, int right)
{
    QList<QStringList> rows;
    // Both bounds are inclusive. GetValue throws for any cell outside the store.
    for (int record = top; record <= bottom; ++record) {
        QStringList cells;
        for (int item = left; item <= right; ++item)
            cells << store.GetValue(record, item);
        rows << cells;
    }
    return csvtext::writeText(rows, '\t', u"\n");
}

Pasted pasteBlock(GridDataController &store, int row, int column, const QString &text)
{
    const csvtext::Table table = csvtext::readText(text, '\t');
    if (!table.error.isEmpty())
        return {u"粘贴内容的第 %1 行：%2。"_s.arg(table.errorLine).arg(table.error) + kNothingPasted};
    if (table.records.isEmpty())
        return {};
    int width = 0;
    // The block is as wide as its longest line.
    for (const csvtext::Record &record : table.records)
        width = std::max(width, int(record.fields.size()));

    // For example, pasting at column 2 a block 3 wide into 4 columns gives 5 > 4, and the paste is
    // refused.
    if (column + width > store.columnCount())
        return {u"粘贴内容有 %1 列，从这一列起放不下。"_s.arg(width) + kNothingPasted};
    // Checked whole before anything is written; read-only columns are
    // passed over, as their cells are the calculation's.
    QList<QStringList> cells;
    for (qsizetype line = 0; line < table.records.size(); ++line) {
        QStringList &row = cells.emplace_back();
        const QStringList &fields = table.records[line].fields;
        for (int item = 0; item < width; ++item) {
            const QString field = item < fields.size() ? fields[item] : u""_s;
            const GridColumn *target = store.column(column + item);
            // Label columns pass this check too, since only FixedList columns are restricted. They
            // are skipped at write time.
            const std::optional<QString> text = cellText(target, field);
            if (!text)
                return {u"粘贴内容的第 %1 行："_s.arg(line + 1) + refusal(target, field) + kNothingPasted};
            row << *text;
        }
    }

    const int rows = int(table.records.size());
    // Grows the grid when the block reaches past the last record.
    if (row + rows > store.RecordCount())
        store.SetRecordCount(row + rows);
    // A short line empties the rest of its row in the block, as a
    // spreadsheet pastes it.
    for (int line = 0; line < rows; ++line)
        for (int item = 0; item < width; ++item)
            if (store.column(column + item)->editor() != GridColumn::Label)
                store.SetValue(row + line, column + item, cells[line][item]);
    // The counts are of the whole block, including columns that were skipped.
    return {QString(), rows, width};
}

}  // namespace gridtransfer
