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
// - Read as circle_csv/circle_file.h has it, after platform/CsvText.h has
//   decoded the bytes (UTF-8 or UTF-16 by their byte-order mark, else UTF-8,
//   else GB18030): a header by its content, levels trimmed and in either
//   writing, powers that the calculation reads as integers. The value
//   column is never taken from a file: it starts at "0" and is the
//   calculation's to fill.
// - An import replaces the records from the first on and grows the grid
//   when the file has more; records past the file's become fresh. One bad
//   record refuses the whole file: the message names its line.
//
// The clipboard block follows the same cell rules, tab-separated, one line
// per record, quoted as the CSV file is. A paste lands at a cell, grows the
// grid when it reaches past the last record, passes over read-only columns
// (whole rows copied from the grid paste back), and is refused as a whole
// when it would run past the last column or put a text into a list column
// that is none of its items (read as a file's levels are).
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
