// Several generals: the comparison page (武将对比) with its commands, each
// general's own inputs, circle and results across switches, the table on the
// clipboard and in a CSV file, and all of them across restarts.

#include "GeneralsWindow.h"

#include "form/FormState.h"
#include "generals/Generals.h"
#include "generals/GeneralsPage.h"
#include "generals/SessionKeeper.h"
#include "generals/ShareLinks.h"
#include "grid/CsvText.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Run = GeneralsWindow;

// Closes the window, so its last save lands before its folder goes.
void closeWindow()
{
    // Deleting the window lets its last save run before the QTemporaryDir is removed; resetting
    // the global to null lets the cleanup slot delete it again without harm.
    delete Form1;
    Form1 = nullptr;
}

Run start(const QString &folder) { return startGeneralsWindow(folder); }

// Presses one of the page's buttons; a dialog it opens is answered by
// `answer`, run once the dialog is up.
void press(const Run &run, const char *button, const std::function<void(QWidget *)> &answer = {})
{
    // The page is made current first so its buttons are on screen when they are clicked.
    run.form->PageControl1->setCurrentWidget(run.page);
    // The answer is queued with a zero timeout, so it runs inside the dialog's own event loop once
    // the click has opened the dialog; QTRY_VERIFY waits until a modal widget exists.
    if (answer)
        QTimer::singleShot(0, [answer] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            answer(QApplication::activeModalWidget());
        });
    clickButton(run.page->button(button));
    settle();
}

void answerName(QWidget *dialog, const QString &name)
{
    // Fails the test if the dialog that opened is not a text input dialog.
    auto *input = qobject_cast<QInputDialog *>(dialog);
    QVERIFY(input);
    input->setTextValue(name);
    input->accept();
}

void answerRemove(QWidget *dialog, bool yes)
{
    auto *box = qobject_cast<QMessageBox *>(dialog);
    QVERIFY(box);
    // Clicks the first accept-role button when yes is true, or the first button of any other role
    // when it is false, then stops.
    for (QAbstractButton *button : box->buttons())
        if ((box->buttonRole(button) == QMessageBox::AcceptRole) == yes)
            return button->click();
}

// Gives the current general a name, a merit and one bond, and calculates.
void fill(const Run &run, const QString &name, const QString &merit, const QString &bond)
{
    // The name and merit fields are on the first tab and the bond grid is on the second, so each
    // tab is shown before its controls are used.
    run.form->PageControl1->setCurrentIndex(0);
    typeInto(run.form->Edit1, name);
    typeInto(run.form->Edit2, merit);
    run.form->PageControl1->setCurrentIndex(1);
    enterBond(0, bond, u"10000"_s, u"亲密"_s);
    clickButton(run.form->Button1);
    run.form->PageControl1->setCurrentIndex(0);
    clickButton(run.form->Button2);
}

// Collects one cell per table row for the general in column `general`, top to bottom, so first()
// is the name row and last() is the final result row.
QStringList column(const Run &run, int general)
{
    QStringList texts;
    for (int row = 0; row < run.page->table()->rowCount(); ++row)
        texts << run.page->table()->item(row, general)->text();
    return texts;
}

session::SavedGeneral withRecords(int general, int records)
{
    // Starting from the live form's capture gives a general with exactly the inputs the form has;
    // only the name and the circle are replaced.
    session::SavedGeneral saved = formstate::Capture(*Form1);
    formstate::SetName(saved, u"武将%1"_s.arg(general));
    saved.circle.clear();
    // Each record holds four fields, and the values vary with r (for example r = 3 gives "21" and
    // "0.063"), so no two generals or records compare equal by accident.
    for (int r = 0; r < records; ++r)
        saved.circle << QStringList{u"羁绊%1-%2"_s.arg(general).arg(r), QString::number(r * 7), u"信赖"_s,
                                    QString::number(r * 0.021)};
    return saved;
}

}  // namespace

class TestGenerals : public QObject {
    Q_OBJECT

private slots:
    void addSwitchAndCompare();
    void renameAndRemove();
    void clipboardAndCsv();
    void keptAcrossRestarts();
    void versionOneFileIsOneGeneral();
    void sessionExportAndImport();
    void importRefused_data();
    void importRefused();
    void limitsRefuse();
    // Runs after every test function, including one that failed before its scope guard ran;
    // deleting a null Form1 does nothing.
    void cleanup()
    {
        delete Form1;
        Form1 = nullptr;
    }
};

