#include "GridTransfer.h"

#include <QList>
#include <QStringList>

#include <algorithm>

#include "CsvText.h"
#include "GridColumn.h"
#include "GridDataController.h"

using namespace Qt::StringLiterals;

namespace gridtransfer {

namespace {

const QString kNothingImported = u"\n未导入任何记录。"_s;
const QString kNothingPasted = u"\n未粘贴任何内容。"_s;

// Why `text` cannot go into a cell of `column`; empty when it can.
QString refusal(const GridColumn *column, const QString &text)
{
    if (column->editor() != GridColumn::FixedList || text.isEmpty() || column->items().contains(text))
        return {};
    return u"%1“%2”不是%3之一。"_s.arg(column->caption(), text, column->items().join(u'、'));
}

bool isHeader(const GridDataController &store, const QStringList &fields)
{
    int captioned = 0;
    for (const GridColumn *column : store.columns()) {
        if (column->caption().isEmpty())
            break;
        if (captioned >= fields.size() || fields[captioned] != column->caption())
            return false;
        ++captioned;
    }
    return captioned > 0;
}

}  // namespace

QByteArray exportFile(const GridDataController &store)
{
    QList<QStringList> rows;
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
    csvtext::Table table = csvtext::readFile(bytes);
    if (!table.error.isEmpty()) {
        const QString where = table.errorLine > 0 ? u"第 %1 行："_s.arg(table.errorLine) : QString();
        return where + table.error + u"。"_s + kNothingImported;
    }
    if (!table.records.isEmpty() && isHeader(store, table.records.first().fields))
        table.records.removeFirst();
    if (table.records.isEmpty())
        return u"文件里没有记录。"_s + kNothingImported;

    const int columns = store.columnCount();
    for (const csvtext::Record &record : table.records) {
        if (record.fields.size() > columns)
            return u"第 %1 行：有 %2 列，最多 %3 列。"_s.arg(record.line).arg(record.fields.size()).arg(columns)
                + kNothingImported;
        for (int item = 0; item < record.fields.size(); ++item) {
            const QString why = refusal(store.column(item), record.fields[item]);
            if (!why.isEmpty())
                return u"第 %1 行："_s.arg(record.line) + why + kNothingImported;
        }
    }

    const int count = int(table.records.size());
    store.SetRecordCount(std::max(store.RecordCount(), count));
    for (int record = 0; record < store.RecordCount(); ++record) {
        const QStringList none;
        const QStringList &fields = record < count ? table.records[record].fields : none;
        for (int item = 0; item < columns; ++item)
            store.SetValue(record, item, item < fields.size() ? fields[item] : store.column(item)->defaultText());
    }
    return {};
}

QString copyBlock(const GridDataController &store, int top, int left, int bottom, int right)
{
    QList<QStringList> rows;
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
    for (const csvtext::Record &record : table.records)
        width = std::max(width, int(record.fields.size()));

    if (column + width > store.columnCount())
        return {u"粘贴内容有 %1 列，从这一列起放不下。"_s.arg(width) + kNothingPasted};
    for (int item = column; item < column + width; ++item)
        if (store.column(item)->editor() == GridColumn::Label)
            return {u"粘贴的范围包括只读的计算结果列。"_s + kNothingPasted};
    for (qsizetype line = 0; line < table.records.size(); ++line) {
        const QStringList &fields = table.records[line].fields;
        for (int item = 0; item < fields.size(); ++item) {
            const QString why = refusal(store.column(column + item), fields[item]);
            if (!why.isEmpty())
                return {u"粘贴内容的第 %1 行："_s.arg(line + 1) + why + kNothingPasted};
        }
    }

    const int rows = int(table.records.size());
    if (row + rows > store.RecordCount())
        store.SetRecordCount(row + rows);
    for (int line = 0; line < rows; ++line) {
        const QStringList &fields = table.records[line].fields;
        // A short line empties the rest of its row in the block, as a
        // spreadsheet pastes it.
        for (int item = 0; item < width; ++item)
            store.SetValue(row + line, column + item, item < fields.size() ? fields[item] : u""_s);
    }
    return {QString(), rows, width};
}

}  // namespace gridtransfer
