#pragma once
// A grid's records in and out: the whole store as a CSV file, a block of
// cells as the tab-separated text that spreadsheets put on the clipboard.
//
// The CSV file:
// - First line: the column captions, as the grid's header shows them (the
//   value column's is blank). Then every record, in order, one cell per
//   column: name, power, level, value.
// - Written as UTF-8 with a byte-order mark, comma-separated, lines ended by
//   CRLF, a field quoted only when it holds a comma, quote or line break.
// - Read with or without the byte-order mark, with comma, semicolon or tab
//   as the separator (platform/CsvText.h says how it is found). The first
//   line is skipped when its leading fields are the captions of the columns
//   that have one. A record may have fewer fields than the grid has columns
//   (the rest get a fresh record's texts) but never more. A list column's
//   field is empty or one of its items. Every field is taken as written,
//   the value column's too, so a file written here reads back cell for cell.
// - An import replaces the records from the first on and grows the grid
//   when the file has more; records past the file's become fresh. One bad
//   record refuses the whole file: the message names its line.
//
// The clipboard block follows the same cell rules, tab-separated, one line
// per record, quoted as the CSV file is. A paste lands at a cell, grows the
// grid when it reaches past the last record, and is refused as a whole when
// it would write a read-only column, run past the last column or put a text
// into a list column that is none of its items.
//
// Messages are in Chinese, for the user, and end in a line saying that nothing
// was changed.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class GridDataController;

namespace gridtransfer {

QByteArray exportFile(const GridDataController &store);

// Empty when the records were replaced; otherwise why the file was refused.
QString importFile(GridDataController &store, QByteArrayView bytes);

// The cells of records top..bottom, items left..right.
QString copyBlock(const GridDataController &store, int top, int left, int bottom, int right);

struct Pasted {
    QString error;  // empty when the block was written
    int rows = 0;
    int columns = 0;
};
Pasted pasteBlock(GridDataController &store, int row, int column, const QString &text);

}  // namespace gridtransfer
