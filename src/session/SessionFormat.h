#pragma once
// The saved session: what the player typed, as a small JSON document.
//
// Format (UTF-8 JSON, one object):
//   {
//     "format": "combat-power-session",
//     "version": 1,
//     "inputs": { "Edit1": "美丽的你", "Edit2": "25000", ..., "ComboBox21": "S" },
//     "circle": [ ["关羽", "12000", "结拜", "60"], ["", "", "", "0"], ... ],
//     "results": { "Edit8": "93.1", ..., "Edit17": "0", "Label43": "168.7" },
//     "folder": "/home/player/Documents"
//   }
// - "inputs" maps a control's object name to the text it shows: every text
//   box a calculation reads, the name, title and battle-technique boxes, and
//   the text of every list box.
// - "results" (optional) maps each output box and the total to the text it
//   showed, so that a restart shows the results of the last calculation.
// - "folder" (optional) is the folder a circle file was last chosen in.
//   Older readers pass over both keys, so they need no new version.
// - "circle" is the friend grid, one array per record in record order, each
//   holding the record's four cells as texts (name, the other party's power,
//   level, value). Its length is the record count.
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

inline constexpr int kFormatVersion = 1;
inline constexpr qint64 kMaxSessionBytes = 32 * 1024 * 1024;

struct SavedSession {
    QMap<QString, QString> inputs;
    QList<QStringList> circle;  // each record: exactly four cells
    QMap<QString, QString> results;
    QString folder;

    friend bool operator==(const SavedSession &, const SavedSession &) = default;
};

enum class ReadStatus { Ok, Damaged, Newer };

struct ReadResult {
    ReadStatus status = ReadStatus::Damaged;
    SavedSession session;  // filled when status is Ok
};

QByteArray ToJson(const SavedSession &session);
// Anything but a well-formed document of a known version is Damaged; a
// well-formed one whose version is above kFormatVersion is Newer.
ReadResult FromJson(const QByteArray &json);

}  // namespace session
