// The grid on its own, with the window's columns and file format: the model's
// contract and its errors, and the view driven by keys and mouse as a user
// drives it.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUndoStack>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "WindowTest.h"
#include "form/CircleFileFormat.h"
#include "form/FormFields.h"
#include "grid/GridView.h"

using namespace Qt::StringLiterals;

namespace {

// The six texts the level column's fixed list offers, in the order its combo box must show them.
// The tests index into it: one Down from an empty cell gives kLevels[0], a second gives
// kLevels[1], and too many Downs stop at kLevels.last().
const QStringList kLevels = {u"仇敌"_s, u"认识"_s, u"信赖"_s, u"亲密"_s, u"结拜"_s, u"夫妻"_s};

// The window's four columns, in its order.
void addFriendColumns(GridColumns *columns)
{
    // The column index each call gets is the one the tests use interchangeably with the formfields
    // constants: name 0, power 1, level 2, value 3.
    columns->CreateColumn(u"cxGrid1TableView1Column1"_s, u"羁绊名"_s, 64, GridColumn::Text);
    columns->CreateColumn(u"cxGrid1TableView1Column2"_s, u"对方个人战斗力"_s, 98, GridColumn::Text);
    // Only this column restricts what an edit may store; setData refuses any text that is neither
    // empty nor exactly one of kLevels.
    columns->CreateColumn(u"cxGrid1TableView1Column3"_s, u"羁绊等级"_s, 68, GridColumn::FixedList, kLevels);
    // A Label column with an empty caption; its cells report no ItemIsEditable flag, and setData
    // refuses them.
    columns->CreateColumn(u"cxGrid1TableView1Column4"_s, QString(), 64, GridColumn::Label);
}

// What every record created by SetRecordCount or InsertRecord holds, in column order: three empty
// texts and "0" in the value column.
const QStringList kFresh = {u""_s, u""_s, u""_s, u"0"_s};

// The six levels as the paste and import error messages quote them; it has to name the same levels
// as kLevels, in the same order.
const QString kLevelList = u"仇敌、认识、信赖、亲密、结拜、夫妻"_s;
// Compared word for word with the question shown when an import would overwrite records that hold
// something.
const QString kReplaceQuestion = u"导入的记录将替换朋友圈里现有的记录（可以用 Ctrl+Z 撤销）。继续导入吗？"_s;

}  // namespace

// Each test runs on a fresh GridView built by init and destroyed by cleanup. The private helpers
// read and write its model directly, around the keyboard and mouse actions.
class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storeKeepsModelContract();
    // QtTest runs each slot that has a _data partner once for every row its table adds, with
    // QFETCH reading that row's values.
    void userEditsFollowColumnKind_data();
    void userEditsFollowColumnKind();
    void outsideRecordsRaise_data();
    void outsideRecordsRaise();

    void headersWidthsAndNoSorting();
    void editorFollowsColumn_data();
    void editorFollowsColumn();
    void editingKeys_data();
    void editingKeys();
    void navigationStaysInsideRecords_data();
    void navigationStaysInsideRecords();
    void tabLeavesAtTheEnds();
    void insertAndDelete_data();
    void insertAndDelete();
    void untouchedInsertedRecordIsDropped_data();
    void untouchedInsertedRecordIsDropped();
    void programRecordsAreNeverDropped();

    void copyThenPasteGivesTheSameCells_data();
    void copyThenPasteGivesTheSameCells();
    void mouseDragSelectsABlock();
    void pasteLandsAtTheBlocksTopLeft();
    void pasteIsAllOrNothing_data();
    void pasteIsAllOrNothing();
    void importFile_data();
    void importFile();
    void exportThenImportGivesTheSameCircle();
    void unreadableAndUnwritableFiles();
    void importOverRecordsAsksFirst();

    void spreadsheetKeys_data();
    void spreadsheetKeys();
    void undoAndRedoReturnEveryStep();
    void untouchedInsertIsNoStep();

private:
    // The model belongs to the view's columns object. Setup and checks go through it, so they
    // never pass through the view's editors or its refusals.
    GridModel *store() const { return grid_->columns()->DataController(); }
    // Takes the row first and the column second. The _data tables below store cells as
    // QPoint(column, row), so callers pass y() before x().
    QModelIndex cell(int row, int column) const { return store()->index(row, column); }
    QStringList record(int row) const;
    QStringList names() const;
    QList<QStringList> records() const;
    void fillAwkwardTexts();
    void focusCell(int row, int column);
    void run(const QString &script);
    // Forwards to the shared helper with seenBox_, so a test can check afterwards whether a box
    // was shown, and its title, text, buttons and default button. It must be called before the
    // action that opens the box, because the box blocks until it is answered.
    void answerNextBox(const QString &answer) { ::answerNextBox(answer, &seenBox_, this); }
    void pickNextMenuEntry(const QString &entry);

    // Held by unique_ptr so cleanup can destroy the view and its model before the next init builds
    // a new one.
    std::unique_ptr<GridView> grid_;
    // Cleared by init, and by hand between two boxes in one test, so shown is never left over from
    // an earlier box.
    SeenBox seenBox_;
    // Every action text of the last context menu, in order; separators show up as empty texts.
    QStringList seenMenu_;
};

// Five records as the window fills them, told apart by their names r0..r4.
void TestGrid::init()
{
    grid_ = std::make_unique<GridView>();
    addFriendColumns(grid_->columns());
    grid_->setFileFormat(CircleFileFormat([] { return u"黄忠"_s; }));
    // The count comes first because SetValue on a record index at or past the count raises
    // EGridError (see outsideRecordsRaise).
    store()->SetRecordCount(5);
    for (int row = 0; row < 5; ++row) {
        store()->SetValue(row, formfields::BondName, u"r%1"_s.arg(row));
        store()->SetValue(row, formfields::BondPower, u""_s);
        store()->SetValue(row, formfields::BondLevel, u""_s);
        store()->SetValue(row, formfields::BondValue, u"0"_s);
    }
    grid_->resize(420, 260);
    // The window must be shown and active before simulated keys and clicks reach it; run also
    // depends on QApplication::focusWidget, which is only set for an active window.
    grid_->show();
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
    grid_->setFocus();
    // Every test starts with the grid focused and the current cell on r0's name.
    focusCell(0, 0);
    // Clears the record of answered boxes and seen menus left by the previous test.
    seenBox_ = {};
    seenMenu_.clear();
}

void TestGrid::cleanup()
{
    // Pollers left behind by a failed test must not answer the next one.
    qDeleteAll(findChildren<QTimer *>());
    // Destroys the view and its model. The next init starts again from five records r0..r4.
    grid_.reset();
}

// The texts of one record across every column, in column order, so a record can be compared whole
// with kFresh or a literal list.
QStringList TestGrid::record(int row) const
{
    QStringList texts;
    for (int item = 0; item < store()->columnCount(); ++item)
        texts << store()->GetValue(row, item);
    return texts;
}

// The name column of every record. Names r0..r4 tell the records apart, so a dropped, inserted or
// moved record shows up here.
QStringList TestGrid::names() const
{
    QStringList texts;
    for (int row = 0; row < store()->RecordCount(); ++row)
        texts << store()->GetValue(row, formfields::BondName);
    return texts;
}

// Every record, as record() gives it. Used as a before and after snapshot to check that a refused
// action changed nothing.
QList<QStringList> TestGrid::records() const
{
    QList<QStringList> all;
    for (int row = 0; row < store()->RecordCount(); ++row)
        all << record(row);
    return all;
}

