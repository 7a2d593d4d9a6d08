// The session kept across runs, driven through the real window: a "run" is a
// main form with its session keeper over a scratch data folder, shown as the
// program shows it; a restart is a new form over the same folder.

#include "WindowTest.h"

#include "front_core/form.h"
#include "generals/SessionKeeper.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <optional>

using session::SavedSession;
using namespace Qt::StringLiterals;

namespace {

struct Run {
    TForm1 *form = nullptr;
    SessionKeeper *keeper = nullptr;
};

// Starts the program's window over `folder`, as the main program does.
Run start(const QString &folder, bool fresh = false)
{
    delete Form1;
    Form1 = nullptr;
    Run run;
    run.form = new TForm1();
    run.keeper = new SessionKeeper(run.form, folder, fresh);
    showActive(run.form);
    settle();
    return run;
}

enum Outputs { WithOutputs, WithoutOutputs };

// Everything the window shows that a session could touch: every text box,
// every list box's item and text, and every cell; and the outputs (the
// read-only boxes and the total) unless left out.
QStringList shown(const TForm1 *form, Outputs outputs = WithOutputs)
{
    QStringList out;
    for (const QLineEdit *edit : form->findChildren<QLineEdit *>())
        if (!qobject_cast<const QComboBox *>(edit->parentWidget()) && !form->cxGrid1->isAncestorOf(edit)
            && (outputs == WithOutputs || !edit->isReadOnly()))
            out << edit->objectName() + u'=' + edit->text();
    // An editable list box's item follows its text once the focus leaves
    // it; the text is what counts.
    for (const QComboBox *box : form->findChildren<QComboBox *>())
        if (!form->cxGrid1->isAncestorOf(box))
            out << box->objectName() + u'=' + (box->isEditable() ? QString() : QString::number(box->currentIndex()))
                       + u'/' + box->currentText();
    if (outputs == WithOutputs)
        out << QStringLiteral("Label43=") + form->Label43->text();
    const GridModel *store = form->cxGrid1TableView1->DataController();
    out << QStringLiteral("records=%1").arg(store->RecordCount());
    for (int record = 0; record < store->RecordCount(); ++record)
        for (int item = 0; item < formfields::BondCellCount; ++item)
            out << store->GetValue(record, item);
    return out;
}

QStringList designedState(Outputs outputs = WithOutputs)
{
    static const QList<QStringList> designed = [] {
        const QList<QStringList> state = {shown(showFreshForm()), shown(Form1, WithoutOutputs)};
        delete Form1;
        Form1 = nullptr;
        return state;
    }();
    return designed[outputs == WithOutputs ? 0 : 1];
}

QStringList outputs(const TForm1 *form)
{
    return shownResults(form);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A session the program itself would write, with a little in it: one
// general, or one per circle given.
QByteArray goodFile(const QList<QList<QStringList>> &circles = {
                        {{QStringLiteral("关羽"), QStringLiteral("1000"), QStringLiteral("结拜"), QStringLiteral("5")}}})
{
    session::SavedGeneral general;
    using rules::PersonalInput;
    for (const formfields::Input &input : formfields::kInputs) {
        const auto kind = input.feeds ? input.feeds->kind : PersonalInput::Merit;
        general.inputs.insert(formfields::Text(input.object), kind == PersonalInput::SkillLevel ? QStringLiteral("3")
                                                     : kind == PersonalInput::Grade    ? QStringLiteral("A")
                                                                                       : QStringLiteral("7"));
    }
    session::SavedSession saved;
    for (const QList<QStringList> &circle : circles) {
        general.circle = circle;
        saved.generals << general;
    }
    return session::ToJson(saved);
}

// Answers the reset question with the named button once it is up.
void answerReset(const char *button)
{
    waitUntilActive(Form1);
    QTimer::singleShot(0, [button] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box && box->objectName() == QStringLiteral("ResetBox"));
        box->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    });
}

