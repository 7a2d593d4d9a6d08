// Delimited text: files as spreadsheets write them, the separator they use,
// and text written here read back unchanged.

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
    void readsFiles_data();
    void readsFiles();
    void detectsSeparator_data();
    void detectsSeparator();
    void writesFilesForSpreadsheets();
    void fileRoundTrip();
    void clipboardRoundTrip_data();
    void clipboardRoundTrip();
};

void TestCsvText::readsFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("error");  // "line:text" or empty

    QTest::newRow("BOM, comma, CRLF") << "\xEF\xBB\xBF" "a,b\r\nc,d\r\n"_ba << QStringList{u"1:a|b"_s, u"2:c|d"_s}
                                      << QString();
    QTest::newRow("no BOM, LF, no final break") << "a,b\nc,d"_ba << QStringList{u"1:a|b"_s, u"2:c|d"_s} << QString();
    QTest::newRow("semicolon") << "a;b,c;d\r\n"_ba << QStringList{u"1:a|b,c|d"_s} << QString();
    QTest::newRow("tab") << "a\tb c\td\n"_ba << QStringList{u"1:a|b c|d"_s} << QString();
    QTest::newRow("quoted fields") << "\"x,y\",\"say \"\"hi\"\"\",\"1\r\n2\"\r\nnext,\r\n"_ba
                                   << QStringList{u"1:x,y|say \"hi\"|1\r\n2"_s, u"3:next|"_s} << QString();
    QTest::newRow("spaces kept") << " a , b \n"_ba << QStringList{u"1: a | b "_s} << QString();
    QTest::newRow("empty line is an empty record") << "a\r\n\r\nb\r\n"_ba
                                                   << QStringList{u"1:a"_s, u"2:"_s, u"3:b"_s} << QString();
    QTest::newRow("lines after a field of three lines") << "\"1\n2\n3\",x\nbad\n"_ba
                                                        << QStringList{u"1:1\n2\n3|x"_s, u"4:bad"_s} << QString();
    QTest::newRow("UTF-8 text") << "\xEF\xBB\xBF张三,😀\n"_ba << QStringList{u"1:张三|😀"_s} << QString();
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QString();
    QTest::newRow("BOM only") << "\xEF\xBB\xBF"_ba << QStringList{} << QString();
    QTest::newRow("quote left open") << "a,b\n\"c,d\nE,f\n"_ba << QStringList{} << u"2:引号没有配对或位置不对"_s;
    QTest::newRow("quote inside a plain field") << "a,b\nc,d\ne\"f,g\n"_ba << QStringList{}
                                                << u"3:引号没有配对或位置不对"_s;
    QTest::newRow("text after a closing quote") << "\"a\"b,c\n"_ba << QStringList{}
                                                 << u"1:引号没有配对或位置不对"_s;
    // What spreadsheets on Chinese Windows write: GBK without a byte-order
    // mark, and "Unicode text", UTF-16 LE with one, tab-separated.
    QTest::newRow("GBK") << "\xD5\xC5\xC8\xFD,1,\xBD\xE1\xB0\xDD\r\n"_ba << QStringList{u"1:张三|1|结拜"_s}
                         << QString();
    QTest::newRow("UTF-16 LE, tabs") << QByteArray("\xFF\xFE\x20\x5F\x09\x4E\t\x00" "1\x00\r\x00\n\x00", 14)
                                     << QStringList{u"1:张三|1"_s} << QString();
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\x5F\x20\x4E\x09\x00,\x00" "1", 10) << QStringList{u"1:张三|1"_s}
                               << QString();
    QTest::newRow("neither UTF-8 nor GB18030") << "a\xFF,1\r\n"_ba << QStringList{}
                                               << u"0:文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本"_s;
}

void TestCsvText::readsFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, records);
    QFETCH(QString, error);

    const csvtext::Table table = csvtext::readFile(bytes);
    QCOMPARE(shown(table.records), records);
    QCOMPARE(table.error.isEmpty() ? QString() : QString::number(table.errorLine) + u':' + table.error, error);
}

void TestCsvText::detectsSeparator_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("separator");

    QTest::newRow("comma") << "羁绊名,对方个人战斗力,羁绊等级,\r\n"_ba << ',';
    QTest::newRow("semicolon beats a name's comma") << "Li, Wei;100;亲密;0.4\n"_ba << ';';
    QTest::newRow("tab beats commas") << "a, b\t1\t亲密\n"_ba << '\t';
    QTest::newRow("quoted separators do not count") << "\"a;b;c\",1,2\n"_ba << ',';
    QTest::newRow("only the first record counts") << "a,b\nc;d;e;f\n"_ba << ',';
    QTest::newRow("a tie goes to the rarer one") << "a,b;c\n"_ba << ';';
    QTest::newRow("one column") << "张三\n李四\n"_ba << ',';
}

void TestCsvText::detectsSeparator()
{
    QFETCH(QByteArray, bytes);
    QFETCH(char, separator);
    QCOMPARE(csvtext::detectSeparator(bytes), separator);
}

void TestCsvText::writesFilesForSpreadsheets()
{
    const QByteArray file = csvtext::writeFile({{u"张三"_s, u"a,b"_s}, {u"say \"hi\""_s, u""_s}, {u"1\n2"_s}});
    QCOMPARE(file, "\xEF\xBB\xBF张三,\"a,b\"\r\n\"say \"\"hi\"\"\",\r\n\"1\n2\"\r\n"_ba);
}

void TestCsvText::fileRoundTrip()
{
    const csvtext::Table table = csvtext::readFile(csvtext::writeFile(kAwkwardRows));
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