void TestGenerals::addSwitchAndCompare()
{
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    const Run run = start(folder.path());
    // A third tab holds the comparison page, and it starts with a single column for the one
    // general.
    QCOMPARE(run.form->PageControl1->count(), 3);
    QCOMPARE(run.form->PageControl1->tabText(2), u"武将对比"_s);
    QCOMPARE(run.page->table()->columnCount(), 1);
    QVERIFY(!run.page->button("RemoveGeneral")->isEnabled());  // the last one stays

    fill(run, u"关羽"_s, u"30000"_s, u"张飞"_s);
    const session::SavedGeneral first = formstate::Capture(*run.form);

    // An empty one: the form as designed.
    press(run, "AddGeneral");
    QCOMPARE(run.generals()->count(), 2);
    QCOMPARE(run.generals()->current(), 1);
    // A newly added general becomes current and shows the form as designed, which the keeper
    // records.
    QCOMPARE(formstate::Capture(*run.form), run.keeper->Designed());

    // A copy of the current one, then changed on its own.
    press(run, "SwitchGeneral");  // already current: nothing happens
    // Selecting a cell in column 0 picks which general the switch button acts on.
    run.page->table()->setCurrentCell(0, 0);
    press(run, "SwitchGeneral");
    QCOMPARE(run.generals()->current(), 0);
    QCOMPARE(formstate::Capture(*run.form), first);
    press(run, "CopyGeneral");
    QCOMPARE(run.generals()->count(), 3);
    QCOMPARE(formstate::Capture(*run.form), first);
    fill(run, u"关羽（骑）"_s, u"40000"_s, u"赵云"_s);

    // Side by side: name, title, the results from the attribute score on.
    run.form->PageControl1->setCurrentWidget(run.page);
    QCOMPARE(run.page->table()->verticalHeaderItem(0)->text(), run.form->Label1->text());
    QCOMPARE(run.page->table()->verticalHeaderItem(9)->text(), run.form->Label42->text());
    QCOMPARE(column(run, 0).first(), u"关羽"_s);
    // Column 1 is the empty general, so it shows the designed default name and the "nil"
    // placeholder, because it was never calculated.
    QCOMPARE(column(run, 1).first(), u"美丽的你"_s);
    QCOMPARE(column(run, 1).last(), u"nil"_s);  // never calculated
    QCOMPARE(column(run, 2).first(), u"关羽（骑）"_s);
    QCOMPARE(column(run, 2).last(), run.form->Label43->text());
    QVERIFY(column(run, 0).last() != column(run, 2).last());
    // Only the header of the current general's column carries the "当前" mark.
    QVERIFY(run.page->table()->horizontalHeaderItem(2)->text().contains(u"当前"_s));

    // With CPC_SHOTS set to a folder, the page is saved there as a picture
    // (docs/generals.png).
    if (const QString shots = qEnvironmentVariable("CPC_SHOTS"); !shots.isEmpty())
        run.form->grab().save(QDir(shots).filePath(u"generals.png"_s));

    // A double click switches; each general kept its own circle.
    emit run.page->table()->cellDoubleClicked(0, 0);
    // The double click on column 0 loads that general's inputs, bond grid and stored results back
    // into the form.
    QCOMPARE(run.generals()->current(), 0);
    QCOMPARE(run.form->Edit1->text(), u"关羽"_s);
    QCOMPARE(run.form->cxGrid1TableView1->DataController()->GetValue(0, 0), u"张飞"_s);
    QCOMPARE(run.form->Label43->text(), first.results.value(u"Label43"_s));
    // Column 2 holds the copy, which was refilled with a different bond.
    emit run.page->table()->cellDoubleClicked(0, 2);
    QCOMPARE(run.form->cxGrid1TableView1->DataController()->GetValue(0, 0), u"赵云"_s);
}