// Lowers the largest file this process may write, for a full disk's sake.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Past the limit a write fails with EFBIG instead of killing us.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// For root, whom permission bits do not stop: the user is nobody until
// destroyed (root stays the saved user, to come back to), and `tree` is
// nobody's, its folder (the scratch TMPDIR, root's group stays ours) open to
// pass through.
class Unprivileged {
public:
    explicit Unprivileged(const QString &tree)
        : parent_(QFileInfo(tree).absolutePath()), parentPermissions_(QFile::permissions(parent_))
    {
        const uid_t nobody = 65534;
        QVERIFY(QFile::setPermissions(parent_, parentPermissions_ | QFileDevice::ExeGroup | QFileDevice::ExeOther));
        QDirIterator it(tree, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList paths{tree};
        while (it.hasNext())
            paths << it.next();
        for (const QString &path : paths)
            QVERIFY(::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0);
        QVERIFY(::setresuid(nobody, nobody, 0) == 0);
    }
    ~Unprivileged()
    {
        QVERIFY(::setresuid(0, 0, 0) == 0);
        QFile::setPermissions(parent_, parentPermissions_);
    }

private:
    QString parent_;
    QFileDevice::Permissions parentPermissions_;
};

}  // namespace

// One more calculation and save bring up no box after the one shown, and
// the calculation gives its result.
void calculateWithoutAnotherBox(const Run &run, const ErrorBoxWatcher &watcher)
{
    clickButton(run.form->Button2);
    run.keeper->Save();
    run.keeper->WaitForSaves();
    QTest::qWait(20);
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(outputs(run.form).last(), QStringLiteral("168.7"));
}

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { designedState(); }  // from a window without a session, before any run
    void dataFolder();
    void firstStart();
    void startedTwice();
    void textsSurvive_data();
    void textsSurvive();
    void unusableFile_data();
    void unusableFile();
    void failedSave_data();
    void failedSave();
    void noDataFolder();
    void unwrittenContents();
    void reset();
    void fresh();
    void fileDialogFolder();
    void cleanup();
};

void TestSession::cleanup()
{
    delete Form1;
    Form1 = nullptr;
}

void TestSession::dataFolder()
{
    // Named by the program, not by the executable (this test is not called
    // Project1), under the scratch XDG_DATA_HOME main() set.
    const QString folder = session::SessionFile::DefaultFolder();
    QCOMPARE(folder, qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/CombatPower/Project1"));
    QCOMPARE(Application->Title(), QStringLiteral("test_session"));
}

void TestSession::firstStart()
{
    QTemporaryDir folder;
    ErrorBoxWatcher watcher;
    const Run run = start(folder.path());
    QCOMPARE(shown(run.form), designedState());
    QTest::qWait(20);
    QCOMPARE(watcher.boxes.size(), 0);
    QCOMPARE(entries(folder.path()), QStringList());  // nothing is written before a calculation
}

void TestSession::startedTwice()
{
    QTemporaryDir folder;
    Run run = start(folder.path());
    typeInto(run.form->Edit1, QStringLiteral("黄忠"));
    typeInto(run.form->Edit2, QStringLiteral("1234567890123"));
    typeInto(run.form->Edit3, QStringLiteral("将军"));
    typeInto(run.form->Edit9, QStringLiteral("百步穿杨"));
    typeInto(run.form->Edit10, QStringLiteral("12.5"));
    pickItem(run.form->ComboBox7, 9);
    typeInto(run.form->ComboBox22, QStringLiteral("B"));
    typeInto(run.form->ComboBox23, QStringLiteral("x"));
    enterBond(0, QStringLiteral("赵云"), QStringLiteral("1000"), QStringLiteral("夫妻"));
    enterBond(1, QStringLiteral("张飞, \"翼德\""), QStringLiteral("-300"), QStringLiteral("仇敌"));
    enterBond(2, QStringLiteral("only a name"), QString(), QString());
    run.form->cxGrid1TableView1->DataController()->SetRecordCount(103);  // the grid grows by import or paste
    enterBond(102, QStringLiteral("最后"), QStringLiteral("50"), QStringLiteral("认识"));
    clickButton(run.form->Button1);
    run.form->PageControl1->setCurrentIndex(0);
    clickButton(run.form->Button2);
    const QStringList calculated = shown(run.form, WithoutOutputs);
    const QStringList results = outputs(run.form);
    QVERIFY(results.last() != QStringLiteral("nil"));
    // Typed after the last calculation, with no clean quit: lost by design.
    typeInto(run.form->Edit4, QStringLiteral("1"));

    run = start(folder.path());
    // The results come back as shown when saved, and as the next
    // calculation gives them again.
    QCOMPARE(outputs(run.form), results);
    QCOMPARE(shown(run.form, WithoutOutputs), calculated);
    clickButton(run.form->Button2);
    QCOMPARE(outputs(run.form), results);

    // What is typed before a clean quit is kept too.
    typeInto(run.form->Edit4, QStringLiteral("1"));
    run.keeper->Save();  // as at quit
    run = start(folder.path());
    QCOMPARE(run.form->Edit4->text(), QStringLiteral("1"));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("session.json")});
}

