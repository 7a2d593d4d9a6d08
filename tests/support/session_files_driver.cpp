// The desktop's session files for the page's checks (web/test/generals.test.ts):
//   session_files_driver write PATH  writes a session of three generals with
//                                    texts that are hard to keep (lone
//                                    surrogates, U+FEFF, U+FFFF, quotes)
//   session_files_driver read PATH   reads one
// through the desktop's own code (generals/SessionFile.h), and prints what
// was written or read as one JSON line: "status" (ok, damaged, newer,
// too-large, unreadable, none) and, when ok, "session", each text as the
// array of its UTF-16 code units.

#include "generals/SessionFile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using session::SavedGeneral;
using session::SavedSession;

namespace {

// Each QChar is one UTF-16 code unit, so a surrogate pair becomes two numbers and a lone surrogate
// becomes one number of its own, which lets the checks compare texts unit for unit.
QJsonArray Units(const QString &text)
{
    QJsonArray units;
    for (const QChar c : text)
        units.append(int(c.unicode()));
    return units;
}

// Keys stay JSON strings and only the values become arrays of units; QMap iterates in key order,
// so the names come out sorted, e.g. Edit1, Edit2, Edit3.
QJsonObject Texts(const QMap<QString, QString> &texts)
{
    QJsonObject object;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        object.insert(it.key(), Units(it.value()));
    return object;
}

// Written and read sessions go through the same shape, so a write's line can be compared with the
// line of a later read of the same file.
QJsonObject Shown(const SavedSession &saved)
{
    QJsonArray generals;
    for (const SavedGeneral &general : saved.generals) {
        QJsonArray circle;
        for (const QStringList &record : general.circle) {
            QJsonArray cells;
            for (const QString &cell : record)
                cells.append(Units(cell));
            circle.append(cells);
        }
        generals.append(QJsonObject{
            {QStringLiteral("inputs"), Texts(general.inputs)},
            {QStringLiteral("circle"), circle},
            {QStringLiteral("results"), Texts(general.results)},
        });
    }
    return {{QStringLiteral("current"), int(saved.current)},
            {QStringLiteral("folder"), Units(saved.folder)},
            {QStringLiteral("generals"), generals}};
}

// `lone` starts with a high surrogate and ends with a low one, and neither has a partner; general
// 1 gets it as Edit1, and record 1 of every general's circle gets it as its name, so each general
// holds some.
SavedSession HardToKeep()
{
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("关") + QChar(0xDFFF);
    const QString marks = QString(QChar(0xFEFF)) + QChar(0xFFFF) + QChar(0xE000) + QStringLiteral("\"\\\n😀");
    SavedSession saved;
    for (int g = 0; g < 3; ++g) {
        SavedGeneral general;
        general.inputs.insert(QStringLiteral("Edit1"), g == 1 ? lone : QStringLiteral("武将%1").arg(g));
        general.inputs.insert(QStringLiteral("Edit3"), marks);
        general.inputs.insert(QStringLiteral("Edit2"), QString::number(25000 + g));
        for (int r = 0; r < 3; ++r)
            general.circle.append({r == 1 ? lone : QStringLiteral("羁绊%1").arg(r), QStringLiteral("12000"),
                                   QStringLiteral("结拜"), QString::number(r)});
        // General 2 gets no results, so an empty results map must also survive the round trip.
        if (g != 2)
            general.results.insert(QStringLiteral("Label43"), QStringLiteral("168.7"));
        saved.generals.append(general);
    }
    // Index 1 is the middle general, the one whose Edit1 is the lone-surrogate text.
    saved.current = 1;
    // The folder ends in an unpaired low surrogate.
    saved.folder = QStringLiteral("/home/玩家/") + QChar(0xDC00);
    return saved;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Bad usage exits with 2, a failed write with 1 and everything else with 0, so a caller can
    // tell them apart.
    if (args.size() != 3 || (args[1] != QLatin1String("write") && args[1] != QLatin1String("read"))) {
        std::fputs("usage: session_files_driver write|read PATH\n", stderr);
        return 2;
    }
    QJsonObject out;
    if (args[1] == QLatin1String("write")) {
        const SavedSession saved = HardToKeep();
        QString error;
        // When the write fails, the error goes to stderr and nothing is printed to stdout.
        if (!session::Write(args[2], saved, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // What is printed is the session held in memory, not a re-read of the file.
        out = {{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("session"), Shown(saved)}};
    } else {
        const session::LoadResult read = session::Read(args[2]);
        if (read.status == session::LoadResult::Loaded)
            out = {{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("session"), Shown(read.session)}};
        else
            out = {{QStringLiteral("status"), read.status == session::LoadResult::NoFile
                                                  ? QStringLiteral("none")
                                                  : session::ReasonTag(read.reason)}};
    }
    // puts adds the newline, so each run prints exactly one line.
    std::puts(QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return 0;
}
