#pragma once
// A grid's records in and out: the whole model as a CSV file, a block of
// cells as the tab-separated text that spreadsheets put on the clipboard.
//
// The CSV file:
// - First line: the column captions, as the grid's header shows them. Then
//   every record, in order, one cell per column.
// - Written as UTF-8 with a byte-order mark, comma-separated, lines ended by
//   CRLF, a field quoted only when it holds a comma, quote or line break.
// - Read in two steps: grid/CsvText.h decodes the bytes (UTF-8 or UTF-16
//   by their byte-order mark, else UTF-8, else GB18030), then the grid's
//   FileFormat::read gives the grid's records after the import (its owner
//   says how a file's records go in), or refuses the text.
//
// The clipboard block follows the same cell rules, tab-separated, one line
// per record, quoted as the CSV file is. A paste lands at a cell, grows the
// grid when it reaches past the last record, passes over read-only columns
// (whole rows copied from the grid paste back), and is refused as a whole
// when it would run past the last column or put a text into a list column
// that names none of its items (by FileFormat::listItem). What a block may
// hold is front_core/pasted_block.h's, shared with the web page.
//
// Messages are in Chinese, for the user, and end in a line saying that nothing
// was changed.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GridModel;

namespace gridtransfer {

// The grid's records after an import, every cell of every record; `error`
// says why the file was refused (and then nothing was read), the whole
// message.
struct Imported {
    QList<QStringList> records;
    QString error;
};

// What the grid's records are as a file, told by its owner: the texts of the
// file commands, and the rules that read a file and the items of a list.
struct FileFormat {
    QString importTitle;      // the open dialog's title
    QString exportTitle;      // the save dialog's title
    std::function<QString()> fileName;  // the name the save dialog suggests now
    QString replaceQuestion;  // asked before an import replaces records that hold anything
    // The grid's records once a file's decoded text is imported into its
    // `recordCount` records, or why the file is refused. A grid without it
    // imports nothing.
    std::function<Imported(const QString &text, int recordCount)> read;
    // The item of a list column that a file's or the clipboard's text names,
    // the empty text for none, or nothing when it is no item at all. Without
    // it the text is taken as it is.
    std::function<std::optional<QString>(const QString &text)> listItem;
    // The file's bytes for the grid's records; without it, exportFile's.
    std::function<QByteArray(const QList<QStringList> &records)> write;
};

QByteArray exportFile(const GridModel &model);

Imported readFile(QByteArrayView bytes, const FileFormat &format, int recordCount);
// Replaces the model's records by `records`, whole.
void importRecords(GridModel &model, const QList<QStringList> &records);

// Whether any record holds a text in a column the user fills (a read-only
// cell, which the program writes, does not count).
bool holdsRecords(const GridModel &model);

// The cells of records top..bottom, items left..right.
QString copyBlock(const GridModel &model, int top, int left, int bottom, int right);

struct Pasted {
    QString error;  // empty when the block was written
    int rows = 0;
    int columns = 0;
};
// `text` at a cell, over a selection of selectedRows x selectedColumns (one
// value fills it, as a spreadsheet does), by the shared rules of
// front_core/pasted_block.h. A block that would grow the grid to a count of
// records `limit` refuses (its reason, empty when they fit) is refused too.
Pasted pasteBlock(GridModel &model, int row, int column, int selectedRows, int selectedColumns, const QString &text,
                  const FileFormat &format, const std::function<QString(int records)> &limit = {});

}  // namespace gridtransfer