// Texts that a quoting, splitting or encoding mistake would change, in the
// first three records.
void TestGrid::fillAwkwardTexts()
{
    // Row 0 has a comma, quotes and a line break; row 1 has a tab, a semicolon, a lone CR LF and a
    // lone quote; row 2 has a non-BMP character, full-width characters and a single space. The
    // level cells hold a valid level or stay empty, so a paste of them is never refused.
    const QStringList cells[] = {
        {u"Li, Wei \"老李\""_s, u"1\n2"_s, u"亲密"_s, u"-0.5"_s},
        {u"tab\there;"_s, u"\r\n"_s, u""_s, u"\""_s},
        {u"😀ＡＢＣ１２３，"_s, u" "_s, u"夫妻"_s, u""_s},
    };
    // Written through SetValue, which takes any text in any column, the read-only value column
    // included.
    for (int row = 0; row < 3; ++row)
        for (int item = 0; item < 4; ++item)
            store()->SetValue(row, item, cells[row][item]);
}

void TestGrid::focusCell(int row, int column)
{
    // Moves the current cell only. With the grid focused, the next key acts on that cell.
    grid_->setCurrentIndex(cell(row, column));
}

// Plays a script against whatever has the keyboard focus, as a keyboard
// would: key names as QKeySequence spells them ("F2", "Ctrl+Del"), 'text' for
// typed characters, "Backtab", and click:row,column / dclick:row,column for
// the mouse on a cell.
void TestGrid::run(const QString &script)
{
    // Splitting on spaces means a quoted step cannot hold a space. SkipEmptyParts lets a caller's
    // script start with a space, as copyThenPasteGivesTheSameCells builds it.
    const QStringList steps = script.split(u' ', Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        // Keys go to whatever has focus, because an open line edit or combo box takes the focus
        // from the grid.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid_.get();
        if (step.startsWith(u'\'')) {
            // The quotes are stripped and each character is sent on its own. The target is looked
            // up again for each character, because the first one may open an editor that then owns
            // the focus. toLatin1 limits typed text to Latin-1 characters.
            for (QChar ch : step.mid(1, step.size() - 2)) {
                target = QApplication::focusWidget() ? QApplication::focusWidget() : grid_.get();
                QTest::keyClick(target, ch.toLatin1());
            }
        } else if (step.startsWith(u"click:"_s) || step.startsWith(u"dclick:"_s)) {
            // "click:4,0" is row 4, column 0: row first here, unlike the QPoint tables.
            const QStringList at = step.section(u':', 1).split(u',');
            const QPoint pos = grid_->visualRect(cell(at[0].toInt(), at[1].toInt())).center();
            QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, pos);
            // A double click is a single click followed by this press, double-click and release on
            // the same point.
            if (step.startsWith(u'd')) {
                // What the window system delivers for the second click.
                QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, pos);
                QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, pos);
                QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, pos);
            }
        } else if (step == u"Backtab"_s) {
            QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            // PortableText spells keys as "Ctrl+Del", "PgDown", "Return" and so on. A step that
            // parses into more than one key fails the check; the failure returns from run only,
            // but QtTest still records it for the test.
            const QKeySequence sequence = QKeySequence::fromString(step, QKeySequence::PortableText);
            QVERIFY2(sequence.count() == 1, qPrintable(u"bad key step "_s + step));
            // In Qt 6, sequence[0] is a QKeyCombination, split here into key and modifiers for
            // keyClick.
            QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
        }
        // Delivers queued work after every step, such as an editor's commit or the removal of an
        // untouched record, before the next step reads the focus.
        QCoreApplication::processEvents();
    }
}

void TestGrid::pickNextMenuEntry(const QString &entry)
{
    // The timer polls every 5 ms because the context menu runs its own event loop, and the poll's
    // timeout fires inside that loop. As a child of the test it is deleted by cleanup if the menu
    // never opens.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stops at the first visible menu, so each call answers exactly one menu.
        poll->stop();
        poll->deleteLater();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            // Every entry's text is recorded, not just the chosen one, so the caller can check the
            // whole menu.
            seenMenu_ << action->text();
            if (action->text() == entry)
                chosen = action;
        }
        // Closing an unmatched menu keeps its event loop from hanging the test; the caller's check
        // on seenMenu_ then reports the difference.
        if (!chosen) {
            menu->close();
            return;
        }
        // Making the entry active and pressing Return triggers it the way a keyboard user would.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start(5);
}

// ---------------------------------------------------------------------------
// The model

void TestGrid::storeKeepsModelContract()
{
    // A GridColumns without a view, so the model's own behaviour is checked without any view in
    // between.
    GridColumns columns;
    GridModel *model = columns.DataController();
    // Checks the QAbstractItemModel rules after every change below, for as long as it lives, and
    // reports through QtTest.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Records come before the columns here, so adding a column must fill records that already
    // exist with that column's default.
    model->SetRecordCount(2);
    addFriendColumns(&columns);
    QCOMPARE(model->columnCount(), 4);
    // Records that existed before a column got its default text too.
    for (int row = 0; row < 2; ++row) {
        QStringList texts;
        for (int item = 0; item < 4; ++item)
            texts << model->GetValue(row, item);
        QCOMPARE(texts, kFresh);
    }

    // A write that changes a cell emits dataChanged once, for that cell alone.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    model->SetValue(1, formfields::BondName, u"kept"_s);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>(), model->index(1, 0));
    model->SetValue(1, formfields::BondName, u"kept"_s);
    QCOMPARE(changed.count(), 1);  // same text: nothing to repaint

    // Growing to 100 keeps existing texts and gives the new records the defaults. Shrinking to 3
    // then drops records 3..99 and keeps record 1.
    model->SetRecordCount(100);
    QCOMPARE(model->RecordCount(), 100);
    QCOMPARE(model->GetValue(1, formfields::BondName), u"kept"_s);
    QCOMPARE(model->GetValue(99, formfields::BondValue), u"0"_s);
    model->SetRecordCount(3);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->GetValue(1, formfields::BondName), u"kept"_s);

    // InsertRecord(1) puts a fresh record before record 1, moving "kept" down to 2.
    // InsertRecord(count) appends at the end, so the count goes from 3 to 5. DeleteRecord(1)
    // brings "kept" back to 1.
    model->InsertRecord(1);
    model->InsertRecord(model->RecordCount());
    QCOMPARE(model->RecordCount(), 5);
    QCOMPARE(model->GetValue(1, formfields::BondName), u""_s);
    QCOMPARE(model->GetValue(1, formfields::BondValue), u"0"_s);
    QCOMPARE(model->GetValue(2, formfields::BondName), u"kept"_s);
    model->DeleteRecord(1);
    QCOMPARE(model->GetValue(1, formfields::BondName), u"kept"_s);

    // The program may write any text anywhere, the read-only column included.
    model->SetValue(0, formfields::BondLevel, u"not a level"_s);
    model->SetValue(0, formfields::BondValue, u"12.5"_s);
    QCOMPARE(model->GetValue(0, formfields::BondLevel), u"not a level"_s);
    QCOMPARE(model->GetValue(0, formfields::BondValue), u"12.5"_s);
    // A null QString is stored as an empty one, so GetValue never returns null.
    model->SetValue(0, formfields::BondName, QString());
    QVERIFY(!model->GetValue(0, formfields::BondName).isNull());

    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"羁绊名"_s);
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString());
    // A count of zero is allowed; only a negative count raises EGridError.
    model->SetRecordCount(0);
    QCOMPARE(model->RecordCount(), 0);
}

