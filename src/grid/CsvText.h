#pragma once
// Tables as delimited text: CSV files and the tab-separated text that
// spreadsheets put on the clipboard, on Qt Core. The splitting and quoting
// rules are front_core/delimited.h's (libcsv, RFC 4180), shared with every
// front end; here are the bytes of files and the QString side.
//
// A file's bytes are decoded by the core (frontcore::DecodeCircleFile), but
// for GB18030, whose bytes the core checks and Qt decodes here; what the
// text holds is its reader's to say (the circle's files:
// circlecsv::ReadCircleFile).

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

// A file's text; empty, with `error` set to the whole refusal in Chinese,
// when the bytes are refused (too many, undecodable: circle_io.h).
QString decodeFile(QByteArrayView bytes, QString *error);

// Text already decoded, split at `separator`, read leniently (a misplaced
// quote is text), as the clipboard's text is.
Table readText(const QString &text, char separator);

// One line per row, each ended by `lineEnd`.
QString writeText(const QList<QStringList> &rows, char separator, QStringView lineEnd);

// A CSV file: UTF-8 with a byte-order mark, comma-separated, CRLF line ends.
QByteArray writeFile(const QList<QStringList> &rows);

}  // namespace csvtext
