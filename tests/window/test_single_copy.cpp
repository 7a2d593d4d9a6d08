// One copy of the program per data folder (generals/SingleCopy.h), with the
// real program started beside a copy held by this test, or beside another
// real one:
// - a second copy on the held folder ends within seconds, and the first
//   copy's window comes to the front with its work as it was, its session
//   file untouched;
// - a copy killed leaves its lock behind, and the next copy starts anyway;
// - a copy that holds the folder but does not answer keeps a later copy out,
//   which says so in Chinese.
//
// Usage: test_single_copy PROGRAM FIRSTPAINT_MODULE

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "WindowTest.h"
#include "generals/SessionFile.h"
#include "generals/SessionKeeper.h"
#include "generals/SingleCopy.h"

using session::SingleCopy;

namespace {

QString program;
QString firstpaint;

// The real program on the offscreen platform, its data folder under
// `dataHome` (XDG_DATA_HOME); with `painted`, it reports its first painted
// frame into that file, then quits unless told to `stay`.
enum AfterPaint { Quit, Stay };
void startProgram(QProcess &process, const QString &dataHome, const QString &painted = {}, AfterPaint after = Quit)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (!painted.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), firstpaint);
        env.insert(QStringLiteral("CPC_FIRSTPAINT_OUT"), painted);
        if (after == Stay)
            env.insert(QStringLiteral("CPC_FIRSTPAINT_STAY"), QStringLiteral("1"));
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    QVERIFY(process.waitForStarted());
}

// The program's data folder under `dataHome`, as it finds it.
QString dataFolder(const QString &dataHome)
{
    return QDir(dataHome).filePath(QStringLiteral("%1/%2").arg(QCoreApplication::organizationName(),
                                                               QCoreApplication::applicationName()));
}

bool listening(const QString &folder)
{
    QLocalSocket socket;
    socket.connectToServer(SingleCopy::ServerName(folder));
    return socket.waitForConnected(100);
}

// The real program, once it holds its data folder under `dataHome` and
// listens.
void startHolding(QProcess &process, const QString &dataHome)
{
    startProgram(process, dataHome);
    QTRY_VERIFY_WITH_TIMEOUT(listening(dataFolder(dataHome)), 10000);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestSingleCopy : public QObject {
    Q_OBJECT

private slots:
    void secondCopyShowsFirst();
    void killedCopyLeavesNoHold();
    void silentCopyKeepsOthersOut();
};

void TestSingleCopy::secondCopyShowsFirst()
{
    QTemporaryDir home;
    const QString folder = dataFolder(home.path());
    SingleCopy first(folder);
    QCOMPARE(first.Take(), SingleCopy::Owner);
    TForm1 *form = showFreshForm();
    auto *keeper = new SessionKeeper(form, folder, false);
    first.Serve(form);
    typeInto(form->Edit1, QStringLiteral("第一个窗口的武将"));
    clickButton(form->Button2);
    keeper->WaitForSaves();
    const QString sessionPath = QDir(folder).filePath(QStringLiteral("session.json"));
    const QByteArray saved = contents(sessionPath);
    QVERIFY(saved.contains("第一个窗口的武将"));
    typeInto(form->Edit2, QStringLiteral("31000"));  // not yet saved

    // Another window in front, as when the player works elsewhere.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    activate(&other);
    QVERIFY(!form->isActiveWindow());

    QProcess second;
    startProgram(second, home.path());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 5000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(form->isActiveWindow());
    QCOMPARE(form->Edit1->text(), QStringLiteral("第一个窗口的武将"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("31000"));
    QCOMPARE(contents(sessionPath), saved);
    delete form;
    Form1 = nullptr;
}

void TestSingleCopy::killedCopyLeavesNoHold()
{
    QTemporaryDir home;
    const QString folder = dataFolder(home.path());
    QProcess killed;
    startHolding(killed, home.path());
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("session.lock"))));

    const QString painted = home.filePath(QStringLiteral("painted.txt"));
    QProcess next;
    startProgram(next, home.path(), painted);
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
    QVERIFY(!contents(painted).isEmpty());  // it opened its window
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("session.json"))));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("session.lock"))));
}

void TestSingleCopy::silentCopyKeepsOthersOut()
{
    // A copy that holds the folder and hangs, stopped by a signal.
    QTemporaryDir home;
    const QString folder = dataFolder(home.path());
    QProcess hung;
    startHolding(hung, home.path());
    QVERIFY(::kill(pid_t(hung.processId()), SIGSTOP) == 0);

    // Its lock is not stale: a later copy gives up after its patience and
    // says why, naming the folder.
    SingleCopy later(folder);
    QCOMPARE(later.Take(std::chrono::milliseconds(500)), SingleCopy::Busy);
    QString words = later.BusyText();
    QVERIFY(words.contains(QDir::toNativeSeparators(folder)));
    words.remove(QDir::toNativeSeparators(folder));
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(words));

    // The real program shows that box (its only window: no main window is
    // made), and opens no session.
    const QString painted = home.filePath(QStringLiteral("painted.txt"));
    QProcess refused;
    startProgram(refused, home.path(), painted, Stay);
    QTRY_VERIFY_WITH_TIMEOUT(!contents(painted).isEmpty(), 30000);
    QCOMPARE(refused.state(), QProcess::Running);
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("session.json"))));
    refused.kill();
    QVERIFY(refused.waitForFinished());

    ::kill(pid_t(hung.processId()), SIGCONT);
    hung.kill();
    QVERIFY(hung.waitForFinished());
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        qWarning("usage: test_single_copy PROGRAM FIRSTPAINT_MODULE");
        return 2;
    }
    program = arguments[1];
    firstpaint = arguments[2];
    TestSingleCopy test;
    return QTest::qExec(&test, QStringList{arguments[0]});
}

#include "test_single_copy.moc"