void TestGenerals::renameAndRemove()
{
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    const Run run = start(folder.path());
    fill(run, u"甲"_s, u"1"_s, u"a"_s);
    press(run, "CopyGeneral");
    press(run, "CopyGeneral");
    QCOMPARE(run.generals()->count(), 3);

    // The current one's name is the form's; another's is kept with it.
    press(run, "RenameGeneral", [](QWidget *dialog) { answerName(dialog, u"丙"_s); });
    QCOMPARE(run.form->Edit1->text(), u"丙"_s);
    // With column 0 selected, the rename applies to the stored general, while the form keeps
    // showing the current one.
    run.page->table()->setCurrentCell(0, 0);
    press(run, "RenameGeneral", [](QWidget *dialog) { answerName(dialog, u"首"_s); });
    QCOMPARE(column(run, 0).first(), u"首"_s);
    QCOMPARE(run.form->Edit1->text(), u"丙"_s);

    // Removing asks; no keeps it.
    run.page->table()->setCurrentCell(0, 1);
    press(run, "RemoveGeneral", [](QWidget *dialog) { answerRemove(dialog, false); });
    QCOMPARE(run.generals()->count(), 3);
    press(run, "RemoveGeneral", [](QWidget *dialog) { answerRemove(dialog, true); });
    QCOMPARE(run.generals()->count(), 2);
    // Removing column 1 shifts the general that was at index 2 down to index 1, and it stays
    // current.
    QCOMPARE(run.generals()->current(), 1);  // the current one moved up a place
    QCOMPARE(run.form->Edit1->text(), u"丙"_s);

    // Removing the current one shows a neighbour.
    run.page->table()->setCurrentCell(0, 1);
    // After this removal only one general is left, so the remove button is disabled again.
    press(run, "RemoveGeneral", [](QWidget *dialog) { answerRemove(dialog, true); });
    QCOMPARE(run.generals()->count(), 1);
    QCOMPARE(run.form->Edit1->text(), u"首"_s);
    QVERIFY(!run.page->button("RemoveGeneral")->isEnabled());
}

