#pragma once
// The saved session: the player's generals, as a small JSON document.
//
// Format (UTF-8 JSON, one object), version 2:
//   {
//     "format": "combat-power-session",
//     "version": 2,
//     "generals": [
//       {
//         "inputs": { "Edit1": "美丽的你", "Edit2": "25000", ..., "ComboBox21": "S" },
//         "circle": [ ["关羽", "12000", "结拜", "60"], ["", "", "", "0"], ... ],
//         "results": { "Edit8": "93.1", ..., "Edit17": "0", "Label43": "168.7" }
//       },
//       ...
//     ],
//     "current": 0,
//     "folder": "/home/player/Documents"
//   }
// - "generals" holds one general or more, in the order the player made
//   them; "current" is the index of the one the form shows.
// - A general's "inputs" map a control's object name to the text it shows:
//   every text box a calculation reads, the name, title and battle-technique
//   boxes, and the text of every list box.
// - Its "results" (optional) map each output box and the total to the text
//   it showed, so that a restart, or a switch back to it, shows the results
//   of its last calculation.
// - Its "circle" is the friend grid, one array per record in record order,
//   each holding the record's cells as texts, as many as the form has (name,
//   the other party's power, level, value). Its length is the record count.
// - "folder" (optional) is the folder a circle file was last chosen in.
// - Version 1 held one general: its "inputs", "circle" and "results" at the
//   top level, beside "folder". It is read as one general, current.
// - Texts keep every UTF-16 code unit: a lone surrogate, and U+FEFF, are
//   written as \uXXXX escapes and read back as the same unit.
// - "version" grows only when a reader of an older version could not use the
//   file; a reader refuses a newer version rather than guess at it.
// - A file larger than kMaxSessionBytes is refused unread: the program never
//   writes one that large.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace session {

inline constexpr int kFormatVersion = 2;
inline constexpr qint64 kMaxSessionBytes = 32 * 1024 * 1024;

struct SavedGeneral {
    QMap<QString, QString> inputs;
    QList<QStringList> circle;  // each record: its cells, in column order
    QMap<QString, QString> results;

    friend bool operator==(const SavedGeneral &, const SavedGeneral &) = default;
};

struct SavedSession {
    QList<SavedGeneral> generals;  // one or more
    qsizetype current = 0;         // an index of generals
    QString folder;

    friend bool operator==(const SavedSession &, const SavedSession &) = default;
};

enum class ReadStatus { Ok, Damaged, Newer };

struct ReadResult {
    ReadStatus status = ReadStatus::Damaged;
    SavedSession session;  // filled when status is Ok
};

QByteArray ToJson(const SavedSession &session);
// Anything but a well-formed document of a known version is Damaged (so is
// one without generals, or whose current is none of them); a well-formed one
// whose version is above kFormatVersion is Newer.
ReadResult FromJson(const QByteArray &json);

}  // namespace session
