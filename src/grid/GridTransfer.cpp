#include "grid/GridTransfer.h"

#include <QList>
#include <QStringList>

#include <algorithm>

#include "front_core/circle_io.h"
#include "grid/CsvText.h"
#include "grid/GridColumn.h"
#include "grid/GridModel.h"

using namespace Qt::StringLiterals;

namespace gridtransfer {

namespace {

const QString kNothingImported =
    QString::fromUtf16(frontcore::kNothingImported.data(), qsizetype(frontcore::kNothingImported.size()));
const QString kNothingPasted = u"\n未粘贴任何内容。"_s;

// The text a cell of `column` takes for `text`: a list column's item as
// `format` reads it; nothing when the column cannot take it.
std::optional<QString> cellText(const GridColumn *column, const QString &text, const FileFormat &format)
{
    if (column->editor() != GridColumn::FixedList)
        return text;
    const std::optional<QString> item = format.listItem ? format.listItem(text) : text;
    if (!item || !(item->isEmpty() || column->items().contains(*item)))
        return std::nullopt;
    return item;
}

QString refusal(const GridColumn *column, const QString &text)
{
    return u"%1“%2”不是%3之一。"_s.arg(column->caption(), text, column->items().join(u'、'));
}

}  // namespace

QByteArray exportFile(const GridModel &model)
{
    QList<QStringList> rows;
    rows.reserve(model.RecordCount() + 1);
    QStringList captions;
    for (const GridColumn *column : model.columns())
        captions << column->caption();
    rows << captions;
    for (int record = 0; record < model.RecordCount(); ++record) {
        QStringList cells;
        for (int item = 0; item < model.columnCount(); ++item)
            cells << model.GetValue(record, item);
        rows << cells;
    }
    return csvtext::writeFile(rows);
}

Imported readFile(QByteArrayView bytes, const FileFormat &format)
{
    QString undecodable;
    const QString text = csvtext::decodeFile(bytes, &undecodable);
    if (!undecodable.isEmpty())
        return {{}, undecodable + u"。"_s + kNothingImported};
    Imported imported = format.read(text);
    if (!imported.error.isEmpty())
        return {{}, imported.error + kNothingImported};
    return imported;
}

void importRecords(GridModel &model, const QList<QStringList> &records)
{
    const int count = int(records.size());
    model.SetRecordCount(std::max(model.RecordCount(), count));
    for (int record = 0; record < model.RecordCount(); ++record) {
        const QStringList none;
        const QStringList &cells = record < count ? records[record] : none;
        for (int item = 0; item < model.columnCount(); ++item)
            model.SetValue(record, item, item < cells.size() ? cells[item] : model.column(item)->defaultText());
    }
}

bool holdsRecords(const GridModel &model)
{
    for (int record = 0; record < model.RecordCount(); ++record)
        for (int item = 0; item < model.columnCount(); ++item)
            if (model.column(item)->editor() != GridColumn::Label && !model.GetValue(record, item).isEmpty())
                return true;
    return false;
}

QString copyBlock(const GridModel &model, int top, int left, int bottom, int right)
{
    QList<QStringList> rows;
    for (int record = top; record <= bottom; ++record) {
        QStringList cells;
        for (int item = left; item <= right; ++item)
            cells << model.GetValue(record, item);
        rows << cells;
    }
    return csvtext::writeText(rows, '\t', u"\n");
}

QString filledBlock(const QString &text, int rows, int columns)
{
    const csvtext::Table table = csvtext::readText(text, '\t');
    if (!table.error.isEmpty() || table.records.size() != 1 || table.records[0].fields.size() != 1)
        return text;
    const QList<QStringList> block(rows, QStringList(columns, table.records[0].fields[0]));
    return csvtext::writeText(block, '\t', u"\n");
}

Pasted pasteBlock(GridModel &model, int row, int column, const QString &text, const FileFormat &format)
{
    const csvtext::Table table = csvtext::readText(text, '\t');
    if (!table.error.isEmpty())
        return {u"粘贴内容的第 %1 行：%2。"_s.arg(table.errorLine).arg(table.error) + kNothingPasted};
    if (table.records.isEmpty())
        return {};
    int width = 0;
    for (const csvtext::Record &record : table.records)
        width = std::max(width, int(record.fields.size()));

    if (column + width > model.columnCount())
        return {u"粘贴内容有 %1 列，从这一列起放不下。"_s.arg(width) + kNothingPasted};
    // Checked whole before anything is written; read-only columns are
    // passed over, as their cells are the program's.
    QList<QStringList> cells;
    for (qsizetype line = 0; line < table.records.size(); ++line) {
        QStringList &row = cells.emplace_back();
        const QStringList &fields = table.records[line].fields;
        for (int item = 0; item < width; ++item) {
            const QString field = item < fields.size() ? fields[item] : u""_s;
            const GridColumn *target = model.column(column + item);
            const std::optional<QString> text = cellText(target, field, format);
            if (!text)
                return {u"粘贴内容的第 %1 行："_s.arg(line + 1) + refusal(target, field) + kNothingPasted};
            row << *text;
        }
    }

    const int rows = int(table.records.size());
    if (row + rows > model.RecordCount())
        model.SetRecordCount(row + rows);
    // A short line empties the rest of its row in the block, as a
    // spreadsheet pastes it.
    for (int line = 0; line < rows; ++line)
        for (int item = 0; item < width; ++item)
            if (model.column(column + item)->editor() != GridColumn::Label)
                model.SetValue(row + line, column + item, cells[line][item]);
    return {QString(), rows, width};
}

}  // namespace gridtransfer
