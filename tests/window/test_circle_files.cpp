// Friend-circle files as players have them, imported into the real window:
// the encodings and layouts spreadsheets write, and the values, which are
// always the calculation's: the total after an import equals the total of
// the same bonds typed in.

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolTip>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

#include "WindowTest.h"

using namespace Qt::StringLiterals;

namespace {

// Three bonds, as every accepted file below holds them.
const QList<QStringList> kBonds = {
    {u"刘备"_s, u"10000"_s, u"亲密"_s, u"40"_s},
    {u"关羽"_s, u"12345"_s, u"结拜"_s, u"61.725"_s},
    {u"张飞"_s, u"-200"_s, u"仇敌"_s, u"1"_s},
};
// The same in GB18030, as "CSV (逗号分隔)" is saved on Chinese Windows;
// written out here, since the Windows build's Qt cannot encode it.
const QByteArray kGbRecords = "\xC1\xF5\xB1\xB8,10000,\xC7\xD7\xC3\xDC\r\n\xB9\xD8\xD3\xF0,12345,\xBD\xE1\xB0\xDD\r\n"
                              "\xD5\xC5\xB7\xC9,-200,\xB3\xF0\xB5\xD0\r\n";
// Placed before kGbRecords in one row. The import takes it as a header, since that row still
// yields exactly the three bonds.
const QByteArray kGbHeader = "\xEE\xBF\xB0\xED\xC3\xFB,\xB6\xD4\xB7\xBD\xB8\xF6\xC8\xCB\xD5\xBD\xB6\xB7\xC1\xA6,"
                             "\xEE\xBF\xB0\xED\xB5\xC8\xBC\xB6,\r\n";

// Writes the byte-order mark, then each UTF-16 code unit in the chosen byte order: 0x0041, for
// instance, becomes 41 00 little-endian and 00 41 big-endian.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? "\xFE\xFF"_ba : "\xFF\xFE"_ba;
    for (const QChar c : text) {
        char unit[2];
        if (bigEndian)
            qToBigEndian(c.unicode(), unit);
        else
            qToLittleEndian(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

// Reads the first count records straight from the store, four cells each in the order name, power,
// level, value, so comparisons see the stored text rather than what the view draws.
QList<QStringList> circleRecords(int count)
{
    QList<QStringList> out;
    const GridModel *store = Form1->cxGrid1TableView1->DataController();
    for (int row = 0; row < count; ++row) {
        QStringList cells;
        for (int item = 0; item < 4; ++item)
            cells << store->GetValue(row, item);
        out << cells;
    }
    return out;
}

// Switching to the personal page recomputes the value column before Button2 sums it. The result is
// the Label43 total, or the joined error texts when any box appeared, so a mismatch prints the
// message in the failure.
QString totalAfterCalculation()
{
    ErrorBoxWatcher watcher;
    Form1->PageControl1->setCurrentIndex(0);
    clickButton(Form1->Button2);
    settle();
    return watcher.boxes.isEmpty() ? Form1->Label43->text() : watcher.texts().join(u'\n');
}

}  // namespace

// initTestCase types the three bonds once to get the reference total. init gives every test a
// fresh window on the friend page, so each import starts over empty records.
class TestCircleFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void acceptedFiles_data();
    void acceptedFiles();
    void refusedFiles_data();
    void refusedFiles();
    void wholeRowsPasteBackAndAreCalculated();
    void importShowsItsFirstRecord();
    void exportHoldsTheBondsUnderTheGeneralsName();
    void typedNamePastTheLimitIsRefused();
    void formulasLeaveAsTextAndComeBack();

private:
    // Writes the bytes to circle.csv in dir_, replacing any earlier file, and returns what
    // importFile returned, after settle.
    bool import(const QByteArray &bytes);

    // One folder serves the whole test case, and each write truncates the file it reuses.
    QTemporaryDir dir_;
    // The total of the typed bonds, which every accepted import must reproduce.
    QString typedTotal_;
};

void TestCircleFiles::initTestCase()
{
    showFreshForm();
    Form1->PageControl1->setCurrentIndex(1);
    for (int row = 0; row < kBonds.size(); ++row)
        enterBond(row, kBonds[row][0], kBonds[row][1], kBonds[row][2]);
    // The starting total plus the three bond values: 168.7 + 40 + 61.725 + 1 = 271.425.
    typedTotal_ = totalAfterCalculation();
    QCOMPARE(typedTotal_, u"271.425"_s);
}

void TestCircleFiles::init()
{
    showFreshForm();
    Form1->PageControl1->setCurrentIndex(1);
}

bool TestCircleFiles::import(const QByteArray &bytes)
{
    const QString path = dir_.filePath(u"circle.csv"_s);
    QFile file(path);
    // A short or failed write would make the import's result meaningless, so the run ends here
    // instead.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    file.close();
    const bool done = Form1->cxGrid1->importFile(path);
    settle();
    return done;
}

void TestCircleFiles::acceptedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Only the first three cells are used, so these files carry no value column; the
    // English-header and value-column rows carry four.
    QString lines;
    for (const QStringList &bond : kBonds)
        lines += bond.mid(0, 3).join(u',') + u"\r\n"_s;
    QString tabbed;
    for (const QStringList &bond : kBonds)
        tabbed += bond.mid(0, 3).join(u'\t') + u"\r\n"_s;