// What an edit in the grid may store, by the column's editor kind.
void TestGrid::userEditsFollowColumnKind_data()
{
    // Each row gives a column, the QVariant passed to setData, whether setData must return true,
    // and the text the cell must hold afterwards.
    QTest::addColumn<int>("item");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");

    // setData has no length limit. The 100-character cell limit in editorFollowsColumn belongs to
    // the line editor only.
    const QString longText(100000, u'长');
    QTest::newRow("text: any text") << 0 << QVariant(u" a,b ;"_s) << true << u" a,b ;"_s;
    QTest::newRow("text: of any length") << 1 << QVariant(longText) << true << longText;
    QTest::newRow("text: emptied") << 1 << QVariant(QString()) << true << u""_s;
    // An invalid QVariant clears the cell to an empty string, not to null.
    QTest::newRow("text: cleared variant") << 0 << QVariant() << true << u""_s;
    QTest::newRow("list: first level") << 2 << QVariant(kLevels.first()) << true << kLevels.first();
    QTest::newRow("list: last level") << 2 << QVariant(kLevels.last()) << true << kLevels.last();
    QTest::newRow("list: emptied") << 2 << QVariant(u""_s) << true << u""_s;
    // A refused text leaves the "认识" that the test writes into the level cell beforehand. A
    // trailing space is refused too, so a level must match exactly.
    QTest::newRow("list: foreign text") << 2 << QVariant(u"朋友"_s) << false << u"认识"_s;
    QTest::newRow("list: level with a space") << 2 << QVariant(u"仇敌 "_s) << false << u"认识"_s;
    // The label column refuses any edit and keeps the "0" that init wrote.
    QTest::newRow("label: read-only") << 3 << QVariant(u"5"_s) << false << u"0"_s;
}

void TestGrid::userEditsFollowColumnKind()
{
    QFETCH(int, item);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);

    // The cells are filled beforehand, so a refused edit can be told apart by its old text.
    store()->SetValue(0, formfields::BondName, u"before"_s);
    store()->SetValue(0, formfields::BondPower, u"before"_s);
    store()->SetValue(0, formfields::BondLevel, u"认识"_s);
    const QModelIndex target = cell(0, item);
    // Column 3 is the only one without the editable flag.
    QCOMPARE(bool(target.flags() & Qt::ItemIsEditable), item != 3);
    QCOMPARE(store()->setData(target, value), accepted);
    QCOMPARE(store()->GetValue(0, item), stored);
    QVERIFY(!store()->GetValue(0, item).isNull());
}

void TestGrid::outsideRecordsRaise_data()
{
    // "call" picks the method. recordIndex doubles as the new count for "count".
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("recordIndex");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<QString>("message");

    const QString outside = u"RecordIndex out of range"_s;
    // With five records, valid indices run 0..4 for get, set and delete. Insert also takes 5 to
    // append, so 6 is its first bad index. Item 4 is past the four columns.
    QTest::newRow("get before the first") << u"get"_s << -1 << 0 << outside;
    QTest::newRow("get at the count") << u"get"_s << 5 << 0 << outside;
    QTest::newRow("set at the count") << u"set"_s << 5 << 3 << outside;
    QTest::newRow("set far out") << u"set"_s << 99 << 3 << outside;
    QTest::newRow("delete at the count") << u"delete"_s << 5 << 0 << outside;
    QTest::newRow("insert past the end") << u"insert"_s << 6 << 0 << outside;
    QTest::newRow("get an unknown item") << u"get"_s << 0 << 4 << u"ItemIndex out of range"_s;
    QTest::newRow("negative count") << u"count"_s << -1 << 0 << u"RecordCount out of range"_s;
}

void TestGrid::outsideRecordsRaise()
{
    QFETCH(QString, call);
    QFETCH(int, recordIndex);
    QFETCH(int, itemIndex);
    QFETCH(QString, message);

    // A raised error must leave the records as they were.
    const QStringList before = names();
    try {
        if (call == u"get"_s)
            store()->GetValue(recordIndex, itemIndex);
        else if (call == u"set"_s)
            store()->SetValue(recordIndex, itemIndex, u"x"_s);
        else if (call == u"delete"_s)
            store()->DeleteRecord(recordIndex);
        else if (call == u"insert"_s)
            store()->InsertRecord(recordIndex);
        else
            store()->SetRecordCount(recordIndex);
        // Reached only if the call returned normally instead of raising EGridError.
        QFAIL("no error raised");
    } catch (const EGridError &error) {
        // Message() is converted with fromStdU16String; the text names the argument that was out
        // of range.
        QCOMPARE(QString::fromStdU16String(error.Message()), message);
    }
    QCOMPARE(names(), before);
}

// ---------------------------------------------------------------------------
// The view

void TestGrid::headersWidthsAndNoSorting()
{
    // The captions come from the model, and the widths from the header sections the view lays out.
    QHeaderView *header = grid_->horizontalHeader();
    QStringList captions;
    QList<int> widths;
    for (int column = 0; column < store()->columnCount(); ++column) {
        captions << store()->headerData(column, Qt::Horizontal).toString();
        widths << header->sectionSize(column);
    }
    QCOMPARE(captions, (QStringList{u"羁绊名"_s, u"对方个人战斗力"_s, u"羁绊等级"_s, QString()}));
    // The level and the value keep their designed widths; the name and the
    // power share the rest of the view, and more when it grows.
    QCOMPARE(widths.mid(2), (QList<int>{68, 64}));
    // The name and power sections get at least their designed 64 and 98 pixels, and together with
    // 68 and 64 they fill the viewport to within a pixel of rounding. For a viewport W pixels
    // wide, widths[0] + widths[1] is W − 132.
    QVERIFY(widths[0] >= 64 && widths[1] >= 98);
    QVERIFY(qAbs(widths[0] + widths[1] + 68 + 64 - grid_->viewport()->width()) <= 1);
    grid_->resize(grid_->width() + 300, grid_->height());
    // QTRY_VERIFY waits, because the sections are laid out again only once the resize has been
    // processed.
    QTRY_VERIFY(header->sectionSize(0) > widths[0]);
    QVERIFY(header->sectionSize(1) > widths[1]);
    QCOMPARE(header->sectionSize(2), 68);

    // No row header, no dragging of columns, and no sorting by the view.
    QVERIFY(!grid_->verticalHeader()->isVisible());
    QVERIFY(!header->sectionsMovable());
    QVERIFY(!grid_->isSortingEnabled());

    // Names in descending order: a sort would show them reversed.
    for (int row = 0; row < 5; ++row)
        store()->SetValue(row, formfields::BondName, QString(QChar(u'e' - row)));
    // Clicking the name and level headers must neither reorder the records nor move the current
    // cell from (2,1).
    focusCell(2, 1);
    for (int column : {0, 2}) {
        const QPoint on(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, on);
    }
    QCOMPARE(names(), (QStringList{u"e"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s}));
    QCOMPARE(grid_->currentIndex(), cell(2, 1));
    QVERIFY(!header->isSortIndicatorShown());
}

void TestGrid::editorFollowsColumn_data()
{
    // For each column, the editor that a double click must open: a line edit, a list, or none.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("editor");
    QTest::newRow("bond name") << 0 << u"line"_s;
    QTest::newRow("power") << 1 << u"line"_s;
    QTest::newRow("bond level") << 2 << u"list"_s;
    QTest::newRow("value") << 3 << u"none"_s;
}

