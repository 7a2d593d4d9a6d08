#pragma once
// The saved session on the desktop: the player's generals in Qt's types,
// and the document they are saved as. The format itself, and its reading
// and writing, are the core's (front_core/session_format.h), shared with the
// page; here the texts cross between QString and the core's UTF-16 strings.

#include "front_core/session_format.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace session {

inline constexpr int kFormatVersion = frontcore::kSessionFormatVersion;
inline constexpr qint64 kMaxSessionBytes = qint64(frontcore::kMaxSessionBytes);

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
    QMap<QString, QString> costs = {};  // the advice's cost texts by kind

    friend bool operator==(const SavedSession &, const SavedSession &) = default;
};

using ReadStatus = frontcore::ReadStatus;

struct ReadResult {
    ReadStatus status = ReadStatus::Damaged;
    SavedSession session;  // filled when status is Ok
};

QByteArray ToJson(const SavedSession &session);
// As frontcore::NormaliseSession: the session as the program would have
// written it; returns what changed, for the player, or an empty text.
QString Normalise(SavedSession &session);
// As frontcore::SessionFromJson: Damaged, Newer or TooLarge, else Ok.
ReadResult FromJson(const QByteArray &json);

// A core text as a QString, every unit as it is. (QString::fromStdU16String
// would drop a U+FEFF that opens the text, taking it for a byte order mark.)
QString ToQString(std::u16string_view text);

// The same general or session in the core's types, and back.
frontcore::SavedGeneral ToCore(const SavedGeneral &general);
SavedGeneral FromCore(const frontcore::SavedGeneral &general);
frontcore::SavedSession ToCore(const SavedSession &session);
SavedSession FromCore(const frontcore::SavedSession &session);

}  // namespace session