void TestSession::textsSurvive_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes, commas, newlines, tabs") << QStringLiteral("a,\"b\"\r\nc\td\\e");
    QTest::newRow("full-width and emoji") << QStringLiteral("ＡＢＣ１２３😀👍🏽");
    QTest::newRow("starts with U+FEFF") << QStringLiteral("\uFEFF7093\uFEFF");
    QTest::newRow("lone surrogates and NUL") << QString(QChar(0xD800)) + u'x' + QChar(0) + QChar(0xDFFF);
    QTest::newRow("the longest text a box takes") << QString(int(frontcore::kMaxInputChars), u'9');
    QTest::newRow("empty") << QString();
}

void TestSession::textsSurvive()
{
    QFETCH(QString, text);
    QTemporaryDir folder;
    Run run = start(folder.path());
    run.form->Edit1->setText(text);
    run.form->ComboBox21->setEditText(text);
    GridModel *store = run.form->cxGrid1TableView1->DataController();
    // The level cell holds one of the six levels or nothing (its editor
    // offers no more; a saved one that is none of them is emptied).
    for (int item : {formfields::BondName, formfields::BondPower, formfields::BondValue})
        store->SetValue(5, item, text);
    run.keeper->Save();
    const SavedSession saved = run.keeper->Capture();
    run = start(folder.path());
    QCOMPARE(run.keeper->Capture(), saved);
    QCOMPARE(run.form->Edit1->text(), text);
    QCOMPARE(run.form->cxGrid1TableView1->DataController()->GetValue(5, 3), text);
}

void TestSession::unusableFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("tag");
    const QByteArray good = goodFile();
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator generator(13);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    const auto edited = [&good](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
    const QByteArray newer = edited("\"version\": 2", "\"version\": 3");
    const QByteArray zero = edited("\"version\": 2", "\"version\": 0");
    const QByteArray text = edited("\"version\": 2", "\"version\": \"2\"");
    const QByteArray none = edited("\"current\": 0", "\"current\": 1");
    const QByteArray unknown = edited("\"Edit10\"", "\"Edit99\"");
    const QByteArray skill = edited("\"ComboBox1\": \"3\"", "\"ComboBox1\": \"33\"");
    const QByteArray cells = edited("\"结拜\",", "");

    QTest::newRow("truncated") << good.left(good.size() / 2) << "damaged";
    QTest::newRow("random bytes") << noise << "damaged";
    QTest::newRow("empty") << QByteArray() << "damaged";
    QTest::newRow("newer version") << newer << "newer-version";
    QTest::newRow("version 0") << zero << "damaged";
    QTest::newRow("version as text") << text << "damaged";
    QTest::newRow("unknown control") << unknown << "damaged";
    QTest::newRow("skill outside its list") << skill << "damaged";
    QTest::newRow("record of three cells") << cells << "damaged";
    QTest::newRow("current general missing") << none << "damaged";
    QTest::newRow("100 MB") << QByteArray("100MB") << "too-large";
    // Past the limits no front end lets a player pass.
    const QByteArray longText = "\"Edit10\": \"" + QByteArray(int(frontcore::kMaxInputChars) + 1, '7') + '"';
    QTest::newRow("a text longer than its box takes") << edited("\"Edit10\": \"7\"", longText.constData())
                                                     << "too-large";
    QTest::newRow("101 generals") << goodFile(QList<QList<QStringList>>(101, {{u"关羽"_s, u"1"_s, u""_s, u"0"_s}}))
                                  << "too-large";
    const QList<QStringList> records(6001, {u""_s, u""_s, u""_s, u"0"_s});
    QTest::newRow("12001 records") << goodFile({records, records}) << "too-large";
    QTest::newRow("a folder in its place") << QByteArray("folder") << "unreadable";
}