// Opened by the mouse; each kind then takes what its column holds.
void TestGrid::editorFollowsColumn()
{
    QFETCH(int, column);
    QFETCH(QString, editor);

    // Double-clicking a cell of record 1 opens that column's editor, which takes the focus.
    run(u"dclick:1,%1"_s.arg(column));
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);

    if (editor == u"none"_s) {
        // The value column opens no editor, so the focus stays on the grid and its viewport has no
        // child widgets.
        QCOMPARE(focused, grid_.get());
        QVERIFY(grid_->viewport()->findChildren<QWidget *>().isEmpty());  // no editor
        // Typing neither edits nor jumps to a record whose value starts so.
        run(u"'0' F2"_s);
        QCOMPARE(store()->GetValue(1, column), u"0"_s);
        QCOMPARE(grid_->currentIndex(), cell(1, column));
        return;
    }

    if (editor == u"line"_s) {
        auto *edit = qobject_cast<QLineEdit *>(focused);
        QVERIFY(edit);
        // The line editor opens holding the cell's current text.
        QCOMPARE(edit->text(), store()->GetValue(1, column));
        // Up to the cell's limit of 100 characters a paste goes in whole;
        // past it, it is refused whole, never cut.
        const QString before = store()->GetValue(1, column);
        // Ctrl+A selects the editor's text, Ctrl+V replaces it with 101 characters, and Return
        // commits. The refused paste leaves the cell as it was. Return also moves down, so the
        // editor is opened again on record 1 for the 100-character paste.
        QApplication::clipboard()->setText(QString(101, u'x'));
        run(u"Ctrl+A Ctrl+V Return"_s);
        QCOMPARE(store()->GetValue(1, column), before);
        run(u"dclick:1,%1"_s.arg(column));
        QApplication::clipboard()->setText(QString(100, u'x'));
        run(u"Ctrl+A Ctrl+V Return"_s);
        QCOMPARE(store()->GetValue(1, column), QString(100, u'x'));
        return;
    }

    auto *list = qobject_cast<QComboBox *>(focused);
    QVERIFY(list);
    // The combo box is not editable, so typing "xyz" cannot make a level. Return then stores the
    // empty text the cell already held.
    QVERIFY(!list->isEditable());
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    QCOMPARE(offered, kLevels);
    QCOMPARE(list->currentIndex(), -1);  // an empty cell picks nothing
    run(u"'xyz' Return"_s);
    QCOMPARE(store()->GetValue(1, column), u""_s);

    // Enter keeps the pick and goes down a record.
    run(u"Up F2 Down Down Return"_s);
    // Trace: after "'xyz' Return" the current cell is on record 2. Up goes back to record 1, F2
    // opens the list at −1, and two Downs reach index 1.
    QCOMPARE(store()->GetValue(1, column), kLevels[1]);
    QCOMPARE(grid_->currentIndex(), cell(2, column));
    // F2 opens the list at index 1. Seven Downs stop at index 5, the last of six levels. Return
    // commits and moves down, and Up comes back to record 1 for Del.
    run(u"Up F2 Down Down Down Down Down Down Down Return Up"_s);
    QCOMPARE(store()->GetValue(1, column), kLevels.last());
    run(u"Del"_s);
    QCOMPARE(store()->GetValue(1, column), u""_s);
}

void TestGrid::editingKeys_data()
{
    // Each script starts on r1's name. "text" is what that name cell holds afterwards, and endCell
    // the current cell, given as column and row.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("endCell");  // column, row

    // Typing on a cell opens an editor that replaces the text rather than adding to it.
    QTest::newRow("typing replaces the text, Enter goes down") << u"'xy' Return"_s << u"xy"_s << QPoint(0, 2);
    QTest::newRow("F2 edits, Esc drops the edit") << u"F2 'zz' Esc"_s << u"r1"_s << QPoint(0, 1);
    QTest::newRow("Esc drops a typed edit") << u"'q' Esc"_s << u"r1"_s << QPoint(0, 1);
    QTest::newRow("Enter goes down, as in a spreadsheet") << u"Return"_s << u"r1"_s << QPoint(0, 2);
    QTest::newRow("Shift+Enter goes up") << u"Shift+Return"_s << u"r1"_s << QPoint(0, 0);
    QTest::newRow("emptied in the editor") << u"F2 Backspace Return"_s << u""_s << QPoint(0, 2);
    QTest::newRow("Delete empties the cell") << u"Del"_s << u""_s << QPoint(0, 1);
    QTest::newRow("Tab keeps the edit") << u"'t' Tab"_s << u"t"_s << QPoint(1, 1);
    QTest::newRow("an arrow keeps the edit") << u"'d' Down"_s << u"d"_s << QPoint(0, 2);
    // Clicking row 3, column 2 commits the open edit and moves the current cell there.
    QTest::newRow("a click elsewhere keeps it") << u"'c' click:3,2"_s << u"c"_s << QPoint(2, 3);
}

void TestGrid::editingKeys()
{
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(QPoint, endCell);

    // The count must stay at 5, so Enter and the arrows never add a record here.
    focusCell(1, 0);
    run(script);
    QCOMPARE(store()->GetValue(1, formfields::BondName), text);
    QVERIFY(!store()->GetValue(1, formfields::BondName).isNull());
    QCOMPARE(grid_->currentIndex(), cell(endCell.y(), endCell.x()));
    QCOMPARE(store()->RecordCount(), 5);
}

void TestGrid::navigationStaysInsideRecords_data()
{
    QTest::addColumn<QPoint>("start");  // column, row
    QTest::addColumn<QString>("script");
    QTest::addColumn<QPoint>("end");

    // Tab walks across a record and then on to the next. Backtab from a record's first cell goes
    // to the previous record's last cell.
    QTest::newRow("Tab walks the record") << QPoint(0, 0) << u"Tab Tab Tab"_s << QPoint(3, 0);
    QTest::newRow("Tab goes on to the next record") << QPoint(3, 0) << u"Tab"_s << QPoint(0, 1);
    QTest::newRow("Backtab goes back") << QPoint(0, 1) << u"Backtab"_s << QPoint(3, 0);
    QTest::newRow("arrows") << QPoint(0, 0) << u"Right Down Down Left Up"_s << QPoint(0, 1);
    // On the last record, Down and PgDown stay put, and an edit committed by Down adds no new
    // record. The grid is the window's only control here, so Tab on the last cell also stays.
    QTest::newRow("Down on the last record") << QPoint(1, 4) << u"Down"_s << QPoint(1, 4);
    QTest::newRow("PgDown on the last record") << QPoint(1, 4) << u"PgDown"_s << QPoint(1, 4);
    QTest::newRow("editing on the last record") << QPoint(0, 4) << u"'z' Down"_s << QPoint(0, 4);
    QTest::newRow("Tab on the last cell") << QPoint(3, 4) << u"Tab"_s << QPoint(3, 4);
    QTest::newRow("Backtab on the first cell") << QPoint(0, 0) << u"Backtab"_s << QPoint(0, 0);
}

void TestGrid::navigationStaysInsideRecords()
{
    QFETCH(QPoint, start);
    QFETCH(QString, script);
    QFETCH(QPoint, end);

    focusCell(start.y(), start.x());
    run(script);
    QCOMPARE(grid_->currentIndex(), cell(end.y(), end.x()));
    QCOMPARE(store()->RecordCount(), 5);
}

// Tab past the last cell, or Shift+Tab before the first, moves on to the
// window's next control instead of wrapping round inside the grid.
void TestGrid::tabLeavesAtTheEnds()
{
    // The button comes after the grid in the layout, so it is the next control in the focus chain.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new GridView(&window);
    auto *button = new QPushButton(u"Calculation"_s, &window);
    layout->addWidget(grid);
    layout->addWidget(button);
    addFriendColumns(grid->columns());
    grid->columns()->DataController()->SetRecordCount(2);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    grid->setFocus();
    // From the last record's value cell, Tab moves the focus to the button and leaves the current
    // cell where it was.
    grid->setCurrentIndex(grid->model()->index(1, formfields::BondValue));
    run(u"Tab"_s);
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(grid->currentIndex(), grid->model()->index(1, formfields::BondValue));

    grid->setFocus();
    // With only two controls the focus chain wraps round, so Backtab from the first cell also
    // lands on the button.
    grid->setCurrentIndex(grid->model()->index(0, formfields::BondName));
    run(u"Backtab"_s);
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, formfields::BondName));
}