    QTest::newRow("GB18030, no header") << kGbRecords;
    QTest::newRow("GB18030, our header") << kGbHeader + kGbRecords;
    QTest::newRow("UTF-16 LE with BOM and tabs (Unicode text)")
        << utf16(u"羁绊名\t对方个人战斗力\t羁绊等级\r\n"_s + tabbed, false);
    QTest::newRow("UTF-16 BE with BOM") << utf16(tabbed, true);
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF"_ba + lines.toUtf8();
    QTest::newRow("a header in English") << "Name,Power,Level,Value\r\n"_ba + lines.toUtf8();
    // Traditional forms of the level words still read as the three levels, even with a leading or
    // trailing space or a trailing U+3000 ideographic space.
    QTest::newRow("traditional levels, trailing spaces")
        << u"名字,战力,关系\n刘备,10000,親密 \n关羽,12345, 結拜\n张飞,-200,仇敵\u3000\n"_s.toUtf8();
    // Whatever the fourth column holds, whether huge, negative or not a number, the values are
    // computed and never read from the file.
    QTest::newRow("wrong values in the value column")
        << u"刘备,10000,亲密,9999\n关羽,12345,结拜,-1E300\n张飞,-200,仇敌,abc\n"_s.toUtf8();
}

// Imported over records that held other values: every value is computed at
// once, and the personal total is the one of the typed bonds.
void TestCircleFiles::acceptedFiles()
{
    QFETCH(QByteArray, bytes);
    GridModel *store = Form1->cxGrid1TableView1->DataController();
    // Stale 9999 values in the first five records show which values the import rewrites.
    for (int row = 0; row < 5; ++row)
        store->SetValue(row, formfields::BondValue, u"9999"_s);

    ErrorBoxWatcher watcher;
    QVERIFY(import(bytes));
    QCOMPARE(watcher.texts(), QStringList{});
    QCOMPARE(circleRecords(3), kBonds);
    // Record 4 is the fifth record. Its empty cells and "0" show that records past the file's
    // three are cleared, not left holding 9999.
    QCOMPARE(circleRecords(5).at(4), (QStringList{u""_s, u""_s, u""_s, u"0"_s}));
    QCOMPARE(totalAfterCalculation(), typedTotal_);
}

