// Delimited text on Qt Core: files decoded as spreadsheets write them (or
// refused, by the table both front ends run), the clipboard's text split,
// and text written here read back unchanged. How a file's text is split and which separator it uses are the shared rules'
// (tests/front_core).

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include "front_core/circle_io.h"
#include "grid/CsvText.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// "line:field|field|..." per record, so a failure shows where the records part.
QStringList shown(const QList<csvtext::Record> &records)
{
    QStringList out;
    for (const csvtext::Record &record : records)
        out << QString::number(record.line) + u':' + record.fields.join(u'|');
    return out;
}

// Texts that a quoting or splitting mistake would change.
const QList<QStringList> kAwkwardRows = {
    {u"张三"_s, u"12345"_s, u"亲密"_s, u"49.38"_s},
    {u"Li, Wei"_s, u"say \"hi\""_s, u"\""_s, u"\"\""_s},
    {u"two\nlines"_s, u"cr\rlf\r\n"_s, u"tab\there"_s, u"semi;colon"_s},
    {u" padded "_s, u"\t"_s, u""_s, u"0"_s},
    {u"😀🀄"_s, u"ＡＢＣ１２３，。"_s, u"\u200f\u0301"_s, u"\"start"_s},
    {u"\uFEFF"_s, u"\uFEFFbyte-order mark first"_s, u"a\uFEFF"_s, u"\uFEFF\uFEFF"_s},
    {u"=1+1"_s, u"'=x"_s, u"-x"_s, u"@x"_s},
    {u""_s, u""_s, u""_s, u""_s},
};

}  // namespace

class TestCsvText : public QObject {
    Q_OBJECT

private slots:
    void decodesFiles_data();
    void decodesFiles();
    void readsClipboardText_data();
    void readsClipboardText();
    void writesFilesForSpreadsheets();
    void fileRoundTrip();
    void clipboardRoundTrip_data();
    void clipboardRoundTrip();
};

// The table of tests/fixtures/decoding, shared with the page's checks: what
// an import of each few-byte file reads, or its whole refusal.
void TestCsvText::decodesFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("refusal");

    QFile file(QStringLiteral(CPC_DECODING_FIXTURES "/cases.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll())["cases"].toArray();
    QVERIFY(cases.size() > 20);
    for (const QJsonValue &c : cases) {
        QStringList names;
        for (const QJsonValue &name : c["names"].toArray())
            names << name.toString();
        QTest::newRow(qPrintable(c["name"].toString()))
            << QByteArray::fromHex(c["bytes"].toString().toLatin1()) << names << c["refusal"].toString();
    }
}

void TestCsvText::decodesFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QString, refusal);
#ifdef Q_OS_WIN
    // Windows decodes GB18030 with its code page 54936, which Wine lacks:
    // there only GBK's two-byte characters can be read.
    const char fourBytes[] = "\x81\x30\x81\x30";
    if (QByteArrayView(QTest::currentDataTag()).contains("four-byte") &&
        MultiByteToWideChar(54936, MB_ERR_INVALID_CHARS, fourBytes, 4, nullptr, 0) == 0)
        QSKIP("this Windows has no code page 54936");
#endif

    QString reported = u"not set"_s;
    const QString text = csvtext::decodeFile(bytes, &reported);
    QStringList read;
    if (reported.isEmpty()) {
        const frontcore::CircleImport taken = frontcore::ImportCircle(text.toStdU16String(), 0);
        reported = QString::fromStdU16String(taken.refusal);
        for (const frontcore::CircleRecord &record : taken.records)
            read << QString::fromStdU16String(record[frontcore::BondName]);
    }
    QCOMPARE(reported, refusal);
    QCOMPARE(read, names);
}

void TestCsvText::readsClipboardText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("tabs, LF, no final break") << u"a\tb\nc\td"_s << QStringList{u"1:a|b"_s, u"2:c|d"_s};
    QTest::newRow("spaces kept, commas are text") << u" a ,b\t c \r\n"_s << QStringList{u"1: a ,b| c "_s};
    QTest::newRow("a quoted cell of two lines") << u"\"1\n2\"\tx\nnext\n"_s << QStringList{u"1:1\n2|x"_s, u"3:next"_s};
    QTest::newRow("a misplaced quote is text") << u"e\"f\tg\n"_s << QStringList{u"1:e\"f|g"_s};
    QTest::newRow("a byte-order mark is a character") << u"\uFEFFa\tb"_s << QStringList{u"1:\uFEFFa|b"_s};
}

void TestCsvText::readsClipboardText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, records);

    const csvtext::Table table = csvtext::readText(text, '\t');
    QVERIFY(table.error.isEmpty());
    QCOMPARE(shown(table.records), records);
}

void TestCsvText::writesFilesForSpreadsheets()
{
    const QByteArray file = csvtext::writeFile({{u"张三"_s, u"a,b"_s}, {u"say \"hi\""_s, u""_s}, {u"1\n2"_s}});
    QCOMPARE(file, "\xEF\xBB\xBF张三,\"a,b\"\r\n\"say \"\"hi\"\"\",\r\n\"1\n2\"\r\n"_ba);
}

void TestCsvText::fileRoundTrip()
{
    QString error;
    const QString text = csvtext::decodeFile(csvtext::writeFile(kAwkwardRows), &error);
    QVERIFY(error.isEmpty());
    const csvtext::Table table = csvtext::readText(text, ',');
    QVERIFY(table.error.isEmpty());
    QList<QStringList> rows;
    for (const csvtext::Record &record : table.records)
        rows << record.fields;
    QCOMPARE(rows, kAwkwardRows);
}

void TestCsvText::clipboardRoundTrip_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("awkward texts") << kAwkwardRows;
    // One column with empty cells: each is a line of its own, the last too.
    QTest::newRow("one column, empty cells") << QList<QStringList>{{u""_s}, {u"a"_s}, {u""_s}, {u""_s}};
    QTest::newRow("one empty cell") << QList<QStringList>{{u""_s}};
}

void TestCsvText::clipboardRoundTrip()
{
    QFETCH(QList<QStringList>, rows);
    const QString text = csvtext::writeText(rows, '\t', u"\n");
    const csvtext::Table table = csvtext::readText(text, '\t');
    QVERIFY(table.error.isEmpty());
    QList<QStringList> back;
    for (const csvtext::Record &record : table.records)
        back << record.fields;
    QCOMPARE(back, rows);
}

QTEST_GUILESS_MAIN(TestCsvText)
#include "test_csv_text.moc"
