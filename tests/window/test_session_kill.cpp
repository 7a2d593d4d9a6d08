// The real program killed (SIGKILL) at random moments of a long random
// session, again and again over one data folder: every start must restore
// the state of the last calculation before the kill, and no start may find a
// damaged file (it would set it aside and say so).
//
// Each run is the real executable on the offscreen platform with the driver
// module preloaded (tests/support/session_driver.cpp), which plays a user
// and reports the window's state around every calculation. A run is killed
// at a random moment from its start, start-up included, and the next run's
// restored state is compared with what the driver last reported:
// - after "saved X": exactly X;
// - after "calc P" with no "saved" yet (killed during the calculation or
//   its save): either the state saved before, or P with any value column
//   (the calculation recomputes that column);
// - after "quit Q" (the driver closed the window): Q when the program ended
//   by itself, else Q or the state saved before.
//
// Usage: test_session_kill PROGRAM DRIVER_MODULE. CPC_KILL_RUNS sets the
// number of runs (default 200), CPC_KILL_SEED the first driver seed.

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
    const int runs = qEnvironmentVariableIsSet("CPC_KILL_RUNS") ? qEnvironmentVariableIntValue("CPC_KILL_RUNS") : 200;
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

    std::optional<QJsonObject> saved;    // the state of the last calculation
    std::optional<QJsonObject> pending;  // a calculation begun but not known to be saved
    std::optional<QJsonObject> quitting; // a quit begun, saving this
    int restoresChecked = 0, killedInCalculation = 0, killedInStartUp = 0, calculations = 0, staleTemps = 0;
    int quits = 0;
    for (int run = 0; run < runs; ++run) {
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
        }
        const QList<Report> lines = reports(process.readAllStandardOutput());

        if (lines.isEmpty() || lines.first().kind != QLatin1String("restored")) {
            ++killedInStartUp;
        } else {
            const QJsonObject restored = lines.first().state;
            if (quitting) {
                QVERIFY2(restored == *quitting || (saved && restored == *saved),
                         qPrintable(QStringLiteral("run %1 restored %2 after a quit with %3")
                                        .arg(run)
                                        .arg(brief(restored), brief(*quitting))));
            } else if (pending) {
                QVERIFY2((saved && restored == *saved) || withoutValues(restored) == withoutValues(*pending),
                         qPrintable(QStringLiteral("run %1 restored %2 after a kill during the calculation of %3")
                                        .arg(run)
                                        .arg(brief(restored), brief(*pending))));
            } else if (saved) {
                QVERIFY2(restored == *saved, qPrintable(QStringLiteral("run %1 restored %2 instead of %3")
                                                            .arg(run)
                                                            .arg(brief(restored), brief(*saved))));
            }
            if (saved || pending)
                ++restoresChecked;
            // Whatever it restored is what the file holds from now on.
            saved = restored;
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
                saved = line.state;
                pending.reset();
            } else if (line.kind == QLatin1String("quit")) {
                quitting = line.state;
            }
        }
        if (quitting && endedByItself) {
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            saved = quitting;
            quitting.reset();
            ++quits;
        }
        if (pending)
            ++killedInCalculation;

        // Only the session file: a set-aside one would mean a damaged file.
        // QSaveFile's own temporary may be left by a kill between its two
        // steps; it is never read.
        for (const QString &name : data.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (saveFileTemp.match(name).hasMatch()) {
                ++staleTemps;
                QVERIFY(data.remove(name));
            } else {
                QVERIFY2(name == QLatin1String("session.json"), qPrintable(QStringLiteral("run %1 left %2").arg(run).arg(name)));
            }
        }
    }
    std::printf("kill test: %d runs, %d killed (%d during a calculation or its save, %d during start-up), %d quit "
                "normally; %d restores checked, %d calculations, %d stale temporaries\n",
                runs, runs - quits, killedInCalculation, killedInStartUp, quits, restoresChecked, calculations,
                staleTemps);
    std::fflush(stdout);
    QVERIFY(restoresChecked > runs / 2);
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