void TestCircleFiles::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");  // after the file's name

    const QString hint = u"不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000。\n未导入任何记录。"_s;
    QTest::newRow("thousands separator") << "a,1,亲密\nb,\"12,345\",亲密\n"_ba
                                         << u"第 2 行：对方个人战斗力“12,345”"_s + hint;
    QTest::newRow("exponent") << "a,1.2E4,亲密\n"_ba << u"第 1 行：对方个人战斗力“1.2E4”"_s + hint;
    QTest::newRow("full-width digits, after a header")
        << "羁绊名,对方个人战斗力,羁绊等级\na,1,\nb,１５０,结拜\n"_ba << u"第 3 行：对方个人战斗力“１５０”"_s + hint;
    QTest::newRow("a decimal") << "a,142.15,亲密\n"_ba << u"第 1 行：对方个人战斗力“142.15”"_s + hint;
    QTest::newRow("a level outside the six") << "a,1,朋友\n"_ba
        << u"第 1 行：羁绊等级“朋友”不是仇敌、认识、信赖、亲密、结拜、夫妻之一。\n未导入任何记录。"_s;

    // The limits, each one past it, and what never decodes.
    const QString nothing = u"\n未导入任何记录。"_s;
    // Each limit row is one past its limit: 1024 × 1024 + 1 = 1048577 bytes against 1048576, 10001
    // lines of "x" against 10000 records, and a 101-character name against 100.
    QTest::newRow("1 MB and a byte") << QByteArray(1024 * 1024 + 1, 'a')
                                     << u"文件超过 1 MB：朋友圈文件最大 1 MB（1048576 字节）。"_s + nothing;
    QTest::newRow("10,001 records") << "x\n"_ba.repeated(10001)
                                    << u"第 10001 行：记录超过 10000 条：朋友圈最多 10000 条记录。"_s + nothing;
    QTest::newRow("a 101-character name") << u"a,1\n%1,1\n"_s.arg(QString(101, u'名')).toUtf8()
                                          << u"第 2 行：羁绊名有 101 个字符，最多 100 个字符。"_s + nothing;
    QTest::newRow("only empty lines") << "\r\n\r\n\n"_ba << u"文件里没有记录。"_s + nothing;
    QTest::newRow("a last character cut off")
        << "a,1\n\xE5\x88"_ba << u"第 2 行：文件在一个字符的中间结束：最后一个字符不完整，文件可能没有保存完。"_s + nothing;
}

// Nothing changes: no record, no value, no calculation.
void TestCircleFiles::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // One typed bond, and all 100 records captured beforehand, so the compare afterwards shows
    // that a refused file leaves the grid exactly as it was.
    enterBond(0, u"刘备"_s, u"10000"_s, u"亲密"_s);
    const QList<QStringList> before = circleRecords(100);

    ErrorBoxWatcher watcher;
    QVERIFY(!import(bytes));
    // QTRY waits for the box. Its text ends with the file name's closing quote, a line break and
    // the expected message.
    QTRY_COMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, u"导入"_s);
    QVERIFY2(watcher.boxes[0].text.endsWith(u"”\n"_s + message), qPrintable(watcher.boxes[0].text));
    QCOMPARE(circleRecords(100), before);
}

// Whole rows copied from the grid, value column and all, paste back; their
// values are computed at once, never copied.
void TestCircleFiles::wholeRowsPasteBackAndAreCalculated()
{
    enterBond(0, u"刘备"_s, u"10000"_s, u"亲密"_s);
    // Four tab-separated cells per row, as copied whole from the grid, with 9999 in the value
    // column.
    QApplication::clipboard()->setText(u"关羽\t12345\t结拜\t9999\n张飞\t-200\t仇敌\t9999\n"_s);
    GridView *grid = Form1->cxGrid1;
    grid->setFocus();
    // Pasted at record 1, the rows land in records 1 and 2 after the typed 刘备. Their values come
    // out as 61.725 and 1, not 9999.
    grid->setCurrentIndex(grid->model()->index(1, formfields::BondName));
    ErrorBoxWatcher watcher;
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    settle();
    QCOMPARE(watcher.texts(), QStringList{});
    QCOMPARE(circleRecords(3), kBonds);
    QCOMPARE(totalAfterCalculation(), typedTotal_);
}

// An import over a grid scrolled down shows and selects the first record.
void TestCircleFiles::importShowsItsFirstRecord()
{
    GridView *grid = Form1->cxGrid1;
    // Record 90 is scrolled into view; rowAt(0) > 0 confirms that the top row is not record 0
    // before the import.
    grid->setCurrentIndex(grid->model()->index(90, formfields::BondLevel));
    grid->scrollTo(grid->currentIndex());
    QVERIFY(grid->rowAt(0) > 0);
    QVERIFY(import(kGbRecords));
    QCOMPARE(grid->rowAt(0), 0);
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
    QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    // Sorted before comparing, since selectedIndexes gives no guaranteed order. The selection must
    // be exactly every column of record 0.
    std::sort(selected.begin(), selected.end());
    QModelIndexList firstRecord;
    for (int item = 0; item < grid->model()->columnCount(); ++item)
        firstRecord << grid->model()->index(0, item);
    QCOMPARE(selected, firstRecord);
}

