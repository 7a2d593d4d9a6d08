// The real program killed (SIGKILL) at random moments of a long random
// session, again and again over one data folder holding three generals:
// every start must restore a state the program handed to its writer, no
// older than the last one on disk when the run began, the other two generals
// untouched, and no start may find a damaged file (it would set it aside and
// say so).
//
// Each run is the real executable on the offscreen platform with the driver
// module preloaded (tests/support/session_driver.cpp), which plays a user
// and reports the window's state around every calculation. A run is killed
// at a random moment from its start, start-up included, and the next run's
// restored state is compared with what the driver last reported:
// - the saves go to disk on a thread of their own, in order, a newer one
//   replacing one still waiting: after a kill the file holds the state the
//   run restored or one reported "saved" after it;
// - after "calc P" with no "saved" yet (killed during the calculation or
//   its hand-over), also P with any value column (the calculation recomputes
//   that column);
// - after "quit Q" (the driver closed the window): exactly Q when the
//   program ended by itself (it waits for its writes), else Q or one of the
//   above.
//
// Usage: test_session_kill PROGRAM DRIVER_MODULE. CPC_KILL_RUNS sets the
// number of runs killed (default 200; the runs that quit by themselves come
// on top), CPC_KILL_SEED the first driver seed.

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

#include "form/FormFields.h"
#include "generals/SessionFormat.h"

namespace {

QString program;
QString driver;

struct Report {
    QString kind;
    QJsonObject state;
};

// The complete lines of the driver's output, in order.
QList<Report> reports(const QByteArray &output)
{
    QList<Report> out;
    const qsizetype end = output.lastIndexOf('\n');
    for (const QByteArray &line : output.left(end + 1).split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype space = line.indexOf(' ');
        Report report{QString::fromUtf8(line.left(space)), {}};
        if (report.kind != QLatin1String("box"))
            report.state = QJsonDocument::fromJson(line.mid(space + 1)).object();
        else
            report.state.insert(QStringLiteral("text"), QString::fromUtf8(line.mid(space + 1)));
        out << report;
    }
    return out;
}

QJsonObject withoutValues(QJsonObject state)
{
    QJsonArray circle = state.value(QStringLiteral("circle")).toArray();
    for (qsizetype i = 0; i < circle.size(); ++i) {
        QJsonArray cells = circle[i].toArray();
        cells[3] = QString();
        circle[i] = cells;
    }
    state.insert(QStringLiteral("circle"), circle);
    return state;
}

// Three generals, the first the one the program shows: every input set,
// a record in each circle.
session::SavedSession seededSession()
{
    session::SavedSession seeded;
    for (int g = 0; g < 3; ++g) {
        session::SavedGeneral general;
        using rules::PersonalInput;
        for (const formfields::Input &input : formfields::kInputs) {
            const auto kind = input.feeds ? input.feeds->kind : PersonalInput::Merit;
            general.inputs.insert(formfields::Text(input.object), kind == PersonalInput::SkillLevel ? QString::number(g)
                                                           : kind == PersonalInput::Grade    ? QStringLiteral("B")
                                                                                             : QString::number(g + 7));
        }
        general.circle = {{QStringLiteral("关羽%1").arg(g), QStringLiteral("1000"), QStringLiteral("结拜"), QStringLiteral("0")}};
        seeded.generals << general;
    }
    return seeded;
}

QString brief(const QJsonObject &state)
{
    const QByteArray json = QJsonDocument(state).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.left(300)) + QStringLiteral("… (%1 bytes)").arg(json.size());
}

}  // namespace

class TestSessionKill : public QObject {
    Q_OBJECT

private slots:
    void killedAtRandom();
};

