/*
 * Moves records between the model and delimited text. Export puts a caption row before every
 * record and hands the rows to csvtext::writeFile. Import first decodes the bytes, then leaves the
 * reading to the owner's FileFormat::read, and importRecords writes the result through SetValue.
 * Clipboard blocks leave as tab-separated text. A paste is judged by the shared ReadPastedBlock
 * against the model's columns seen as BlockColumns, checked against the owner's record limit, and
 * only then written, so a refused paste changes nothing.
 */
#include "grid/GridTransfer.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "front_core/circle_file.h"
#include "front_core/circle_io.h"
#include "front_core/pasted_block.h"
#include "grid/CsvText.h"
#include "grid/GridColumn.h"
#include "grid/GridModel.h"

using namespace Qt::StringLiterals;

namespace gridtransfer {

namespace {

std::u16string_view view(const QString &text)
{
    // The view points into the QString's own storage and is valid only while that string lives
    // unchanged.
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

QString fromView(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The model's columns as the shared paste rules see them.
std::vector<circlecsv::BlockColumn> blockColumns(const GridModel &model)
{
    std::vector<circlecsv::BlockColumn> columns;
    for (const GridColumn *column : model.columns()) {
        circlecsv::BlockColumn &shared = columns.emplace_back();
        // FixedList maps to List and Label to ReadOnly; every other kind is free text.
        shared.kind = column->editor() == GridColumn::FixedList ? circlecsv::BlockColumn::List
                      : column->editor() == GridColumn::Label   ? circlecsv::BlockColumn::ReadOnly
                                                                : circlecsv::BlockColumn::Text;
        shared.caption = view(column->caption());
        for (const QString &item : column->items())
            shared.items.emplace_back(view(item));
    }
    return columns;
}

}  // namespace

QByteArray exportFile(const GridModel &model)
{
    QList<QStringList> rows;
    // One row more than the records, for the captions.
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

Imported readFile(QByteArrayView bytes, const FileFormat &format, int recordCount)
{
    QString refusal;
    const QString text = csvtext::decodeFile(bytes, &refusal);
    // A refused decode returns no records, only the refusal, and format.read is never called;
    // format.read must be set, which GridView::importFile checks before getting here.
    if (!refusal.isEmpty())
        return {{}, refusal};
    return format.read(text, recordCount);
}

void importRecords(GridModel &model, const QList<QStringList> &records)
{
    // Records are first kept or added at the end, then every cell is overwritten, so nothing of
    // the old records survives; for example, with 10 records and a file of 3, records 3 to 9 go
    // and 0 to 2 are rewritten.
    model.SetRecordCount(int(records.size()));
    for (int record = 0; record < model.RecordCount(); ++record) {
        const QStringList &cells = records[record];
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
    // The bounds are inclusive and must lie inside the model, or GetValue throws; top 2 and bottom
    // 4 give three lines.
    for (int record = top; record <= bottom; ++record) {
        QStringList cells;
        for (int item = left; item <= right; ++item)
            cells << model.GetValue(record, item);
        rows << cells;
    }
    return csvtext::writeText(rows, '\t', u"\n");
}

Pasted pasteBlock(GridModel &model, int row, int column, int selectedRows, int selectedColumns, const QString &text,
                  const FileFormat &format, const std::function<QString(int records)> &limit)
{
    circlecsv::ListItem listItem;
    // The adapter exists only when the owner gives listItem, and it captures format by reference,
    // so it is only good during this call.
    if (format.listItem)
        listItem = [&format](std::u16string_view field) -> std::optional<std::u16string> {
            const std::optional<QString> item = format.listItem(fromView(field));
            if (!item)
                return std::nullopt;
            return std::u16string(view(*item));
        };
    const circlecsv::PastedBlock block = circlecsv::ReadPastedBlock(
        // A text over the size limit is refused: one unit over it tells.
        view(text).substr(0, circlecsv::kMaxFileBytes + 1), blockColumns(model), std::size_t(row), std::size_t(column),
        std::size_t(std::max(selectedRows, 1)), std::size_t(std::max(selectedColumns, 1)), listItem);
    if (!block.refusal.empty())
        return {fromView(block.refusal)};
    // Nothing to write gives no error and 0 rows, which GridView::pasteCells takes as nothing
    // done.
    if (block.cells.empty())
        return {};

    const int rows = int(block.cells.size());
    const int width = int(block.cells.front().size());
    // The limit sees the count after the paste; for example, pasting 5 rows at row 6 of 8 records
    // asks about 11.
    if (const QString full = limit ? limit(std::max(row + rows, model.RecordCount())) : QString(); !full.isEmpty())
        return {u"粘贴后"_s + full + fromView(circlecsv::kNothingPasted)};
    // The grid grows only after the limit has passed, so a refused paste leaves the count as it
    // was.
    if (row + rows > model.RecordCount())
        model.SetRecordCount(row + rows);
    for (int line = 0; line < rows; ++line)
        for (int item = 0; item < width; ++item)
            if (const std::optional<std::u16string> &cell = block.cells[std::size_t(line)][std::size_t(item)])
                model.SetValue(row + line, column + item, fromView(*cell));
    // The width is the first line's.
    return {QString(), rows, width};
}

}  // namespace gridtransfer