// The export writes the header and the bonds, not the empty records, into
// a file named after the general; it reads back as the same bonds.
void TestCircleFiles::exportHoldsTheBondsUnderTheGeneralsName()
{
    Form1->PageControl1->setCurrentIndex(0);
    // The name typed on the personal page gives the offered file name. The bonds sit at records 0
    // and 40 with empty records between, and Button1 computes their values before the export.
    typeInto(Form1->Edit1, u"黄忠"_s);
    Form1->PageControl1->setCurrentIndex(1);
    enterBond(0, kBonds[0][0], kBonds[0][1], kBonds[0][2]);
    enterBond(40, kBonds[1][0], kBonds[1][1], kBonds[1][2]);
    clickButton(Form1->Button1);

    QString offered;
    QTimer closer;
    // exportToChosenFile shows the file dialog modally, so a 10 ms timer finds it as the active
    // modal widget. It notes the proposed name, points the dialog into dir_ and accepts.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(dir_.filePath(offered));
            static_cast<QDialog *>(dialog)->accept();
        }
    });
    closer.start(10);
    Form1->cxGrid1->setLastFolder(dir_.path());
    Form1->cxGrid1->exportToChosenFile();
    closer.stop();
    QCOMPARE(offered, u"朋友圈-黄忠.csv"_s);

    QFile file(dir_.filePath(offered));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is UTF-8 with a byte-order mark and CRLF line ends. The header has an empty fourth
    // name, and record 40 follows record 0 directly, with no empty records between.
    QCOMPARE(file.readAll(), u"\uFEFF羁绊名,对方个人战斗力,羁绊等级,\r\n刘备,10000,亲密,40\r\n关羽,12345,结拜,61.725\r\n"_s.toUtf8());
}

// The cell's editor refuses an edit past 100 characters whole, says so
// beside the cell, and keeps the text it had.
void TestCircleFiles::typedNamePastTheLimitIsRefused()
{
    GridView *grid = Form1->cxGrid1;
    grid->setFocus();
    const QModelIndex name = grid->model()->index(0, formfields::BondName);
    grid->setCurrentIndex(name);
    grid->edit(name);
    // The cell editor has focus once edit() opens it, which is how the test reaches it.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, QString(100, u'a'));
    // The 101st key is refused whole: the tooltip names 101 characters, and the text stays at 100.
    QTest::keyClick(editor, Qt::Key_B);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"羁绊名有 101 个字符，最多 100 个字符。"_s);
    QCOMPARE(editor->text(), QString(100, u'a'));

    // Pasting 150 characters over the selection is refused whole too. Return then commits the 100
    // characters already there.
    QApplication::clipboard()->setText(QString(150, u'c'));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(QToolTip::text(), u"羁绊名有 150 个字符，最多 100 个字符。"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    QCOMPARE(grid->model()->index(0, formfields::BondName).data().toString(), QString(100, u'a'));
}

// Names a spreadsheet would run leave with an apostrophe and come back as
// they were typed, one typed with an apostrophe on purpose too.
void TestCircleFiles::formulasLeaveAsTextAndComeBack()
{
    // Names starting with =, ', @ or - get an apostrophe in front, so one already starting with an
    // apostrophe gets a second; plain is written unchanged.
    const QStringList names = {u"=1+1"_s, u"'=x"_s, u"@SUM(A1)"_s, u"-2+3"_s, u"plain"_s};
    for (int row = 0; row < names.size(); ++row)
        enterBond(row, names[row], u"1"_s, u"亲密"_s);
    const QString path = dir_.filePath(u"out.csv"_s);
    QVERIFY(Form1->cxGrid1->exportFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // lines[0] is the header, so record row is on line row + 1, and its name is the first
    // comma-separated field.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QStringList written;
    for (int row = 0; row < names.size(); ++row)
        written << QString::fromUtf8(lines[row + 1].split(',')[0]);
    QCOMPARE(written, (QStringList{u"'=1+1"_s, u"''=x"_s, u"'@SUM(A1)"_s, u"'-2+3"_s, u"plain"_s}));

    // In a fresh window the file is read back, each leading apostrophe is dropped, and the names
    // return exactly as typed.
    showFreshForm();
    Form1->PageControl1->setCurrentIndex(1);
    QVERIFY(Form1->cxGrid1->importFile(path));
    settle();
    QStringList back;
    for (const QStringList &record : circleRecords(int(names.size())))
        back << record[0];
    QCOMPARE(back, names);
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestCircleFiles test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_circle_files.moc"