void TestSession::unusableFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, tag);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.json"));
    if (bytes == "100MB") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(100 * 1024 * 1024));
    } else if (tag == QLatin1String("unreadable")) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("session.json")));
    } else {
        writeFile(path, bytes);
    }
    const qint64 size = QFileInfo(path).size();

    ErrorBoxWatcher watcher;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    Run run = start(folder.path());
    QTRY_COMPARE(watcher.boxes.size(), 1);
    QCOMPARE(shown(run.form), designedState());
    QCOMPARE(watcher.boxes[0].title, Application->Title());
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
    QVERIFY(watcher.boxes[0].overWindow);

    // Kept aside under a name that says why and when; nothing else there.
    const QStringList left = entries(folder.path());
    QCOMPARE(left.size(), 1);
    const QString kept = left[0];
    QVERIFY2(kept.startsWith(QStringLiteral("session.json.") + tag + u'-'), qPrintable(kept));
    const QDateTime when = QDateTime::fromString(kept.section(u'-', -2), QStringLiteral("yyyyMMdd-HHmmss"));
    QVERIFY2(when.isValid(), qPrintable(kept));
    QVERIFY(QDateTime(when.date(), when.time(), Qt::UTC) >= before);
    QVERIFY(watcher.boxes[0].text.contains(kept));
    if (tag != QLatin1String("unreadable") && tag != QLatin1String("too-large"))
        QCOMPARE(contents(folder.filePath(kept)), bytes);
    QCOMPARE(QFileInfo(folder.filePath(kept)).size(), size);

    // The next calculation saves afresh beside it, and says nothing more.
    clickButton(run.form->Button2);
    run.keeper->WaitForSaves();
    QCOMPARE(entries(folder.path()), (QStringList{QStringLiteral("session.json"), kept}));
    run = start(folder.path());
    QTest::qWait(20);
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(shown(run.form, WithoutOutputs), designedState(WithoutOutputs));
    QCOMPARE(outputs(run.form).last(), QStringLiteral("168.7"));
}

void TestSession::failedSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("cause");  // what the box says went wrong
    // A file size limit: the disk itself has room.
    QTest::newRow("full disk") << "full disk" << "只写入了";
    QTest::newRow("read-only folder") << "read-only folder" << "文件夹是只读的（没有写入权限）";
    QTest::newRow("folder under a file") << "folder under a file" << "无法创建文件夹";
}