void TestGenerals::clipboardAndCsv()
{
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    const Run run = start(folder.path());
    // The name has a comma and double quotes, so the CSV writer has to quote and escape it and the
    // reader has to restore it exactly.
    fill(run, u"张飞, \"翼德\""_s, u"2"_s, u"b"_s);
    press(run, "CopyGeneral");
    const QList<QStringList> rows = run.page->rows();
    QCOMPARE(rows.size(), 10);
    QCOMPARE(rows[0], (QStringList{run.form->Label1->text(), u"张飞, \"翼德\""_s, u"张飞, \"翼德\""_s}));

    press(run, "CopyGeneralsTable");
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.size(), 11);  // ten lines, each ended
    // On the clipboard each table row becomes one line with its cells joined by tabs.
    QCOMPARE(lines[9], rows[9].join(u'\t'));

    const QString path = folder.filePath(u"对比.csv"_s);
    QVERIFY(run.page->exportFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reading the file back must give no error and the same ten records, field by field.
    const csvtext::Table table = csvtext::readFile(file.readAll());
    QVERIFY(table.error.isEmpty());
    QCOMPARE(table.records.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        QCOMPARE(table.records[r].fields, rows[r]);
}

void TestGenerals::keptAcrossRestarts()
{
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    Run run = start(folder.path());
    // Twenty generals of a hundred bonds each, the eleventh current.
    QList<session::SavedGeneral> twenty;
    // Twenty generals with 100 records each, so the saved file is large enough for a slow load or
    // switch to show up.
    for (int g = 0; g < 20; ++g)
        twenty << withRecords(g, 100);
    // Index 10 is the eleventh general, named "武将10" by withRecords.
    run.generals()->replaceAll(twenty, 10);
    // Waiting for pending saves ensures the restart below reads the complete file.
    run.keeper->WaitForSaves();
    const session::SavedSession saved = run.keeper->Capture();
    QCOMPARE(saved.generals, twenty);

    // Assigning a new run starts a second window on the same folder, which must restore the whole
    // session that was saved.
    run = start(folder.path());
    QCOMPARE(run.keeper->Capture(), saved);
    QCOMPARE(run.form->Edit1->text(), u"武将10"_s);
    run.form->PageControl1->setCurrentWidget(run.page);
    QCOMPARE(run.page->table()->columnCount(), 20);

    // Switching is instant, and loses nothing.
    QElapsedTimer clock;
    clock.start();
    // Switching through every general and back to index 10 must leave the captured session
    // unchanged.
    for (int g = 0; g < 20; ++g)
        run.generals()->switchTo(g);
    const qint64 twentySwitches = clock.elapsed();
    // The 20-second bound only catches a hang.
    QVERIFY2(twentySwitches < 20 * 1000, qPrintable(QString::number(twentySwitches)));  // a hang, not a speed check
    run.generals()->switchTo(10);
    QCOMPARE(run.keeper->Capture(), saved);
}

void TestGenerals::versionOneFileIsOneGeneral()
{
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    Run run = start(folder.path());
    session::SavedGeneral general = formstate::Capture(*run.form);
    general.inputs[u"Edit1"_s] = u"旧版"_s;
    general.circle = {{u"关羽"_s, u"1000"_s, u"结拜"_s, u"5"_s}};
    general.results[u"Label43"_s] = u"123.4"_s;
    // A file as the first version wrote it: one general at the top level.
    QJsonObject root = QJsonDocument::fromJson(session::ToJson({{general}, 0, folder.path()})).object();
    // Rebuilds the old layout: the single general's keys are moved to the top level, and
    // "generals" and "current" are dropped.
    const QJsonObject only = root.value(u"generals"_s).toArray().first().toObject();
    root.remove(u"generals"_s);
    root.remove(u"current"_s);
    for (auto it = only.begin(); it != only.end(); ++it)
        root.insert(it.key(), it.value());
    // Marking the file as version 1 makes the loader take the single-general path.
    root.insert(u"version"_s, 1);
    // The window is closed before the file is written, so its last save cannot overwrite the
    // handcrafted file.
    delete Form1;
    Form1 = nullptr;
    QFile file(QDir(folder.path()).filePath(u"session.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QJsonDocument(root).toJson()) > 0);
    file.close();

    // The old file loads as exactly one general, and the folder passed to ToJson comes back as the
    // grid's last folder.
    run = start(folder.path());
    QCOMPARE(run.generals()->count(), 1);
    QCOMPARE(formstate::Capture(*run.form), general);
    QCOMPARE(run.form->cxGrid1->lastFolder(), folder.path());
    // Written back in the current version, nothing lost.
    run.keeper->Save();
    run.keeper->WaitForSaves();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const session::ReadResult read = session::FromJson(file.readAll());
    QCOMPARE(read.status, session::ReadStatus::Ok);
    QCOMPARE(read.session.generals, QList<session::SavedGeneral>{general});
}

// Answers a file dialog with `path`.
void answerFile(QWidget *dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    QVERIFY(files);
    // Selecting the file and invoking accept answers the dialog the way a user choosing that path
    // would.
    files->selectFile(path);
    QMetaObject::invokeMethod(files, "accept");
}

void TestGenerals::sessionExportAndImport()
{
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    // Each window gets its own subfolder, so the second one does not restore the first one's saved
    // session.
    Run run = start(QDir(folder.path()).filePath(u"first"_s));
    QCOMPARE(run.page->button("ExportSession")->text(), u"导出存档…"_s);
    QCOMPARE(run.page->button("ImportSession")->text(), u"导入存档…"_s);
    fill(run, u"关羽"_s, u"30000"_s, u"张飞"_s);
    press(run, "CopyGeneral");
    // The name carries a literal backslash sequence and an unpaired UTF-16 surrogate, and the
    // exported file must return it unchanged.
    fill(run, u"赵云\\uD800"_s + QChar(0xD800), u"40000"_s, u"马超"_s);
    const QList<session::SavedGeneral> exported = run.generals()->all();

    // The whole session in one file, through the dialog, in the folder it
    // suggests next time.
    const QString path = QDir(folder.path()).filePath(u"存档.json"_s);
    // The dialog first proposes the file name "战斗力存档.json", which is checked before the real path
    // is chosen.
    press(run, "ExportSession", [path](QWidget *dialog) {
        QCOMPARE(qobject_cast<QFileDialog *>(dialog)->selectedFiles().value(0).section(u'/', -1), u"战斗力存档.json"_s);
        answerFile(dialog, path);
    });
    // After the export, the grid's last folder is the folder of the chosen file.
    QCOMPARE(run.form->cxGrid1->lastFolder(), folder.path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(session::FromJson(file.readAll()).session.generals, exported);

    // Another window with a general of its own takes them after it, and
    // stays on its own.
    closeWindow();
    run = start(QDir(folder.path()).filePath(u"second"_s));
    fill(run, u"刘备"_s, u"1"_s, u"关羽"_s);
    const session::SavedGeneral own = formstate::Capture(*run.form);
    press(run, "ImportSession", [path](QWidget *dialog) { answerFile(dialog, path); });
    // Imported generals are appended after the window's own general, and the current general does
    // not change.
    QCOMPARE(run.generals()->all(), QList<session::SavedGeneral>{own} + exported);
    QCOMPARE(run.generals()->current(), 0);
    // Column 2 is exported[1], because the window's own general is column 0 and exported[0] is
    // column 1.
    QCOMPARE(column(run, 2).first(), exported[1].inputs.value(u"Edit1"_s));
    QCOMPARE(column(run, 1).last(), exported[0].results.value(u"Label43"_s));
}

void TestGenerals::importRefused_data()
{
    // Each row names one way to damage the file and the reason text the error box must give for
    // it.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated") << u"truncated"_s << u"文件已损坏"_s;
    QTest::newRow("newer") << u"newer"_s << u"文件来自更新的版本"_s;
    QTest::newRow("a control the form lacks") << u"unknown control"_s << u"文件已损坏"_s;
    QTest::newRow("too large") << u"too large"_s << u"文件过大"_s;
    QTest::newRow("a folder") << u"folder"_s << u"文件无法读取"_s;
}

// A file that cannot be used is refused with the reason; nothing changes.
void TestGenerals::importRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    const Run run = start(folder.path());
    const QString path = folder.filePath(u"存档.json"_s);
    QByteArray bytes = session::ToJson(run.keeper->Capture());
    // Every case starts from a valid export of the current session and spoils it in one way.
    if (how == u"truncated"_s)
        bytes.truncate(bytes.size() / 2);
    else if (how == u"newer"_s)
        bytes.replace("\"version\": 2", "\"version\": 3");
    else if (how == u"unknown control"_s)
        bytes.replace("\"Edit10\"", "\"Edit99\"");
    QFile file(path);
    // A directory with the file's name cannot be read as a file.
    if (how == u"folder"_s) {
        QVERIFY(QDir(folder.path()).mkdir(u"存档.json"_s));
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Resizing pads the file one byte past kMaxSessionBytes, so the size check refuses it
        // before the content is parsed.
        if (how == u"too large"_s)
            QVERIFY(file.resize(session::kMaxSessionBytes + 1));
        file.close();
    }
    const QList<session::SavedGeneral> before = run.generals()->all();
    // Exactly one error box must appear, naming the path in native form and the reason, and the
    // generals must stay as they were.
    ErrorBoxWatcher watcher;
    QVERIFY(!run.page->importSessionFile(path));
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].text, u"无法导入存档“%1”：%2。"_s.arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(run.generals()->all(), before);
}

// At the session's limits, every way a general or a record comes in is
// refused with the limit named, and nothing changes.
void TestGenerals::limitsRefuse()
{
    QTemporaryDir folder;
    const auto closing = qScopeGuard(closeWindow);
    const Run run = start(folder.path());
    GridView *grid = run.form->cxGrid1;
    // 99 generals, 11,900 records: room for one general, or 100 records.
    QList<session::SavedGeneral> others;
    // General 1 gets 160 records and generals 2 to 98 get 120 each (11,640), so 98 others hold
    // 11,800; with the current general's 100 rows that makes 11,900 records in 99 generals.
    for (int general = 1; general < 99; ++general)
        others << withRecords(general, general == 1 ? 160 : 120);
    // An empty returned list means the append was accepted.
    QVERIFY(run.generals()->append(others).isEmpty());
    // The grid shows only the current general's circle, which has 100 rows.
    QCOMPARE(grid->model()->rowCount(), 100);

    const QString records = u"记录超过 12000 条：所有武将的朋友圈合计最多 12000 条记录。"_s;
    const QString generals = u"武将超过 100 个：最多 100 个武将。"_s;
    const QString csvPath = folder.filePath(u"朋友圈.csv"_s);
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // A CSV of 201 two-field records would bring the total to 12,101.
    for (int record = 0; record < 201; ++record)
        csv.write(u"友%1,%1\n"_s.arg(record).toUtf8());
    csv.close();
    const QString sessionPath = folder.filePath(u"存档.json"_s);
    session::SavedSession imported = run.keeper->Capture();
    // The imported session holds one general with 101 records, and the shared link below carries
    // another; each would make 12,001.
    imported.generals = {withRecords(200, 101)};
    imported.current = 0;
    QFile file(sessionPath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(session::ToJson(imported)) > 0);
    file.close();
    const QString link = sharelink::LinkOf(withRecords(300, 101));

    struct Step {
        const char *name;
        std::function<void()> act;
        QString title, text;
    };
    // Checks that a step raised exactly one error box with the given title and text, and that it
    // changed neither the generals nor the grid's undo position.
    const auto refused = [&](const Step &step) {
        const QList<session::SavedGeneral> before = run.generals()->all();
        const int undoAt = grid->undoStack()->index();
        ErrorBoxWatcher watcher;
        step.act();
        settle();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].title, step.title);
        QCOMPARE(watcher.boxes[0].text, step.text);
        QCOMPARE(run.generals()->all(), before);
        QCOMPARE(grid->undoStack()->index(), undoAt);
    };
    const Step growing[] = {
        {"a paste to record 201",
         [&] {
             // Pasting 102 lines starting at row 99 overwrites one row and adds 101, reaching row
             // 201 and 12,001 records.
             grid->setCurrentIndex(grid->model()->index(99, 0));
             QApplication::clipboard()->setText(u"甲\t1\n"_s.repeated(102));
             grid->pasteCells();
         },
         u"粘贴"_s, u"粘贴后"_s + records + u"\n未粘贴任何内容。"_s},
        {"an import of 201 records", [&] { grid->importFile(csvPath); }, u"导入"_s,
         u"文件“%1”\n导入后"_s.arg(QDir::toNativeSeparators(csvPath)) + records + u"\n未导入任何记录。"_s},
        {"a shared general of 101 records", [&] { run.page->openShareLinkText(link); }, u"打开分享链接"_s, records},
        {"a session of 101 records", [&] { run.page->importSessionFile(sessionPath); }, u"导入存档"_s,
         u"无法导入存档“%1”：导入后"_s.arg(QDir::toNativeSeparators(sessionPath)) + records},
    };
    // QCOMPARE inside the lambda returns only from the lambda, so a failure is checked here and
    // reported with the step's name.
    for (const Step &step : growing) {
        refused(step);
        if (QTest::currentTestFailed())
            QFAIL(step.name);
    }

    // One record less, and the same session fits exactly: 100 generals,
    // 12,000 records. Undoing the delete would pass the limit now.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // Queues a Yes for the confirmation that deleteRecord asks.
    answerNextBox(u"Yes"_s);
    grid->deleteRecord();
    QCOMPARE(grid->model()->rowCount(), 99);
    // After the delete there are 11,899 records, so the 101-record session now fits exactly:
    // 12,000 records and 100 generals.
    QVERIFY(run.page->importSessionFile(sessionPath));
    QCOMPARE(run.generals()->count(), 100);
    // At both limits, undoing the delete or inserting a record would make 12,001 records, and
    // adding or copying a general would make 101 generals.
    const Step full[] = {
        {"an undo", [&] { grid->undoAction()->trigger(); }, u"撤销"_s, records},
        {"an insert", [&] { grid->insertRecord(); }, u"插入记录"_s, records},
        {"a new general", [&] { press(run, "AddGeneral"); }, u"新建武将"_s, generals},
        {"a copy", [&] { press(run, "CopyGeneral"); }, u"复制当前武将"_s, generals},
    };
    for (const Step &step : full) {
        refused(step);
        if (QTest::currentTestFailed())
            QFAIL(step.name);
    }
    // With a general gone, the undo fits again and goes through.
    run.generals()->remove(99);
    // Removing index 99, the imported 101-record general, leaves 11,899 records, so the undone
    // delete brings the grid back to 100 rows.
    grid->undoAction()->trigger();
    QCOMPARE(grid->model()->rowCount(), 100);
}

int main(int argc, char **argv)
{
    // The test object is run through QTest under the program's own application class.
    TApplication app(argc, argv);
    TestGenerals test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_generals.moc"