void TestSessionKill::killedAtRandom()
{
    // Runs go on until this many have been killed; the ones that quit by
    // themselves come on top.
    const int kills = qEnvironmentVariableIsSet("CPC_KILL_RUNS") ? qEnvironmentVariableIntValue("CPC_KILL_RUNS") : 200;
    const quint32 seed = quint32(qEnvironmentVariableIntValue("CPC_KILL_SEED"));
    QRandomGenerator dice(seed);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *place : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "TMPDIR"}) {
        const QString folder = scratch.filePath(QString::fromLatin1(place));
        QVERIFY(QDir().mkpath(folder));
        environment.insert(QString::fromLatin1(place), folder);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), driver);
    QDir data(scratch.filePath(QStringLiteral("XDG_DATA_HOME/CombatPower/Project1")));
    const QRegularExpression saveFileTemp(QStringLiteral("^session\\.json\\.[A-Za-z0-9]{6}$"));

    QVERIFY(data.mkpath(QStringLiteral(".")));
    const session::SavedSession seeded = seededSession();
    {
        QFile file(data.filePath(QStringLiteral("session.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(session::ToJson(seeded)) > 0);
    }

    QList<QJsonObject> possible;         // what the file may hold: the last known state, then each save since
    std::optional<QJsonObject> pending;  // a calculation begun but not yet handed over
    std::optional<QJsonObject> quitting; // a quit begun, saving this
    int restoresChecked = 0, killedInCalculation = 0, killedInStartUp = 0, calculations = 0, staleTemps = 0, staleLocks = 0;
    int quits = 0, restoredLast = 0, killed = 0, run = 0;
    for (; killed < kills; ++run) {
        // One run in eight quits by itself: far more would mean runs end early.
        QVERIFY2(run < 2 * kills + 50, "too many runs ended before they could be killed");
        QProcess process;
        environment.insert(QStringLiteral("CPC_DRIVER_SEED"), QString::number(seed + quint32(run)));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        // Read on while waiting: a full pipe would stop the driver at its
        // next report rather than at a random moment.
        QElapsedTimer clock;
        clock.start();
        const qint64 delay = dice.bounded(600);
        while (clock.elapsed() < delay)
            process.waitForReadyRead(int(delay - clock.elapsed()));
        const bool endedByItself = process.state() == QProcess::NotRunning;
        if (!endedByItself) {
            process.kill();
            QVERIFY(process.waitForFinished(10000));
            ++killed;
        }
        const QList<Report> lines = reports(process.readAllStandardOutput());

        if (lines.isEmpty() || lines.first().kind != QLatin1String("restored")) {
            ++killedInStartUp;
        } else {
            const QJsonObject restored = lines.first().state;
            if (quitting) {
                QVERIFY2(restored == *quitting || possible.contains(restored),
                         qPrintable(QStringLiteral("run %1 restored %2 after a quit with %3")
                                        .arg(run)
                                        .arg(brief(restored), brief(*quitting))));
            } else if (pending) {
                QVERIFY2(possible.contains(restored) || withoutValues(restored) == withoutValues(*pending),
                         qPrintable(QStringLiteral("run %1 restored %2 after a kill during the calculation of %3")
                                        .arg(run)
                                        .arg(brief(restored), brief(*pending))));
            } else if (!possible.isEmpty()) {
                QVERIFY2(possible.contains(restored), qPrintable(QStringLiteral("run %1 restored %2 instead of %3")
                                                                     .arg(run)
                                                                     .arg(brief(restored), brief(possible.last()))));
            }
            if (!possible.isEmpty() || pending) {
                ++restoresChecked;
                restoredLast += !possible.isEmpty() && restored == possible.last();
            }
            // Whatever it restored is what the file holds from now on.
            possible = {restored};
            pending.reset();
            quitting.reset();
        }
        for (const Report &line : lines) {
            QVERIFY2(line.kind != QLatin1String("box"),
                     qPrintable(QStringLiteral("run %1 showed a box: %2").arg(run).arg(line.state.value("text").toString())));
            if (line.kind == QLatin1String("calc")) {
                pending = line.state;
                ++calculations;
            } else if (line.kind == QLatin1String("saved")) {
                possible << line.state;
                pending.reset();
            } else if (line.kind == QLatin1String("quit")) {
                quitting = line.state;
            }
        }
        if (quitting && endedByItself) {
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            possible = {*quitting};
            quitting.reset();
            ++quits;
        }
        if (pending)
            ++killedInCalculation;

        // The generals the program did not show are as they were.
        {
            QFile file(data.filePath(QStringLiteral("session.json")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const session::ReadResult read = session::FromJson(file.readAll());
            QVERIFY2(read.status == session::ReadStatus::Ok, qPrintable(QStringLiteral("run %1 left a file it cannot read").arg(run)));
            QCOMPARE(read.session.generals.size(), seeded.generals.size());
            QCOMPARE(read.session.current, 0);
            QVERIFY(read.session.generals.mid(1) == seeded.generals.mid(1));
        }

        // Only the session file: a set-aside one would mean a damaged file.
        // QSaveFile's own temporary may be left by a kill between its two
        // steps; it is never read. A killed run leaves its lock, stale for
        // the next run to take over (and QLockFile's own lock on that lock,
        // when killed while it took over one).
        for (const QString &name : data.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (saveFileTemp.match(name).hasMatch()) {
                ++staleTemps;
                QVERIFY(data.remove(name));
            } else if (name == QLatin1String("session.lock") || name == QLatin1String("session.lock.rmlock")) {
                staleLocks += name == QLatin1String("session.lock");
            } else {
                QVERIFY2(name == QLatin1String("session.json"), qPrintable(QStringLiteral("run %1 left %2").arg(run).arg(name)));
            }
        }
    }
    std::printf("kill test: %d runs, %d killed (%d during a calculation or its save, %d during start-up), %d quit "
                "normally; %d restores checked (%d the last state saved), %d calculations, %d stale temporaries, "
                "%d stale locks taken over\n",
                run, killed, killedInCalculation, killedInStartUp, quits, restoresChecked, restoredLast,
                calculations, staleTemps, staleLocks);
    std::fflush(stdout);
    QVERIFY(restoresChecked > run / 2);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM DRIVER_MODULE [test options]\n", argv[0]);
        return 2;
    }
    program = QString::fromLocal8Bit(argv[1]);
    driver = QString::fromLocal8Bit(argv[2]);
    argv[2] = argv[0];
    QCoreApplication app(argc, argv);
    TestSessionKill test;
    return QTest::qExec(&test, argc - 2, argv + 2);
}

#include "test_session_kill.moc"
