// Delimited text on Qt Core: files decoded as spreadsheets write them, the
// clipboard's text split, and text written here read back unchanged. How a
// file's text is split and which separator it uses are the shared rules'
// (tests/front_core).

#include <QtTest>

#include "grid/CsvText.h"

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

void TestCsvText::decodesFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    const QString undecodable = u"文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本"_s;
    QTest::newRow("UTF-8, the byte-order mark dropped") << "\xEF\xBB\xBF张三,😀\r\n"_ba << u"张三,😀\r\n"_s << QString();
    QTest::newRow("UTF-8 without a byte-order mark") << "a,b\nc"_ba << u"a,b\nc"_s << QString();
    QTest::newRow("empty file") << QByteArray() << QString() << QString();
    QTest::newRow("byte-order mark only") << "\xEF\xBB\xBF"_ba << QString() << QString();
    // What spreadsheets on Chinese Windows write: GBK without a byte-order
    // mark, and "Unicode text", UTF-16 LE with one, tab-separated.
    QTest::newRow("GBK") << "\xD5\xC5\xC8\xFD,1,\xBD\xE1\xB0\xDD\r\n"_ba << u"张三,1,结拜\r\n"_s << QString();
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE\x20\x5F\x09\x4E\t\x00" "1\x00\r\x00\n\x00", 14)
                               << u"张三\t1\r\n"_s << QString();
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\x5F\x20\x4E\x09\x00,\x00" "1", 10) << u"张三,1"_s
                               << QString();
    QTest::newRow("neither UTF-8 nor GB18030") << "a\xFF,1\r\n"_ba << QString() << undecodable;
}

void TestCsvText::decodesFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, error);

    QString reported = u"not set"_s;
    QCOMPARE(csvtext::decodeFile(bytes, &reported), text);
    QCOMPARE(reported, error);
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