void TestGrid::insertAndDelete_data()
{
    // An empty answer means no confirmation may appear. "names" is the expected name column, and
    // endRow is where the current cell must end up, in the start column.
    QTest::addColumn<QPoint>("start");  // column, row
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("menuEntry");
    QTest::addColumn<QString>("answer");  // to the confirmation; empty: none expected
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("endRow");

    const QStringList all = {u"r0"_s, u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s};
    const QStringList inserted = {u"r0"_s, u"r1"_s, u""_s, u"r2"_s, u"r3"_s, u"r4"_s};
    const QStringList deleted = {u"r0"_s, u"r1"_s, u"r3"_s, u"r4"_s};
    const QPoint on2(1, 2);

    // Insert puts a fresh record before r2 and stays on it. A second Insert while on that
    // untouched record adds no other record.
    QTest::newRow("Insert") << on2 << u"Ins"_s << QString() << QString() << inserted << 2;
    QTest::newRow("Insert twice, untouched") << on2 << u"Ins Ins"_s << QString() << QString() << inserted << 2;
    // Return and Esc both keep the record, since No is the default button. Yes removes r2 and
    // leaves the current cell on row 2, which then holds r3.
    QTest::newRow("Ctrl+Delete, No") << on2 << u"Ctrl+Del"_s << QString() << u"No"_s << all << 2;
    QTest::newRow("Ctrl+Delete, Enter") << on2 << u"Ctrl+Del"_s << QString() << u"Return"_s << all << 2;
    QTest::newRow("Ctrl+Delete, Esc") << on2 << u"Ctrl+Del"_s << QString() << u"Esc"_s << all << 2;
    QTest::newRow("Ctrl+Delete, Yes") << on2 << u"Ctrl+Del"_s << QString() << u"Yes"_s << deleted << 2;
    // Deleting the last record moves the current cell up to the new last record, row 3.
    QTest::newRow("Ctrl+Delete the last, Yes")
        << QPoint(0, 4) << u"Ctrl+Del"_s << QString() << u"Yes"_s << all.mid(0, 4) << 3;
    QTest::newRow("menu insert") << on2 << QString() << u"插入记录"_s << QString() << inserted << 2;
    QTest::newRow("menu delete, No") << on2 << QString() << u"删除记录"_s << u"No"_s << all << 2;
    QTest::newRow("menu delete, Yes") << on2 << QString() << u"删除记录"_s << u"Yes"_s << deleted << 2;
}

void TestGrid::insertAndDelete()
{
    QFETCH(QPoint, start);
    QFETCH(QString, script);
    QFETCH(QString, menuEntry);
    QFETCH(QString, answer);
    QFETCH(QStringList, names);
    QFETCH(int, endRow);

    // The answer is queued before the action because the confirmation blocks until it is answered.
    focusCell(0, 0);
    if (!answer.isEmpty())
        answerNextBox(answer);
    if (menuEntry.isEmpty()) {
        focusCell(start.y(), start.x());
        run(script);
    } else {
        // Right-clicking a cell focuses it before the menu opens.
        pickNextMenuEntry(menuEntry);
        // The right click only moves the current cell; the context menu is opened by sending its
        // event directly to the viewport.
        const QPoint pos = grid_->visualRect(cell(start.y(), start.x())).center();
        QTest::mouseClick(grid_->viewport(), Qt::RightButton, {}, pos);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, pos, grid_->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid_->viewport(), &menuEvent);
        // The whole menu in order, with separators as empty texts.
        QCOMPARE(seenMenu_, (QStringList{u"撤销"_s, u"重做"_s, u""_s, u"插入记录"_s, u"删除记录"_s, u""_s, u"剪切"_s,
                                         u"复制"_s, u"粘贴"_s, u""_s, u"从 CSV 文件导入…"_s, u"导出到 CSV 文件…"_s}));
    }

    QCOMPARE(this->names(), names);
    QCOMPARE(grid_->currentIndex(), cell(endRow, start.x()));
    // Only when a record was inserted: the new record at row 2 must be fresh.
    if (names.size() > 5)
        QCOMPARE(record(2), kFresh);
    // A box must appear exactly when the row gives an answer. Deletion asks with Yes and No, and
    // No is the default.
    QCOMPARE(seenBox_.shown, !answer.isEmpty());
    if (seenBox_.shown) {
        QCOMPARE(seenBox_.title, u"确认"_s);
        QCOMPARE(seenBox_.text, u"删除这条记录吗？"_s);
        QCOMPARE(seenBox_.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seenBox_.defaultButton, QMessageBox::No);
    }
}

void TestGrid::untouchedInsertedRecordIsDropped_data()
{
    // The script runs right after Insert on r2's name, with the untouched record at row 2 of six.
    // endName is the name of the record that holds the current cell afterwards.
    QTest::addColumn<QString>("script");  // after Insert on r2's name
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("endName");  // of the focused record

    const QStringList dropped = {u"r0"_s, u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s};
    const QStringList blankKept = {u"r0"_s, u"r1"_s, u""_s, u"r2"_s, u"r3"_s, u"r4"_s};
    const QStringList xKept = {u"r0"_s, u"r1"_s, u"x"_s, u"r2"_s, u"r3"_s, u"r4"_s};

    // The untouched record is dropped as soon as the current cell leaves it, and the current cell
    // follows its record, not its row number. Clicking row 4 of six lands on r3, which is at row 3
    // once the dropped record is gone.
    QTest::newRow("left downwards") << u"Down"_s << dropped << u"r2"_s;
    QTest::newRow("left upwards") << u"Up"_s << dropped << u"r1"_s;
    QTest::newRow("left by a click") << u"click:4,0"_s << dropped << u"r3"_s;
    // Esc drops the typed "x", so the record is still untouched when Down leaves it.
    QTest::newRow("edit dropped, then left") << u"'x' Esc Down"_s << dropped << u"r2"_s;
    // Committing an unchanged, empty editor does not count as touching the record.
    QTest::newRow("nothing entered, then left") << u"F2 Return"_s << dropped << u"r2"_s;
    // Moving between the cells of the inserted record keeps it; the current cell ends on its value
    // cell, whose name is empty.
    QTest::newRow("walking its cells") << u"Tab Tab Tab"_s << blankKept << u""_s;
    QTest::newRow("name typed, then left") << u"'x' Return"_s << xKept << u"r2"_s;
    // Picking a level is enough to keep a record whose name is blank.
    QTest::newRow("level picked, then left") << u"Right Right F2 Down Return"_s << blankKept << u"r2"_s;
    QTest::newRow("name typed, Tab onwards") << u"'x' Tab Tab Tab Tab"_s << xKept << u"r2"_s;
}

void TestGrid::untouchedInsertedRecordIsDropped()
{
    QFETCH(QString, script);
    QFETCH(QStringList, names);
    QFETCH(QString, endName);

    focusCell(2, 0);
    run(u"Ins"_s);
    QCOMPARE(store()->RecordCount(), 6);
    run(script);
    // Lets any removal still queued after the last step take place before the records are checked.
    QCoreApplication::processEvents();
    QCOMPARE(this->names(), names);
    // Reads the name of the record that holds the current cell, whatever column it is in.
    QCOMPARE(grid_->currentIndex().siblingAtColumn(0).data().toString(), endName);
}

void TestGrid::programRecordsAreNeverDropped()
{
    // The program grows the grid to 8 and inserts at row 1, giving 9 records. Rows 1 and 8 are
    // fresh records created by the program, and leaving them untouched must not drop them; only
    // records the user inserts are dropped.
    store()->SetRecordCount(8);
    store()->InsertRecord(1);
    focusCell(0, 0);
    for (int row = 0; row < 8; ++row)
        run(u"Down"_s);
    run(u"Ctrl+Home"_s);
    QCoreApplication::processEvents();
    QCOMPARE(store()->RecordCount(), 9);
    QCOMPARE(record(1), kFresh);
    QCOMPARE(record(8), kFresh);
}