void TestSession::failedSave()
{
    QFETCH(QString, how);
    QFETCH(QString, cause);
    QTemporaryDir scratch;
    QString folder = scratch.filePath(QStringLiteral("data"));
    std::optional<FileSizeLimit> limit;
    std::optional<Unprivileged> unprivileged;
    Run run = start(folder);
    clickButton(run.form->Button2);  // a good file to keep
    run.keeper->WaitForSaves();
    const QByteArray good = contents(QDir(folder).filePath(QStringLiteral("session.json")));
    QVERIFY(!good.isEmpty());

    if (how == QLatin1String("full disk")) {
        limit.emplace(64);
    } else if (how == QLatin1String("read-only folder")) {
        // Permission bits do not stop root: the save runs as nobody, who
        // must be able to reach the folder (a root of mode 0700, as in some
        // chroots, lets nobody through).
        if (geteuid() == 0) {
            for (QDir up(QFileInfo(scratch.path()).absolutePath()); up.cdUp();)
                if (!QFileInfo(up.path()).permission(QFileDevice::ExeOther))
                    QSKIP("nobody cannot reach the scratch folder here");
            unprivileged.emplace(scratch.path());
        }
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        writeFile(scratch.filePath(QStringLiteral("file")), "x");
        folder = scratch.filePath(QStringLiteral("file/data"));
        run = start(folder);
    }

    ErrorBoxWatcher watcher;
    typeInto(run.form->Edit1, QStringLiteral("不会保存"));
    clickButton(run.form->Button2);
    QTRY_COMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, Application->Title());
    QVERIFY2(watcher.boxes[0].text.startsWith(QStringLiteral("无法保存数据：") + cause), qPrintable(watcher.boxes[0].text));
    // All of it in Chinese but the folder's own name.
    QString words = watcher.boxes[0].text;
    words.remove(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("session.json"))));
    words.remove(QDir::toNativeSeparators(folder));
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(words));
    // Once a run: the calculations go on without another box.
    run.form->PageControl1->setCurrentIndex(1);
    clickButton(run.form->Button1);
    run.form->PageControl1->setCurrentIndex(0);
    calculateWithoutAnotherBox(run, watcher);

    limit.reset();
    unprivileged.reset();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (how != QLatin1String("folder under a file")) {
        QCOMPARE(entries(folder), QStringList{QStringLiteral("session.json")});
        QCOMPARE(contents(QDir(folder).filePath(QStringLiteral("session.json"))), good);
    }
}

void TestSession::noDataFolder()
{
    // Without HOME (nor XDG_DATA_HOME) there is no data folder: not one
    // under the filesystem's root.
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    const QString none = session::SessionFile::DefaultFolder();
    qputenv("XDG_DATA_HOME", data);
    const QString byData = session::SessionFile::DefaultFolder();
    qputenv("HOME", home);
    QCOMPARE(none, QString());
    QCOMPARE(byData, QString::fromLocal8Bit(data) + QStringLiteral("/CombatPower/Project1"));

    // The player is told at the start, once, and nothing is written, not in
    // the current folder either.
    QTemporaryDir scratch;
    QVERIFY(QDir::setCurrent(scratch.path()));
    ErrorBoxWatcher watcher;
    Run run = start(none);
    QTRY_COMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, Application->Title());
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("找不到保存数据的文件夹（没有设置 HOME 环境变量）。\n"
                                                   "程序从初始状态开始，本次运行不保存数据。"));
    calculateWithoutAnotherBox(run, watcher);
    QCOMPARE(entries(scratch.path()), QStringList());
}

void TestSession::unwrittenContents()
{
    // A level none of the six, and a general without records: the session
    // loads as the program writes it, and says so.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("session.json"));
    const QStringList odd{QStringLiteral("关羽"), QStringLiteral("1000"), QStringLiteral("神仙"), QStringLiteral("5")};
    const QStringList good{QStringLiteral("张飞"), QStringLiteral("2000"), QStringLiteral("结拜"), QStringLiteral("9")};
    writeFile(path, goodFile({{odd, good}, {}}));
    ErrorBoxWatcher watcher;
    Run run = start(folder.path());
    QTRY_COMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("保存的数据中有程序不会写出的内容，已改成程序的写法：\n"
                                                   "有 1 条羁绊的等级不是六个等级之一，已清空这些等级。\n"
                                                   "有 1 个武将的朋友圈没有记录，已换成 100 条空记录。"));
    auto *grid = run.form->cxGrid1TableView1->DataController();
    QCOMPARE(grid->RecordCount(), 2);
    QCOMPARE(grid->GetValue(0, formfields::BondLevel), QString());
    QCOMPARE(grid->GetValue(0, formfields::BondName), QStringLiteral("关羽"));
    QCOMPARE(grid->GetValue(1, formfields::BondLevel), QStringLiteral("结拜"));
    const session::SavedGeneral second = run.keeper->Capture().generals.value(1);
    QCOMPARE(second.circle.size(), 100);
    QCOMPARE(second.circle.first(), (QStringList{QString(), QString(), QString(), QStringLiteral("0")}));

    // Saved as it is now, it loads again without a word.
    run.keeper->Save();
    run.keeper->WaitForSaves();
    run = start(folder.path());
    QTest::qWait(20);
    QCOMPARE(watcher.boxes.size(), 1);
}

