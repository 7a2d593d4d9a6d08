#pragma once
// The session file in the per-user data folder: read once at start, written
// after each calculation and at close.
//
// Writes go through QSaveFile: a temporary file in the same folder, flushed
// to disk and then renamed over the old file, so the folder always holds
// either the previous file or the new one, whole, even when the program is
// killed or the disk fills up halfway.
//
// A file that cannot be used is never written over: the caller moves it
// aside with SetAside(), under a name that says why and when, e.g.
// "session.json.damaged-20261213-081500".

#include "generals/SessionFormat.h"

#include <QDateTime>
#include <QString>

namespace session {

// Why a saved file was not used; also the middle of its set-aside name.
enum class Unusable { Damaged, NewerVersion, TooLarge, Unreadable };
QString ReasonTag(Unusable reason);
// Why, for the player: "文件已损坏" and the like.
QString Explained(Unusable reason);

struct LoadResult {
    enum Status { NoFile, Loaded, NotUsable } status = NoFile;
    Unusable reason = Unusable::Damaged;  // when NotUsable
    SavedSession session;                 // when Loaded
};

// Reads a session file anywhere (the session file, or one the player
// imports): NoFile when there is none, else Loaded or why it is not usable.
// A file over kMaxSessionBytes is refused unread.
LoadResult Read(const QString &path);

// Replaces the file at `path` atomically (QSaveFile) with the session; on
// failure the old file is untouched and `error` says why, in Chinese.
bool Write(const QString &path, const SavedSession &session, QString *error);

class SessionFile {
public:
    // The file "session.json" in `folder`, which need not exist yet. An
    // empty folder (none could be found) holds no file and takes none.
    explicit SessionFile(const QString &folder);

    // QStandardPaths::AppDataLocation: the application's folder under
    // $XDG_DATA_HOME on Linux, under %APPDATA% on Windows. Empty on Unix
    // without HOME and without XDG_DATA_HOME: never under the root.
    static QString DefaultFolder();

    QString Path() const { return path_; }
    // False when no folder could be found: nothing is read or saved.
    bool HasFolder() const { return !folder_.isEmpty(); }

    LoadResult Load() const;

    // Renames the file to its set-aside name; returns that name without the
    // folder, or an empty string when the rename failed.
    QString SetAside(Unusable reason, const QDateTime &when = QDateTime::currentDateTimeUtc()) const;

    // Creates the folder when needed and replaces the file atomically. On
    // failure the old file is untouched and `error` says why, in Chinese.
    bool Save(const SavedSession &session, QString *error) const;

private:
    QString folder_;
    QString path_;
};

}  // namespace session