// ---------------------------------------------------------------------------
// Clipboard and files

void TestGrid::copyThenPasteGivesTheSameCells_data()
{
    // The QRect's x and y are the block's first column and record; its width counts columns and
    // its height counts records.
    QTest::addColumn<QRect>("block");  // selected with Shift and the arrows from its top left
    QTest::addColumn<QPoint>("pasteAt");  // column, row
    QTest::addColumn<int>("records");

    // A 3×3 block pasted at record 4 needs records 4..6, so the grid grows from 5 to 7. The level
    // column's five cells pasted at record 2 need records 2..6, also 7. The last row pastes over
    // its own source, one record lower.
    QTest::newRow("three by two, lower down") << QRect(0, 0, 3, 2) << QPoint(0, 3) << 5;
    QTest::newRow("past the last record grows the grid") << QRect(0, 0, 3, 3) << QPoint(0, 4) << 7;
    QTest::newRow("one column with empty cells") << QRect(2, 0, 1, 5) << QPoint(2, 2) << 7;
    QTest::newRow("onto itself, one record down") << QRect(0, 1, 2, 2) << QPoint(0, 2) << 5;
}

void TestGrid::copyThenPasteGivesTheSameCells()
{
    QFETCH(QRect, block);
    QFETCH(QPoint, pasteAt);
    QFETCH(int, records);

    // The awkward texts make the clipboard round trip keep quotes, tabs, line breaks and non-ASCII
    // text intact.
    fillAwkwardTexts();
    focusCell(block.top(), block.left());
    // Builds the selection as width−1 Shift+Right steps and then height−1 Shift+Down steps,
    // starting at the block's top left.
    QString select;
    for (int n = 1; n < block.width(); ++n)
        select += u" Shift+Right"_s;
    for (int n = 1; n < block.height(); ++n)
        select += u" Shift+Down"_s;
    run(select + u" Ctrl+C"_s);
    QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), block.width() * block.height());

    // The source is read before the paste, because in the overlapping case the paste overwrites
    // it.
    QList<QStringList> copied;
    for (int row = block.top(); row <= block.bottom(); ++row)
        copied << record(row).mid(block.left(), block.width());
    focusCell(pasteAt.y(), pasteAt.x());
    run(u"Ctrl+V"_s);
    // A paste the grid accepts shows no box.
    QVERIFY(!seenBox_.shown);
    QCOMPARE(store()->RecordCount(), records);
    for (int row = 0; row < block.height(); ++row)
        QCOMPARE(record(pasteAt.y() + row).mid(pasteAt.x(), block.width()), copied[row]);
    // The pasted block is selected, as in a spreadsheet.
    QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), block.width() * block.height());
    QCOMPARE(grid_->currentIndex(), cell(pasteAt.y(), pasteAt.x()));
}

void TestGrid::mouseDragSelectsABlock()
{
    fillAwkwardTexts();
    // Dragging from (0,1) to (2,2) selects records 0..2 in columns 1 and 2.
    const QPoint from = grid_->visualRect(cell(0, 1)).center();
    const QPoint to = grid_->visualRect(cell(2, 2)).center();
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid_->viewport(), to);
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, to);
    run(u"Ctrl+C"_s);
    // A text starting with CR leaves with an apostrophe (a spreadsheet would
    // take it for a formula's start).
    QCOMPARE(QApplication::clipboard()->text(), u"\"1\n2\"\t亲密\n\"'\r\n\"\t\n \t夫妻\n"_s);
}

// Selected downwards, the focus ends at the bottom; a spreadsheet still
// pastes from the top.
void TestGrid::pasteLandsAtTheBlocksTopLeft()
{
    // Selecting from record 1 down leaves the current cell on record 3. The two clipboard lines
    // still land on records 1 and 2, and r3 stays, so a multi-line paste is not repeated over the
    // selection.
    QApplication::clipboard()->setText(u"x\r\ny\r\n"_s);
    focusCell(1, 0);
    run(u"Shift+Down Shift+Down Ctrl+V"_s);
    QCOMPARE(names(), (QStringList{u"r0"_s, u"x"_s, u"y"_s, u"r3"_s, u"r4"_s}));
}

void TestGrid::pasteIsAllOrNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("at");  // column, row
    QTest::addColumn<QString>("message");

    // Every refusal ends with this line, saying that nothing was pasted.
    const QString nothing = u"\n未粘贴任何内容。"_s;
    // The first line is valid, but it must not be applied either, because the second line is
    // refused.
    QTest::newRow("a level outside the list")
        << u"a\t1\t亲密\nb\t2\t朋友\n"_s << QPoint(0, 0)
        << u"粘贴内容的第 2 行：羁绊等级“朋友”不是%1之一。"_s.arg(kLevelList) + nothing;
    // The refused line would have needed a sixth record, and the grid must not grow either.
    QTest::newRow("a bad level past the last record")
        << u"x\t\t亲密\ny\t\t好友"_s << QPoint(0, 4)
        << u"粘贴内容的第 2 行：羁绊等级“好友”不是%1之一。"_s.arg(kLevelList) + nothing;
    // Five tab-separated fields cannot fit from the first of four columns.
    QTest::newRow("wider than the grid") << u"a\tb\tc\td\te"_s << QPoint(0, 0)
                                         << u"粘贴内容有 5 列，从这一列起放不下。"_s + nothing;
}

void TestGrid::pasteIsAllOrNothing()
{
    QFETCH(QString, text);
    QFETCH(QPoint, at);
    QFETCH(QString, message);

    const QList<QStringList> before = records();
    QApplication::clipboard()->setText(text);
    focusCell(at.y(), at.x());
    // The error box is answered with Ok, queued before the paste.
    answerNextBox(u"Ok"_s);
    run(u"Ctrl+V"_s);
    QVERIFY(seenBox_.shown);
    QCOMPARE(seenBox_.title, u"粘贴"_s);
    QCOMPARE(seenBox_.text, message);
    QCOMPARE(records(), before);
}

