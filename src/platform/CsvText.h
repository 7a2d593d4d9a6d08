#pragma once
// Tables as delimited text: CSV files and the tab-separated text that
// spreadsheets put on the clipboard. Qt Core only; the quoting itself is
// libcsv's (RFC 4180).
//
// Reading:
// - An empty line is a record of one empty field; a line break at the very
//   end closes the last record and starts none. CRLF, LF and CR all end a
//   record outside quotes; inside quotes they stay in the field as they are.
// - Fields are taken as they are: no spaces are trimmed.
// - Files are read strictly: a quote inside an unquoted field, a text after
//   a closing quote or a quote that never closes is an error, reported with
//   its line (for the last, the line where its record starts). Text from
//   the clipboard is read leniently: such quotes are taken as text.
//   Ex: "a,\"b\"\"c\"\r\n,\r\n" -> {1: ["a", "b\"c"]}, {2: ["", ""]}
//
// Writing quotes a field only when it holds the separator, a quote, CR or
// LF, as spreadsheets do, so plain text stays plain.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace csvtext {

struct Record {
    int line = 0;  // the line of the text where the record starts, from 1
    QStringList fields;
};

struct Table {
    QList<Record> records;
    // Empty when the whole text was read; otherwise why not, in Chinese, and
    // the line it concerns (0 when none).
    QString error;
    int errorLine = 0;
};

// The separator of a file: whichever of tab, semicolon and comma occurs most
// often outside quotes in its first record; a tie goes to the one listed
// first (names hold commas far more often than tabs), no separator at all
// to the comma.
char detectSeparator(QByteArrayView utf8);

// A CSV file as bytes: UTF-8 with or without a byte-order mark, the
// separator detected. Text that is not UTF-8 is refused as a whole.
Table readFile(QByteArrayView bytes);

// Text already decoded, split at `separator`.
Table readText(const QString &text, char separator);

// One line per row, each ended by `lineEnd`.
QString writeText(const QList<QStringList> &rows, char separator, QStringView lineEnd);

// A CSV file: UTF-8 with a byte-order mark, comma-separated, CRLF line ends.
QByteArray writeFile(const QList<QStringList> &rows);

}  // namespace csvtext