void TestSession::reset()
{
    QTemporaryDir folder;
    Run run = start(folder.path());
    QAction *action = run.keeper->ResetAction();
    QCOMPARE(action->text(), QStringLiteral("重新开始…"));
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // Offered by the right button on the tabs and on a page's labels and
    // background; a text box keeps its own menu.
    for (QWidget *target : {static_cast<QWidget *>(run.form->PageControl1->tabBar()),
                            static_cast<QWidget *>(run.form->Label1), static_cast<QWidget *>(run.form->GroupBox2),
                            static_cast<QWidget *>(run.form->Edit4)}) {
        // A menu may be shown by exec() or by popup(), which returns at once:
        // the look at it waits for the timer either way, so that the timer
        // never outlives this turn of the loop.
        QList<QAction *> offered;
        bool looked = false;
        QTimer::singleShot(0, [&offered, &looked] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                offered = popup->actions();
                popup->close();
            }
            looked = true;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &event);
        QTRY_VERIFY(looked);
        QCOMPARE(offered.contains(action), target != run.form->Edit4);
        activate(run.form);  // the offscreen platform leaves none after a popup
    }

    typeInto(run.form->Edit2, QStringLiteral("99"));
    typeInto(run.form->ComboBox21, QStringLiteral("C"));
    enterBond(0, QStringLiteral("赵云"), QStringLiteral("1000"), QStringLiteral("夫妻"));
    run.form->cxGrid1TableView1->DataController()->SetRecordCount(120);
    run.form->PageControl1->setCurrentIndex(1);  // the values, as a player's switch gives them
    run.form->PageControl1->setCurrentIndex(0);
    clickButton(run.form->Button2);
    const QStringList calculated = shown(run.form);

    answerReset("ResetNo");
    QTest::keyClick(run.form->Edit4, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(shown(run.form), calculated);

    answerReset("ResetYes");
    QTest::keyClick(run.form->Edit4, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(shown(run.form), designedState());
    // Saved at once: the next start is a first start again.
    run = start(folder.path());
    QCOMPARE(shown(run.form), designedState());
}

void TestSession::fresh()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.json"));
    for (const QByteArray &bytes : {goodFile(), QByteArray("damaged")}) {
        writeFile(path, bytes);
        ErrorBoxWatcher watcher;
        Run run = start(folder.path(), true);
        QCOMPARE(shown(run.form), designedState());
        typeInto(run.form->Edit1, QStringLiteral("别人的电脑"));
        clickButton(run.form->Button2);
        run.keeper->Save();
        answerReset("ResetYes");
        QTest::keyClick(run.form->Edit4, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(watcher.boxes.size(), 0);
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("session.json")});
        QCOMPARE(contents(path), bytes);
    }
}

// The folder a circle file was last chosen in comes back with the session;
// a dialog never opens in a folder that is gone.
void TestSession::fileDialogFolder()
{
    QTemporaryDir folder;
    QTemporaryDir files;
    Run run = start(folder.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(documents).removeRecursively();
    QCOMPARE(run.form->cxGrid1->dialogFolder(), QDir::homePath());
    QVERIFY(QDir().mkpath(documents));
    QCOMPARE(run.form->cxGrid1->dialogFolder(), documents);

    run.form->cxGrid1->setLastFolder(files.path());
    run.keeper->Save();
    run = start(folder.path());
    QCOMPARE(run.form->cxGrid1->dialogFolder(), files.path());
    QVERIFY(files.remove());
    QCOMPARE(run.form->cxGrid1->dialogFolder(), documents);
}

int main(int argc, char **argv)
{
    // The tests pass their own folders; the default one must be scratch too.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 2;
    for (const char *place : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = scratch.filePath(QString::fromLatin1(place));
        QDir().mkpath(folder);
        qputenv(place, QFile::encodeName(folder));
    }
    TApplication app(argc, argv);
    TestSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_session.moc"