void TestGrid::importFile_data()
{
    // "bytes" is the file's content, "circle" the records expected after an accepted import, and
    // "message" the text of a refusal.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("circle");  // afterwards; empty when refused
    QTest::addColumn<QString>("message");            // after the file's name

    // A UTF-8 BOM, comma separators, CR LF line ends and an empty fourth caption, as exportFile
    // writes them (see exportThenImportGivesTheSameCircle).
    const QByteArray header = "\xEF\xBB\xBF羁绊名,对方个人战斗力,羁绊等级,\r\n";
    QList<QStringList> six;
    QByteArray sixLines = header;
    // Six records n0..n5 with powers 0, 100 .. 500 and each level once, one more than the grid's
    // five, so the grid grows to six.
    for (int n = 0; n < 6; ++n) {
        six << QStringList{u"n%1"_s.arg(n), u"%1"_s.arg(n * 100), kLevels[n], u"0"_s};
        sixLines += u"n%1,%2,%3,0\r\n"_s.arg(n).arg(n * 100).arg(kLevels[n]).toUtf8();
    }
    QTest::newRow("more records than the grid: it grows") << sixLines << six << QString();
    // No header and LF line ends. Missing fields take the defaults, and the three records the file
    // lacks are reset to fresh, so the count stays 5.
    QTest::newRow("fewer records: the rest fresh, no header")
        << "a,1,亲密\nb\n"_ba
        << QList<QStringList>{{u"a"_s, u"1"_s, u"亲密"_s, u"0"_s}, {u"b"_s, u""_s, u""_s, u"0"_s}, kFresh, kFresh, kFresh}
        << QString();
    // Semicolon separators, with a quoted field that holds a semicolon. The fourth field, 12.5, is
    // not taken, so the value stays "0".
    QTest::newRow("semicolons, the value cell not taken")
        << "羁绊名;对方个人战斗力;羁绊等级\r\n\"x;y\";7;;12.5\r\n"_ba
        << QList<QStringList>{{u"x;y"_s, u"7"_s, u""_s, u"0"_s}, kFresh, kFresh, kFresh, kFresh} << QString();
    // Tab separators, with a quoted field that holds a tab.
    QTest::newRow("tabs") << "\"a\tb\"\t1\t仇敌\t0\n"_ba
                          << QList<QStringList>{{u"a\tb"_s, u"1"_s, u"仇敌"_s, u"0"_s}, kFresh, kFresh, kFresh, kFresh}
                          << QString();
    QTest::newRow("a level outside the six")
        << header + "a,1,亲密,0\r\n\"b\r\nc\",2,朋友,0\r\n"_ba << QList<QStringList>{}
        << u"第 3 行：羁绊等级“朋友”不是%1之一。\n未导入任何记录。"_s.arg(kLevelList);
    QTest::newRow("too many columns") << "a,1,亲密,0,x\r\n"_ba << QList<QStringList>{}
                                      << u"第 1 行：有 5 列，最多 4 列。\n未导入任何记录。"_s;
    // A quote in the middle of an unquoted field is refused, and the line is given in the message.
    QTest::newRow("a quote out of place") << "a,1,亲密\nb\"c,2,亲密\n"_ba << QList<QStringList>{}
                                          << u"第 2 行：引号没有配对或位置不对。\n未导入任何记录。"_s;
    QTest::newRow("the header alone") << header << QList<QStringList>{}
                                      << u"文件里没有记录。\n未导入任何记录。"_s;
    // Bytes that none of the accepted encodings can read are refused before any record is read.
    QTest::newRow("neither UTF-8 nor GB18030") << "a\xFF,1\r\n"_ba << QList<QStringList>{}
        << u"第 1 行：文件的编码无法识别：它不是 UTF-8、UTF-16 或 GB18030（GBK）编码的文本。\n未导入任何记录。"_s;
}

void TestGrid::importFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, circle);
    QFETCH(QString, message);

    // The temporary directory and the file are removed when the test returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"circle.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    // A file refused is said so; one taken over the grid's records asks first.
    const QList<QStringList> before = records();
    // An accepted file is preceded by the replace question, answered Yes; a refused one only shows
    // its error, answered Ok.
    answerNextBox(message.isEmpty() ? u"Yes"_s : u"Ok"_s);
    // importFile returns true only when the records were replaced.
    QCOMPARE(grid_->importFile(path), message.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(records(), message.isEmpty() ? circle : before);
    // Every row shows exactly one box: the question or the error.
    QVERIFY(seenBox_.shown);
    QCOMPARE(seenBox_.title, u"导入"_s);
    // An error begins with a line naming the file in native separators, followed by the message.
    QCOMPARE(seenBox_.text, message.isEmpty() ? kReplaceQuestion
                                              : u"文件“%1”\n"_s.arg(QDir::toNativeSeparators(path)) + message);
}

// Every cell but the values, which are the calculation's and start at "0".
void TestGrid::exportThenImportGivesTheSameCircle()
{
    fillAwkwardTexts();
    // A negative power, an empty one and the largest 32-bit integer must come back as the same
    // texts.
    const QStringList powers = {u"-12"_s, u""_s, u"2147483647"_s};
    for (int row = 0; row < 3; ++row)
        store()->SetValue(row, formfields::BondPower, powers[row]);
    // Growing to 7 adds two fully fresh records. Rows 3 and 4 keep their names r3 and r4.
    store()->SetRecordCount(7);
    QList<QStringList> circle = records();
    for (QStringList &record : circle)
        record[3] = u"0"_s;

    QTemporaryDir dir;
    // A file name with non-ASCII characters.
    const QString path = dir.filePath(u"朋友圈.csv"_s);
    QVERIFY(grid_->exportFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF羁绊名,对方个人战斗力,羁绊等级,\r\n"));
    // The header and the five records that hold something; the two empty
    // ones are left out, so the import gives back five.
    QCOMPARE(bytes.count("\r\n"), 6);
    circle.resize(5);

    // Shrinking and changing the grid makes sure that the import alone puts the five records back;
    // it grows the grid from 2 to 5.
    store()->SetRecordCount(2);
    for (int item = 0; item < 3; ++item)
        store()->SetValue(0, item, u"changed"_s);
    answerNextBox(u"Yes"_s);
    QVERIFY(grid_->importFile(path));
    QCOMPARE(records(), circle);
}

void TestGrid::unreadableAndUnwritableFiles()
{
    QTemporaryDir dir;
    const QList<QStringList> before = records();
    // The file is in a directory that does not exist, so it can be neither read nor created.
    const QString missing = dir.filePath(u"missing/circle.csv"_s);

    answerNextBox(u"Ok"_s);
    QVERIFY(!grid_->importFile(missing));
    QCOMPARE(seenBox_.title, u"导入"_s);
    // The message begins with the file's name; the rest is the system's reason. QVERIFY2 prints
    // the actual text on failure.
    QVERIFY2(seenBox_.text.startsWith(u"无法读取文件“%1”："_s.arg(QDir::toNativeSeparators(missing))),
             qPrintable(seenBox_.text));

    // Cleared so that the export's box is checked, not the import's.
    seenBox_ = {};
    answerNextBox(u"Ok"_s);
    QVERIFY(!grid_->exportFile(missing));
    QCOMPARE(seenBox_.title, u"导出"_s);
    QVERIFY2(seenBox_.text.startsWith(u"无法写入文件“%1”："_s.arg(QDir::toNativeSeparators(missing))),
             qPrintable(seenBox_.text));
    QCOMPARE(records(), before);
    // The failed export leaves nothing behind in the directory.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Declined, the grid stays as it was; an empty circle (values alone) is not
// asked about.
void TestGrid::importOverRecordsAsksFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"circle.csv"_s);
    QFile file(path);
    // One record, while the grid's names r0..r4 make records that hold something, so the question
    // is asked.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a,1,亲密\n") > 0);
    file.close();

    const QList<QStringList> before = records();
    answerNextBox(u"No"_s);
    QVERIFY(!grid_->importFile(path));
    QCOMPARE(seenBox_.text, kReplaceQuestion);
    // The replace question defaults to Yes, unlike the deletion confirmation, which defaults to
    // No.
    QCOMPARE(seenBox_.defaultButton, QMessageBox::Yes);
    QCOMPARE(records(), before);

    // With every name emptied, the records hold only their "0" values, which count as empty, so
    // the import replaces them without asking.
    for (int row = 0; row < 5; ++row)
        store()->SetValue(row, formfields::BondName, u""_s);
    seenBox_ = {};
    QVERIFY(grid_->importFile(path));
    QVERIFY(!seenBox_.shown);
    QCOMPARE(record(0), (QStringList{u"a"_s, u"1"_s, u"亲密"_s, u"0"_s}));
}

void TestGrid::spreadsheetKeys_data()
{
    // The clipboard is set before the keys, the script starts from r1's name, and "circle" and
    // "clipboardAfter" are the records and clipboard text afterwards.
    QTest::addColumn<QString>("clipboard");  // before the keys
    QTest::addColumn<QString>("script");     // from cell 1,0 (row 1, first column)
    QTest::addColumn<QList<QStringList>>("circle");
    QTest::addColumn<QString>("clipboardAfter");

    const QStringList levels = {u"r0"_s, u"7"_s, u"亲密"_s, u"0"_s};
    // Records 1 and 2 are selected across all four columns. Del empties the name, power and level
    // cells and leaves the read-only value at "0".
    QTest::newRow("Delete clears every editable cell of the block")
        << QString() << u"Shift+Right Shift+Right Shift+Right Shift+Down Del"_s
        << QList<QStringList>{{u"r0"_s, u"7"_s, u"亲密"_s, u"0"_s}, kFresh, kFresh, {u"r3"_s, u""_s, u""_s, u"0"_s},
                              {u"r4"_s, u""_s, u""_s, u"0"_s}}
        << QString();
    // Up and Shift+Right select r0's name and power. Ctrl+X puts them on the clipboard as one
    // tab-separated line and empties both cells.
    QTest::newRow("Ctrl+X cuts the block")
        << QString() << u"Up Shift+Right Ctrl+X"_s
        << QList<QStringList>{{u""_s, u""_s, u"亲密"_s, u"0"_s}, {u"r1"_s, u""_s, u""_s, u"0"_s},
                              {u"r2"_s, u""_s, u""_s, u"0"_s}, {u"r3"_s, u""_s, u""_s, u"0"_s},
                              {u"r4"_s, u""_s, u""_s, u"0"_s}}
        << u"r0\t7\n"_s;
    // The selection covers the level and value columns of records 1..3. The single clipboard value
    // fills each level cell, and the value cells stay "0".
    QTest::newRow("one value fills the selection, the value column passed over")
        << u"结拜"_s << u"Right Right Shift+Right Shift+Down Shift+Down Ctrl+V"_s
        << QList<QStringList>{{u"r0"_s, u"7"_s, u"亲密"_s, u"0"_s}, {u"r1"_s, u""_s, u"结拜"_s, u"0"_s},
                              {u"r2"_s, u""_s, u"结拜"_s, u"0"_s}, {u"r3"_s, u""_s, u"结拜"_s, u"0"_s},
                              {u"r4"_s, u""_s, u""_s, u"0"_s}}
        << u"结拜"_s;
}

void TestGrid::spreadsheetKeys()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, script);
    QFETCH(QList<QStringList>, circle);
    QFETCH(QString, clipboardAfter);
    // Gives record 0 a power and a level, so the cut case has cells to move and the undo check
    // below has something to compare.
    store()->SetValue(0, formfields::BondPower, u"7"_s);
    store()->SetValue(0, formfields::BondLevel, u"亲密"_s);
    QApplication::clipboard()->setText(clipboard);
    focusCell(1, 0);
    run(script);
    QCOMPARE(records(), circle);
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    // Each is one step to undo.
    run(u"Ctrl+Z"_s);
    // A single Ctrl+Z must restore both records, so each multi-cell action is one step on the undo
    // stack.
    QCOMPARE(record(1), (QStringList{u"r1"_s, u""_s, u""_s, u"0"_s}));
    QCOMPARE(record(0), (QStringList{u"r0"_s, u"7"_s, u"亲密"_s, u"0"_s}));
}

// A random run of the user's changes, then all undone and all redone: every
// step comes back cell for cell. The seed is printed for a failing run.
void TestGrid::undoAndRedoReturnEveryStep()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    // Every choice below comes from this generator. Seeding it with the printed value repeats a
    // failing run.
    QRandomGenerator dice(seed);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"circle.csv"_s);
    // The paste words include an empty text, a negative number and a quoted text with a line
    // break.
    const QStringList words = {u"张三"_s, u"12"_s, u""_s, u"-5"_s, u"\"a\nb\""_s};

    // The records after each action, by the undo stack's place then (an
    // insert kept by typing is two steps, one action).
    QList<std::pair<int, QList<QStringList>>> seen = {{0, records()}};
    for (int n = 0; n < 60; ++n) {
        const int rows = store()->RecordCount();
        // With no records left, the row is 0 and the action is always the import, since the other
        // actions need a record to act on.
        const int row = rows > 0 ? int(dice.bounded(rows)) : 0;
        // The value column is never focused, because it takes no edit.
        focusCell(row, int(dice.bounded(3)));
        switch (rows > 0 ? dice.bounded(7) : 6) {
        case 0:  // an edit by the cell's editor
            // In the level column, F2 Down Return picks the next level in the list; other columns
            // get a typed number from 0 to 999.
            if (grid_->currentIndex().column() == 2)
                run(u"F2 Down Return"_s);
            else
                run(u"F2 Ctrl+A '%1' Return"_s.arg(int(dice.bounded(1000))));
            break;
        case 1:  // names and powers only: a level that is none would be refused
            // Two lines of name and power; the second may fall past the last record, so the grid
            // grows.
            focusCell(row, 0);
            QApplication::clipboard()->setText(words[dice.bounded(words.size())] + u"\t"_s
                                               + words[dice.bounded(words.size())] + u"\n"_s
                                               + words[dice.bounded(words.size())]);
            run(u"Ctrl+V"_s);
            break;
        case 2:
            // Cuts a block of up to two records by two columns. On the last record, Shift+Down
            // selects nothing more.
            run(u"Shift+Down Shift+Right Ctrl+X"_s);
            break;
        case 3:
            run(u"Shift+Down Del"_s);
            break;
        case 4:  // an insert kept by typing into the new record
            focusCell(row, 1);
            // Typing into the new record's power cell keeps it, so the insert and the edit both
            // reach the undo stack.
            run(u"Ins '9' Return"_s);
            break;
        case 5:
            // Answers Yes to the deletion confirmation before Ctrl+Del opens it.
            answerNextBox(u"Yes"_s);
            run(u"Ctrl+Del"_s);
            break;
        case 6: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A new file with two records for each import, its first name made different by the
            // step's number.
            file.write(u"x%1,%1,仇敌\ny\n"_s.arg(n).toUtf8());
            file.close();
            answerNextBox(u"Yes"_s);
            grid_->importFile(path);
            break;
        }
        }
        settle();
        // A moved undo index records a new point. An unmoved index means the action must have
        // changed no cell, so every change to the records has to go through the undo stack.
        if (grid_->undoStack()->index() != seen.last().first)
            seen.append({grid_->undoStack()->index(), records()});
        else
            QCOMPARE(records(), seen.last().second);
    }
    // At least 31 recorded points, so the check covers more than a handful of undone steps.
    QVERIFY(seen.size() > 30);
    // Walks the recorded points backwards, undoing through undoAction until the stack index
    // reaches each one, and compares every cell there.
    for (qsizetype n = seen.size() - 2; n >= 0; --n) {
        while (grid_->undoStack()->index() > seen[n].first)
            grid_->undoAction()->trigger();
        QCOMPARE(records(), seen[n].second);
    }
    // Walks forwards again, redoing with Ctrl+Y as a user would, so the keyboard route is checked
    // as well as undoAction.
    for (qsizetype n = 1; n < seen.size(); ++n) {
        while (grid_->undoStack()->index() < seen[n].first)
            run(u"Ctrl+Y"_s);
        QCOMPARE(records(), seen[n].second);
    }
}

// A record inserted and left at once was never a change.
void TestGrid::untouchedInsertIsNoStep()
{
    // Insert on r2, then Down leaves the untouched record, which is dropped. The second Down just
    // moves on.
    focusCell(2, 0);
    run(u"Ins Down Down"_s);
    settle();
    QCOMPARE(store()->RecordCount(), 5);
    // Neither the insert nor its removal left a step on the undo stack.
    QCOMPARE(grid_->undoStack()->count(), 0);
}

QTEST_MAIN(TestGrid)
#include "test_grid.moc"
